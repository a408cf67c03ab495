// Going over an input in blocks, with the same results as byte by byte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "common/stream.h"

namespace kit {

// What a walk does when the input ends before the walk's length is reached.
enum class EndTest {
    none,        // goes on, with end values for the missing bytes
    per_triple,  // stops after the last whole triple
    per_byte,    // stops after the last byte
};

// The length of a walk to the end of input.
inline constexpr std::uint64_t to_the_end = std::numeric_limits<std::uint64_t>::max();

// Reads the next `length` bytes and hands them to `visit` in blocks. Every block but the last has
// block_size bytes, so each begins at channel position 0.
template <class Visit>
void walk(InputStream& in, std::uint64_t length, EndTest end_test, Visit visit) {
    while (length > 0) {
        const Block block = in.take(std::min<std::uint64_t>(length, block_size));
        if (end_test != EndTest::none && in.ended()) {
            const std::size_t dropped = end_test == EndTest::per_triple ? block.present % 3 : 0;
            const std::size_t kept = block.present - dropped;
            visit(Block{block.bytes.first(kept), kept});
            return;
        }
        visit(block);
        length -= block.bytes.size();
    }
}

}  // namespace kit
