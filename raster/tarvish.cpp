// tarvish: covers light pixels of a periodic pattern with the pixel one period back.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "common/console.h"
#include "common/picture.h"
#include "common/storage.h"
#include "common/tool.h"
#include "raster/packed_pixels.h"

using namespace kit;

namespace {

constexpr Usage usage{5,
                      "   usage: tarvish file1 ph pv t u \n\n"
                      "   covers white pixels (>t) by periodic patterns (ph,pv) \n\n "};

// The cover pass. A pixel whose blue value a stands out horizontally, 2a > left + right + t, takes
// the values of the pixel pv columns back; otherwise, when it stands out vertically, those of the
// pixel ph rows back. Changes are made in place, so copies chain.
//
// Within a row, all that a pixel needs from the visits before it is its left neighbour's result.
// So everything else is prepared for the whole row at once, and only the last choice is serial.
class Cover {
public:
    Cover(const Header& header, int ph, int pv, int t)
        : y_(header.rows()),
          ph_(ph),
          pv_(pv),
          // Margins go by the magnitudes, so negative distances stay inside the picture too.
          first_(2 * std::abs(pv_)),
          end_(header.x - first_),
          t_(std::clamp(t, -511, 510)),  // from there on every pixel passes, or none
          row_(header.columns()),
          vertical_(row_.size()),
          limit_(row_.size()) {}

    void apply(Plane<Byte>& P) {
        if (first_ >= end_) return;
        for (auto i = 2 * std::abs(ph_); i < y_ - 2 * std::abs(ph_); ++i) {
            pack_pixels(P[i], row_);
            prepare(P[i - ph_], P[i + ph_]);
            if (pv_ > 0 && pv_ < 8) {
                choose_chain_by_chain();
            } else {
                choose_period_by_period();
            }
            unpack_pixels(row_, P[i]);
        }
    }

private:
    VECTORISED void prepare(std::span<const Byte> row_before, std::span<const Byte> row_after) {
        // Each entry of these two rows is needed only until the result takes its place.
        pack_pixels(row_before, vertical_);
        pack_pixels(row_after, limit_);
        const int t = t_;
        for (auto j = first_; j < end_; ++j) {
            const Packed own = row_[j], before = vertical_[j], after = limit_[j];
            const int excess = 2 * blue(own) - t;
            vertical_[j] = excess > blue(before) + blue(after) ? before : own;
            limit_[j] = (excess - blue(row_[j + std::abs(pv_)])) * blue_unit;
        }
    }

    // The pixels of one period do not depend on each other, so vectors can take them together.
    VECTORISED void choose_period_by_period() {
        const auto distance = std::abs(pv_), period = pv_ == 0 ? end_ : distance;
        for (auto start = first_; start < end_; start += period) {
            const auto stop = std::min(start + period, end_);
            for (auto j = start; j < stop; ++j) {
                const Packed back = row_[j - pv_], otherwise = vertical_[j];
                row_[j] = row_[j - distance] < limit_[j] ? back : otherwise;
            }
        }
    }

    // The same for short distances, whose periods do not fill a vector: each of the
    // pv chains is followed to its end with its latest result in a register.
    void choose_chain_by_chain() {
        for (auto start = first_; start < first_ + pv_; ++start) {
            Packed left = row_[start - pv_];
            for (auto j = start; j < end_; j += pv_) {
                const Packed otherwise = vertical_[j];
                left = left < limit_[j] ? left : otherwise;
                row_[j] = left;
            }
        }
    }

    std::int64_t y_, ph_, pv_;
    std::int64_t first_, end_;  // the columns of the region
    int t_;
    std::vector<Packed> row_;       // the row being covered
    std::vector<Packed> vertical_;  // a pixel's result unless it passes the horizontal test
    std::vector<Packed> limit_;     // it passes when its left neighbour is below this
};

int tarvish(const Arguments& args) {
    const int ph = args.number(2);
    const int pv = args.number(3);
    const int t = args.number(4);  // the fifth argument, u, is required but has no effect
    InputStream file1(args[1]);

    // Storage comes before the output, so that a picture too large to hold leaves that untouched.
    const Header header = read_header(file1);
    Plane<Byte> P(header.rows(), 3 * header.columns());
    Cover cover(header, ph, pv, t);
    OutputFile file3(output_picture, {&file1});

    write_header(header, file3);
    print("t=%i ph=%i pv=%i x=%i y=%i \n", t, ph, pv, header.x, header.y);
    Byte* next = P[0].data();
    walk(file1, header.pixel_bytes(), EndTest::none,
         [&](Block block) { next = std::copy(block.bytes.begin(), block.bytes.end(), next); });
    cover.apply(P);
    for (std::size_t i = 0; i < header.rows(); ++i) file3.write(P[i]);
    return file3.close();
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, tarvish);
}
