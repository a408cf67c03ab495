#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "common/stream.h"

namespace kit {

// Packs eight flags, each 0 or 1, into a byte: the first flag becomes the most significant bit.
inline Byte pack_flags(const Byte* flags) {
    // The multiplication shifts every flag to its place in the top byte, with no carries.
    constexpr std::uint64_t gather =
        std::endian::native == std::endian::little ? 0x8040201008040201 : 0x0102040810204080;
    std::uint64_t word;
    std::memcpy(&word, flags, sizeof word);
    return static_cast<Byte>(word * gather >> 56);
}

// The bit that stands for `column` in its byte of a packed row.
inline Byte column_bit(std::size_t column) {
    return static_cast<Byte>(0x80 >> column % 8);
}

}  // namespace kit
