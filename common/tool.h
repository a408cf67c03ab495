// The edges of every tool: its arguments, its usage text, its failures and its exit status.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kit {

// The command-line number in `text`: hexadecimal after 0x, octal after 0, else decimal, up to the
// first character that is no digit, wrapped to 32 bits. Nothing when there is no digit.
std::optional<std::int32_t> parse_number(std::string_view text);

// The command line. Argument 0 is the program name.
class Arguments {
public:
    Arguments(int argc, char** argv) : count_(argc), texts_(argv) {}

    bool has(int index) const { return index < count_; }
    const char* operator[](int index) const { return texts_[index]; }

    // The argument's number, or `fallback` when the argument is absent or holds none.
    int number(int index, int fallback = 0) const {
        return has(index) ? parse_number(texts_[index]).value_or(fallback) : fallback;
    }

private:
    int count_;
    char** texts_;
};

struct Usage {
    int required;  // arguments after the program name; with fewer, the text is all a run prints
    std::string_view text;
};

// Runs a tool's body and returns the exit status: the body's own, that of the Failure that ended
// it, or io_failed_status when a run that would end with 0 could not read or print everything.
int run_tool(int argc, char** argv, const Usage& usage, int (*body)(const Arguments&));

}  // namespace kit
