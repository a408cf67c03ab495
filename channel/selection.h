// What dorvish, worbane and lumrick share: a rule applied to the bytes at chosen channel positions.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "common/picture.h"

namespace kit {

// The default of the selector `p`.
inline constexpr int all_positions = 3;

// A bound's magnitude, capped at 256. No byte can tell larger ones apart, the bound -2^31 needs no
// care of its own, and a narrow type lets a vector hold more comparisons.
inline std::int16_t magnitude(int bound) {
    return static_cast<std::int16_t>(std::min<std::int64_t>(std::llabs(bound), 256));
}

class Selection {
public:
    // 0, 1 and 2 select that channel position, all_positions all three, any other value none.
    explicit Selection(int p) {
        for (std::size_t k = 0; k < block_size; ++k) {
            selected_[k] = p == all_positions || p == static_cast<int>(k % 3);
        }
    }

    // Replaces each selected byte v of a block by the low 8 bits of rule(v).
    template <class Rule>
    VECTORISED void apply(std::span<Byte> bytes, Rule rule) const {
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            const Byte v = bytes[k];
            const auto changed = static_cast<Byte>(rule(v));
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
