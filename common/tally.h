// Counts of byte values by channel position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/stream.h"

namespace kit {

// Indexed [channel position][byte value]. Counts wrap at 2^32.
using Counts = std::array<std::array<std::uint32_t, 256>, 3>;

class Tally {
public:
    // Counts `bytes`, the first of which stands at channel position 0.
    void add(std::span<const Byte> bytes) {
        add(bytes, [](std::size_t) { return true; });
    }

    // Counts only those bytes[k] for which counted(k) is true.
    template <class Test>
    void add(std::span<const Byte> bytes, Test counted) {
        std::size_t k = 0;
        for (; k + lane_count <= bytes.size(); k += lane_count) {
#pragma GCC unroll lane_count
            for (std::size_t lane = 0; lane < lane_count; ++lane) {
                lanes_[lane][bytes[k + lane]] += counted(k + lane);
            }
        }
        for (; k < bytes.size(); ++k) lanes_[k % 3][bytes[k]] += counted(k);
    }

    Counts counts() const {
        Counts sums{};
        for (std::size_t lane = 0; lane < lane_count; ++lane) {
            for (std::size_t v = 0; v < 256; ++v) sums[lane % 3][v] += lanes_[lane][v];
        }
        return sums;
    }

private:
    // Four neighbouring pixels count in tables of their own: in an area of one colour, each
    // increment of a single table would have to wait for the one before. The tables are padded so
    // that their counts of one value do not compete for one cache set.
    static constexpr std::size_t lane_count = 12;
    std::array<std::array<std::uint32_t, 256 + 16>, lane_count> lanes_{};
};

}  // namespace kit
