// The standard output, where every message and table goes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "common/stream.h"

namespace kit {

// Buffered; run_tool() writes it out when the run ends.
OutputStream& console();

void print_numbers(std::string_view format, std::initializer_list<std::int64_t> numbers);

// Prints `format` with the next number in place of each %i, or of each %Ni, which right-aligns it
// in at least N characters. A wider number is printed whole.
template <class... Numbers>
void print(std::string_view format, Numbers... numbers) {
    print_numbers(format, {static_cast<std::int64_t>(numbers)...});
}

}  // namespace kit
