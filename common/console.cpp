/*
 * Formats integers into one shared, buffered stream, so text and numbers come out in call order.
 */
#include "common/console.h"

#include <unistd.h>

#include <charconv>
#include <iterator>

namespace kit {

OutputStream& console() {
    static OutputStream stream(STDOUT_FILENO);
    return stream;
}

void print_numbers(std::string_view format, std::initializer_list<std::int64_t> numbers) {
    OutputStream& out = console();
    std::size_t at = 0;
    // Each number needs its own %i in the format, as neither search below stops at the format's
    // end.
    for (const std::int64_t number : numbers) {
        while (format[at] != '%') out.put(format[at++]);
        int width = 0;
        while (format[++at] != 'i') width = 10 * width + (format[at] - '0');
        ++at;

        // Room for the longest 64-bit number, so to_chars cannot run out of space.
        char digits[sizeof "-9223372036854775808"];
        const char* end = std::to_chars(digits, std::end(digits), number).ptr;
        for (auto length = end - digits; length < width; ++length) out.put(' ');
        for (const char* digit = digits; digit != end; ++digit) out.put(*digit);
    }
    while (at < format.size()) out.put(format[at++]);
}

}  // namespace kit
