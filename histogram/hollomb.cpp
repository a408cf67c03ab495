// hollomb: counts the colours of a picture, coarsened by an interval.
#include <array>
#include <vector>

#include "common/console.h"
#include "common/failure.h"
#include "common/picture.h"
#include "common/tally.h"
#include "common/tool.h"

using namespace kit;

namespace {

constexpr Usage usage{2,
                      "usage:hollomb file interval \n\n"
                      "counts bgr-pixels in 24-bit .bmp file \n"
                      "pixels divided by interval to reduce the 256*256*256 counts \n\n"};

constexpr int least_interval = 4;
constexpr int side = 256 / least_interval;  // cells along each edge of the table

int cell(int i, int j, int k) {
    return (i * side + j) * side + k;
}

// Increments of one count wait for each other, so a group that hits a single cell is added at once.
VECTORISED void count_hits(std::span<const int> cells, std::span<Count> Q) {
    constexpr std::size_t group = 16;
    for (; cells.size() >= group; cells = cells.subspan(group)) {
        int differences = 0;
#pragma GCC unroll 1  // unrolled, it would not be vectorised
        for (const int hit : cells.first<group>()) differences |= hit ^ cells[0];
        if (differences == 0) {
            Q[cells[0]] += group;
        } else {
            for (const int hit : cells.first<group>()) ++Q[hit];
        }
    }
    for (const int hit : cells) ++Q[hit];
}

std::vector<Count> count_colours(InputStream& in, int interval) {
    // Multiplying by the rounded-up reciprocal divides every byte exactly, and vectorises.
    const auto reciprocal = static_cast<std::uint16_t>(0xFFFF / interval + 1);
    const auto divided = [reciprocal](int a) {
        return static_cast<std::uint16_t>(std::uint32_t{static_cast<Byte>(a)} * reciprocal >> 16);
    };

    std::vector<Count> Q(side * side * side);
    std::array<int, block_size / 3> cells;
    walk(in, to_the_end, EndTest::per_triple, [&](Block block) {
        for_each_pixel(block, [divided, out = cells.data()](std::size_t j, Pixel pixel) {
            out[j] = cell(divided(pixel.a0), divided(pixel.a1), divided(pixel.a2));
        });
        count_hits(std::span(cells).first(block.bytes.size() / 3), Q);
    });
    return Q;
}

int hollomb(const Arguments& args) {
    const int interval = args.number(2, least_interval);
    if (interval < least_interval) throw Failure{"interval should be at least 4\n", 8};
    InputStream file1(args[1], "file-error");

    read_header(file1);
    const std::vector<Count> Q = count_colours(file1, interval);

    const int last = 255 / interval;
    for (int i = 0; i <= last; ++i) {
        for (int j = 0; j <= last; ++j) {
            for (int k = 0; k <= last; ++k) {
                const Count count = Q[cell(i, j, k)];
                if (count == 0) continue;
                print("%3i,%3i,%3i,%9i\n", i * interval, j * interval, k * interval, count);
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, hollomb);
}
