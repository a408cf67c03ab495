// Separates the ink of a bitmap into 4-connected components.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "glyph/pbm.h"

namespace kit {

// The fill abandons a component as soon as its queue has grown beyond this index.
inline constexpr int cut_off = 8888;

// The multiply-with-carry generator behind the shape checksum.
class MWC {
public:
    std::uint32_t next() {
        zr = 36969 * (zr % 65536) + zr / 65536;
        wr = 18000 * (wr % 65536) + wr / 65536;
        return zr ^ wr;
    }

private:
    std::uint32_t zr = 362436069;
    std::uint32_t wr = 521288629;
};

struct Cell {
    int column;
    int row;
};

struct Component {
    std::span<const Cell> cells;  // its own cells only, in row order: the first is the seed
    int minx, maxx, miny, maxy;   // the bounding box
    int p;                        // the label: 3 to 255, and round again

    int width() const { return maxx - minx + 1; }
    int height() const { return maxy - miny + 1; }

    // Depends only on the pattern within the box. 0 for every shape one column wide.
    std::int32_t checksum() const;
};

struct Summary {
    // Completed components by pixel count. Z[cut_off] also counts the abandoned ones.
    std::array<std::uint32_t, cut_off + 2> Z{};
    int maxi = 0;  // the largest maxx - minx and maxy - miny of a completed component
    int maxj = 0;
};

// Calls `completed` for every component that is not abandoned, in the row order of their seeds.
// Ink in the top row and the left column belongs to none. Leaves the bitmap blank.
Summary separate_components(Bitmap& bitmap, const std::function<void(const Component&)>& completed);

}  // namespace kit
