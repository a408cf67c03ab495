// What dorvish, worbane and lumrick share: a rule applied to the bytes at chosen channel positions.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "common/picture.h"

namespace kit {

// The default of the selector `p`.
inline constexpr int all_positions = 3;

// A bound of 0 or more as a byte, which a vector holds four times as many of. No byte is above 255,
// so every larger bound acts the same. Taking 64 bits gives the bound -2^31 a magnitude too.
inline Byte capped(std::int64_t bound) {
    return static_cast<Byte>(std::min<std::int64_t>(bound, 255));
}

// The rule that turns every value above `bound` into 255.
inline auto raise_above(int bound) {
    return [highest_kept = capped(bound)](Byte v) { return v > highest_kept ? Byte{255} : v; };
}

// The rule that turns every value below `bound`, which is positive, into 0.
inline auto clear_below(std::int64_t bound) {
    return
        [highest_cleared = capped(bound - 1)](Byte v) { return v > highest_cleared ? v : Byte{0}; };
}

class Selection {
public:
    // 0, 1 and 2 select that channel position, all_positions all three, any other value none.
    explicit Selection(int p) {
        for (std::size_t k = 0; k < block_size; ++k) {
            selected_[k] = p == all_positions || p == static_cast<int>(k % 3);
        }
    }

    // Replaces each selected byte v of a block by rule(v).
    template <class Rule>
    VECTORISED void apply(std::span<Byte> bytes, Rule rule) const {
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            const Byte v = bytes[k];
            const Byte changed = rule(v);
            bytes[k] = selected_[k] ? changed : v;
        }
    }

private:
    std::array<Byte, block_size> selected_;  // a flag for every byte keeps the loop flat
};

// Copies the rest of the input up to its last whole triple, with `rule` applied to the bytes that
// `p` selects. Here every `p` above 2 selects all three positions.
template <class Rule>
void filter_to_the_end(InputStream& in, OutputStream& out, int p, Rule rule) {
    const Selection selection(std::min(p, all_positions));
    walk(in, to_the_end, EndTest::per_triple, [&](Block block) {
        selection.apply(block.bytes, rule);
        out.write(block.bytes);
    });
}

}  // namespace kit
