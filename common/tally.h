// Counts of byte values by channel position.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "common/stream.h"

namespace kit {

// Wide enough for any count, and for a sum of counted byte values, that a run can live to reach.
using Count = std::int64_t;

// Indexed [channel position][byte value].
using Counts = std::array<std::array<Count, 256>, 3>;

// The time goes into the increments, so bytes are counted in pairs, which halves their number: two
// pixels make three pairs, and each of the three has a table. The first byte of each call
// stands at channel position 0.
class Tally {
public:
    explicit Tally(const Counts& start = {}) : singles_(start) {}

    void add(std::span<const Byte> bytes) {
        std::size_t k = 0;
        for (; k + 6 <= bytes.size(); k += 6) {
            for (std::size_t table = 0; table < 3; ++table) {
                Pair pair;
                std::memcpy(&pair, &bytes[k + 2 * table], sizeof pair);
                if (++pairs_[table][pair] == 0) [[unlikely]] {
                    credit(singles_, table, pair, 1 << 16);
                }
            }
        }
        for (; k < bytes.size(); ++k) ++singles_[k % 3][bytes[k]];
    }

    Counts counts() const {
        Counts sums = singles_;
        for (std::size_t table = 0; table < 3; ++table) {
            for (std::size_t pair = 0; pair < pair_count; ++pair) {
                const Count count = pairs_[table][pair];
                if (count != 0) credit(sums, table, static_cast<Pair>(pair), count);
            }
        }
        return sums;
    }

private:
    using Pair = std::uint16_t;
    static constexpr std::size_t pair_count = 1 << 16;

    // 16-bit counts keep the tables in the cache; one that wraps is carried into singles_. The
    // padding keeps the three counts of a grey area from competing for one cache set.
    using PairTable = std::array<std::uint16_t, pair_count + 32>;

    static void credit(Counts& counts, std::size_t table, Pair pair, Count count) {
        const auto values = std::bit_cast<std::array<Byte, 2>>(pair);
        counts[2 * table % 3][values[0]] += count;
        counts[(2 * table + 1) % 3][values[1]] += count;
    }

    Counts singles_;
    std::vector<PairTable> pairs_ = std::vector<PairTable>(3);
};

}  // namespace kit
