// Runs the built tools in scratch directories, and builds inputs for them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>

#include "tests/support/tools.h"

namespace kit::test {

// The place in a file at which a read fails, in one pass over the file.
struct BadSector {
    std::string path;
    std::size_t offset;
    int pass = 1;
};

struct Limits {
    std::optional<std::size_t> file_size{};  // writes beyond it fail
    std::optional<std::size_t> memory_mib{};
    bool console_full = false;  // the standard output is /dev/full
    std::optional<BadSector> bad_sector{};
};

// A fresh directory, removed again with the object.
class Scratch {
public:
    using Files = std::initializer_list<std::pair<std::string, Bytes>>;

    explicit Scratch(Files files = {});
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::filesystem::path path(const std::string& name) const { return root_ / "work" / name; }
    void write(const std::string& name, const Bytes& content) const;
    std::optional<Bytes> read(const std::string& name) const;
    Words file_names() const;  // sorted

    // Runs a tool here. The test fails when it dies of a signal or writes to the standard error,
    // as a sanitizer's report does.
    Outcome run(const Words& command, const Limits& limits = {}) const;

private:
    std::filesystem::path root_;
};

Words split(std::string_view text, char separator = ' ');

// Runs a command line in a directory that holds the files "in" and "in2".
Outcome run(const std::string& command_line, const Bytes& in, const Bytes& in2 = {});

Bytes bytes(std::initializer_list<int> values);
Bytes repeat(const Bytes& piece, std::size_t count);
inline Bytes missing(std::size_t count) {
    return Bytes(count, '\xFF');
}

// A 54-byte header whose other bytes all differ, so that a slip in copying it shows.
Bytes header(int x, int y);
std::string size_line(int x, int y);

void PrintTo(const Outcome& outcome, std::ostream* out);

// Defines the fixture `suite` for TEST_P, run for each of the tools that `filter` lets through.
#define TOOL_SUITE(suite, filter)                                        \
    using suite = ::testing::TestWithParam<Tool>;                        \
    INSTANTIATE_TEST_SUITE_P(, suite, ::testing::ValuesIn([] {           \
                                 std::vector<Tool> chosen;               \
                                 for (const Tool& tool : all_tools) {    \
                                     if (filter) chosen.push_back(tool); \
                                 }                                       \
                                 return chosen;                          \
                             }()))

}  // namespace kit::test
