#include "glyph/components.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace kit {
namespace {

// Takes one component after another out of a bitmap. A cell is erased as it is queued, and a
// component is described by its queue alone, so labels that repeat can never mix two of them up.
class Filler {
public:
    explicit Filler(Bitmap& bitmap) : bitmap_(bitmap) {}

    // The component grown from `seed`, valid until the next call; nothing when it is abandoned.
    // The cells not queued by then stay ink, and the scan meets them as further components.
    std::optional<Component> fill(Cell seed, int p) {
        Component found{{}, seed.column, seed.column, seed.row, seed.row, p};
        int n = -1;
        const auto enqueue_ink = [&](int column, int row) {
            if (!bitmap_.ink(column, row)) return;
            bitmap_.erase(column, row);
            queue_[++n] = {column, row};
        };
        enqueue_ink(seed.column, seed.row);
        for (int m = 0; m <= n; ++m) {
            const auto [u, v] = queue_[m];
            found.minx = std::min(found.minx, u);
            found.maxx = std::max(found.maxx, u);
            found.maxy = std::max(found.maxy, v);
            // This order decides how an abandoned component falls apart.
            enqueue_ink(u, v - 1);
            enqueue_ink(u, v + 1);
            enqueue_ink(u - 1, v);
            enqueue_ink(u + 1, v);
            if (n > cut_off) return std::nullopt;
        }

        const auto cells = std::span(queue_).first(n + 1);
        const auto by_column = std::span(spare_).first(n + 1);
        sort_by(&Cell::column, found.minx, found.width(), cells, by_column);
        sort_by(&Cell::row, found.miny, found.height(), by_column, cells);
        found.cells = cells;
        return found;
    }

private:
    // A stable counting sort. Its time is linear in the component's size, however large its box.
    void sort_by(int Cell::*key, int least, int range, std::span<const Cell> from,
                 std::span<Cell> to) {
        const auto places = std::span(places_).first(range);
        std::fill(places.begin(), places.end(), 0);
        for (const Cell& cell : from) ++places[cell.*key - least];
        std::exclusive_scan(places.begin(), places.end(), places.begin(), 0);
        for (const Cell& cell : from) to[places[cell.*key - least]++] = cell;
    }

    static constexpr int capacity = cut_off + 5;  // the last expansion adds at most four cells

    Bitmap& bitmap_;
    std::vector<Cell> queue_ = std::vector<Cell>(capacity);
    std::vector<Cell> spare_ = std::vector<Cell>(capacity);
    std::vector<int> places_ = std::vector<int>(capacity);
};

// With the background after the last row and column, this keeps the fill inside the bitmap.
void frame(Bitmap& bitmap) {
    for (int column = 0; column < bitmap.x(); ++column) bitmap.erase(column, 0);
    for (int row = 0; row < bitmap.rows_read(); ++row) bitmap.erase(0, row);
}

}  // namespace

std::int32_t Component::checksum() const {
    MWC generator;
    std::uint32_t cs = 0;
    for (const Cell& cell : cells) {
        cs += generator.next() * static_cast<std::uint32_t>(cell.column - minx);
    }
    return static_cast<std::int32_t>(cs);
}

Summary separate_components(Bitmap& bitmap,
                            const std::function<void(const Component&)>& completed) {
    frame(bitmap);
    Summary summary;
    Filler filler(bitmap);
    int p = 2;
    for (int j = 0; j < bitmap.rows_read(); ++j) {
        for (int i = bitmap.next_ink(0, j); i < bitmap.x(); i = bitmap.next_ink(i, j)) {
            p = p == 255 ? 3 : p + 1;
            const std::optional<Component> component = filler.fill({i, j}, p);
            if (!component) {
                ++summary.Z[cut_off];
                continue;
            }
            summary.maxi = std::max(summary.maxi, component->maxx - component->minx);
            summary.maxj = std::max(summary.maxj, component->maxy - component->miny);
            ++summary.Z[component->cells.size()];
            completed(*component);
        }
    }
    return summary;
}

}  // namespace kit
