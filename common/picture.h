// The 24-bit BMP stream: 54 header bytes, then triples of blue, green and red. Nothing in it is
// validated, and row padding is read as pixel bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/stream.h"
#include "common/vectorised.h"
#include "common/walk.h"

namespace kit {

inline constexpr const char* output_picture = "ll.bmp";
inline constexpr std::size_t header_size = 54;

struct Header {
    std::array<int, header_size> A;  // as read: the end value where the input is too short
    int x;                           // width and height, 0 to 65535; negative in a short header
    int y;

    // The extent of the counted walk, which is empty unless both sizes are positive.
    std::size_t rows() const { return x > 0 && y > 0 ? y : 0; }
    std::size_t columns() const { return x > 0 && y > 0 ? x : 0; }
    std::uint64_t pixel_bytes() const { return std::uint64_t{3} * columns() * rows(); }
};

Header read_header(InputStream& in);
void write_header(const Header& header, OutputStream& out);
Header copy_header(InputStream& in, OutputStream& out);
void print_size_line(const Header& header);

// The values at channel positions 0, 1 and 2: blue, green and red, or end values.
struct Pixel {
    int a0, a1, a2;

    // A signed sum, so a pixel that the end of the input cuts short, such as 1, 0, -1, can be
    // black. It is taken in 16 bits for the sake of the vector code.
    bool is_black() const { return static_cast<std::int16_t>(a0 + a1 + a2) == 0; }
};

// Calls visit(j, pixel) for each pixel of a block of triples, counting j from 0.
template <class Visit>
VECTORISED void for_each_pixel(Block block, Visit visit) {
    const Byte* bytes = block.bytes.data();
    const std::size_t whole = block.present / 3;
    const std::size_t count = block.bytes.size() / 3;
    for (std::size_t j = 0; j < whole; ++j) {
        visit(j, Pixel{bytes[3 * j], bytes[3 * j + 1], bytes[3 * j + 2]});
    }
    if (whole == count) return;
    visit(whole, Pixel{block.value(3 * whole), block.value(3 * whole + 1), end_value});
    for (std::size_t j = whole + 1; j < count; ++j) {
        visit(j, Pixel{end_value, end_value, end_value});
    }
}

// Overwrites each pixel of a block that passes `test` with the low 8 bits of `replacement`.
template <class Test>
void replace_pixels(Block block, Pixel replacement, Test test) {
    const auto a0 = static_cast<Byte>(replacement.a0);
    const auto a1 = static_cast<Byte>(replacement.a1);
    const auto a2 = static_cast<Byte>(replacement.a2);
    for_each_pixel(block, [=, bytes = block.bytes.data()](std::size_t j, Pixel pixel) {
        const bool replaced = test(pixel);
        bytes[3 * j] = replaced ? a0 : static_cast<Byte>(pixel.a0);
        bytes[3 * j + 1] = replaced ? a1 : static_cast<Byte>(pixel.a1);
        bytes[3 * j + 2] = replaced ? a2 : static_cast<Byte>(pixel.a2);
    });
}

}  // namespace kit
