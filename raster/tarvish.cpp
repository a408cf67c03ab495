// tarvish: covers light pixels of a periodic pattern with the pixel one period back.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "common/console.h"
#include "common/picture.h"
#include "common/storage.h"
#include "common/tool.h"

using namespace kit;

namespace {

constexpr Usage usage{5,
                      "   usage: tarvish file1 ph pv t u \n\n"
                      "   covers white pixels (>t) by periodic patterns (ph,pv) \n\n "};

// A pixel as one number with blue on top, so that a single comparison tests its blue value and a
// single move copies it.
using Packed = std::int32_t;
constexpr Packed blue_unit = 1 << 16;

// The cover pass. A pixel whose blue value a stands out horizontally, 2a > left + right + t, takes
// the values of the pixel pv columns back; otherwise, when it stands out vertically, those of the
// pixel ph rows back. Changes are made in place, so copies chain.
//
// Within a row, all that a pixel needs from the visits before it is its left neighbour's result.
// So everything else is prepared for the whole row at once, and only the last choice is serial.
class Cover {
public:
    Cover(const Header& header, int ph, int pv, int t)
        : x_(header.columns()),
          y_(header.rows()),
          ph_(ph),
          pv_(pv),
          t_(std::clamp(t, -511, 510)),  // from there on every pixel passes, or none
          row_(x_),
          limit_(x_),
          vertical_(x_) {}

    void apply(Plane<Byte>& P) {
        // Margins go by the magnitudes, so negative distances stay inside the picture too.
        if (4 * std::abs(ph_) >= y_ || 4 * std::abs(pv_) >= x_) return;
        for (auto i = 2 * std::abs(ph_); i < y_ - 2 * std::abs(ph_); ++i) {
            cover_row(P[i].data(), P[i - ph_].data(), P[i + ph_].data());
        }
    }

private:
    static Packed pixel_at(const Byte* bytes, std::int64_t j) {
        return bytes[3 * j] << 16 | bytes[3 * j + 1] << 8 | bytes[3 * j + 2];
    }

    VECTORISED void cover_row(Byte* bytes, const Byte* before, const Byte* after) {
        const auto x = x_, pv = pv_, distance = std::abs(pv_);
        const auto first = 2 * distance, end = x - 2 * distance;
        const int t = t_;
        Packed* row = row_.data();
        Packed* limit = limit_.data();
        Packed* vertical = vertical_.data();

        for (std::int64_t j = 0; j < x; ++j) row[j] = pixel_at(bytes, j);
        for (auto j = first; j < end; ++j) {
            const Packed own = row[j], back = pixel_at(before, j);
            const int excess = 2 * (own >> 16) - t;
            vertical[j] = excess > (back >> 16) + after[3 * j] ? back : own;
            limit[j] = (excess - (row[j + distance] >> 16)) * blue_unit;
        }
        for (auto j = first; j < end; ++j) {
            const Packed back = row[j - pv], otherwise = vertical[j];
            row[j] = row[j - distance] < limit[j] ? back : otherwise;
        }
        for (auto j = first; j < end; ++j) {
            const Packed result = row[j];
            bytes[3 * j] = static_cast<Byte>(result >> 16);
            bytes[3 * j + 1] = static_cast<Byte>(result >> 8);
            bytes[3 * j + 2] = static_cast<Byte>(result);
        }
    }

    std::int64_t x_, y_, ph_, pv_;
    int t_;
    std::vector<Packed> row_;       // the row being covered
    std::vector<Packed> limit_;     // the horizontal test passes for a left neighbour below this
    std::vector<Packed> vertical_;  // the result when it does not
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
