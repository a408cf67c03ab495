/*
 * Loads a bitmap and searches it for ink: the header gives the size, the size gives the plane, and
 * the rows are then read straight into it.
 */
#include "glyph/pbm.h"

#include <algorithm>
#include <array>
#include <bit>

#include "common/walk.h"

namespace kit {

Bitmap::Size Bitmap::read_size(InputStream& in) {
    std::array<int, 13> A;
    for (int& digit : A) digit = in.get() - '0';
    const auto number_at = [&](int k) {
        return 1000 * A[k] + 100 * A[k + 1] + 10 * A[k + 2] + A[k + 3];
    };
    // A width of 0010 gives (10 + 7) / 8 = 2 bytes a row, so x() is 16.
    return {(number_at(3) + 7) / 8, number_at(8)};
}

Bitmap::Bitmap(InputStream& in)
    : size_(read_size(in)), P(std::max(size_.y, 0) + 1, std::max(size_.bytes_per_row, 0) + 1) {
    for (; x() > 0 && rows_read_ < y() && !in.ended(); ++rows_read_) {
        Byte* next = P[rows_read_].data();
        walk(in, size_.bytes_per_row, EndTest::per_byte,
             [&](Block block) { next = std::copy(block.bytes.begin(), block.bytes.end(), next); });
    }
}

int Bitmap::next_ink(int column, int row) const {
    const auto bytes = P[row];
    int k = column / 8;
    // Drops the pixels left of `column`: for column 10, byte 1 is masked with 0x3F.
    auto rest = static_cast<Byte>(bytes[k] & 0xFF >> column % 8);
    while (rest == 0) {
        if (++k >= size_.bytes_per_row) return x();
        rest = bytes[k];
    }
    return 8 * k + std::countl_zero(rest);
}

}  // namespace kit
