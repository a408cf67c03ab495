// Pixels as single numbers, which one comparison can test and one move can copy.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "common/stream.h"
#include "common/vectorised.h"

namespace kit {

// blue * blue_unit + green * 256 + red
using Packed = std::int32_t;
inline constexpr Packed blue_unit = 1 << 16;

inline int blue(Packed pixel) {
    return pixel >> 16;
}

// The conversions move four pixels with one shuffle, for as long as a whole vector fits the row.
// Compilers do not find that form themselves, and theirs takes twice as long.
using ByteVector [[gnu::vector_size(16)]] = Byte;
inline constexpr bool shuffles_apply = std::endian::native == std::endian::little;

VECTORISED inline void pack_pixels(std::span<const Byte> bytes, std::span<Packed> pixels) {
    std::size_t j = 0;
    for (ByteVector v; shuffles_apply && 3 * j + sizeof v <= bytes.size(); j += 4) {
        std::memcpy(&v, &bytes[3 * j], sizeof v);
        v = __builtin_shufflevector(v, ByteVector{},  // index 16 gives a zero
                                    2, 1, 0, 16, 5, 4, 3, 16, 8, 7, 6, 16, 11, 10, 9, 16);
        std::memcpy(&pixels[j], &v, sizeof v);
    }
    for (; j < pixels.size(); ++j) {
        pixels[j] = bytes[3 * j] << 16 | bytes[3 * j + 1] << 8 | bytes[3 * j + 2];
    }
}

VECTORISED inline void unpack_pixels(std::span<const Packed> pixels, std::span<Byte> bytes) {
    std::size_t j = 0;
    for (ByteVector v; shuffles_apply && 3 * j + sizeof v <= bytes.size(); j += 4) {
        std::memcpy(&v, &pixels[j], sizeof v);
        v = __builtin_shufflevector(v, v, 2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, 0, 0, 0, 0);
        std::memcpy(&bytes[3 * j], &v, sizeof v);  // the four spare bytes are overwritten next
    }
    for (; j < pixels.size(); ++j) {
        bytes[3 * j] = static_cast<Byte>(pixels[j] >> 16);
        bytes[3 * j + 1] = static_cast<Byte>(pixels[j] >> 8);
        bytes[3 * j + 2] = static_cast<Byte>(pixels[j]);
    }
}

}  // namespace kit
