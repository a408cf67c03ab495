// A 1-bit PBM picture with the fixed 13-byte header "P4 wwww hhhh ".
#pragma once

#include "common/bits.h"
#include "common/storage.h"
#include "common/stream.h"

namespace kit {

class Bitmap {
public:
    // Reads the picture. Nothing is validated: any byte counts as a digit, so the sizes can be
    // negative, and pixels that the input lacks are background.
    explicit Bitmap(InputStream& in);

    // The width, padded to whole bytes: the bits that fill a row's last byte are pixels too.
    int x() const { return 8 * size_.bytes_per_row; }
    int y() const { return size_.y; }

    // The rows that the input reached. All rows after them are background.
    int rows_read() const { return rows_read_; }

    // Column x() and row y(), just outside the picture, can be asked for as well: background.
    bool ink(int column, int row) const { return P[row][column / 8] & column_bit(column); }
    void erase(int column, int row) { P[row][column / 8] &= ~column_bit(column); }

    // The first column from `column` on that holds ink in `row`, or x() when there is none.
    int next_ink(int column, int row) const;

private:
    struct Size {
        int bytes_per_row;
        int y;
    };
    static Size read_size(InputStream& in);

    Size size_;
    int rows_read_ = 0;
    Plane<Byte> P;  // packed as in the file
};

}  // namespace kit
