// The command lines of all tools, for the tests that every tool has to pass.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kit::test {

using Bytes = std::string;
using Words = std::vector<std::string>;

struct Tool {
    std::string_view name;
    int inputs;
    int required_numbers;
    int optional_numbers;
    const char* output;  // the file it writes, or null

    // The name, the input paths, then `numbers`, with 8 for each required one that is lacking.
    Words command(Words numbers = {}, const std::string& first = "in",
                  const std::string& second = "in2") const {
        while (std::ssize(numbers) < required_numbers) numbers.push_back("8");
        Words words{std::string(name), first};
        if (inputs == 2) words.push_back(second);
        words.insert(words.end(), numbers.begin(), numbers.end());
        return words;
    }

    friend std::ostream& operator<<(std::ostream& out, const Tool& tool) {
        return out << tool.name;
    }
};

inline constexpr Tool all_tools[] = {
    {"fendrel", 1, 3, 0, "ll.bmp"}, {"grisset", 1, 1, 2, "ll.bmp"}, {"dorvish", 1, 1, 1, "ll.bmp"},
    {"worbane", 1, 1, 1, "ll.bmp"}, {"lumrick", 1, 1, 1, "ll.bmp"}, {"kelvane", 1, 0, 2, nullptr},
    {"pakkom", 1, 0, 0, "ll3"},     {"tarvish", 1, 4, 0, "ll.bmp"}, {"pindrel", 1, 0, 0, "ll.bmp"},
    {"zobbin", 1, 0, 0, "ll.bmp"},  {"kestrum", 2, 0, 0, "ll.bmp"}, {"oviddle", 2, 0, 0, "ll.bmp"},
    {"mirrath", 2, 0, 0, "ll.bmp"}, {"talvern", 1, 0, 0, nullptr},  {"hollomb", 1, 1, 0, nullptr},
    {"marrack", 2, 0, 1, nullptr},
};

// All that a run shows.
struct Outcome {
    int status = 0;
    Bytes printed;
    std::optional<Bytes> written;  // ll.bmp or ll3; nothing when the file is absent

    bool operator==(const Outcome&) const = default;
};

}  // namespace kit::test
