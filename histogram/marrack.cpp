// marrack: tallies the bytes of a second file at the places where a first file holds 0.
#include <array>
#include <string>

#include "common/console.h"
#include "common/picture.h"
#include "common/tally.h"
#include "common/tool.h"

using namespace kit;

namespace {

constexpr Usage usage{2,
                      "usage:marrack file1 file2 [dummy] \n\n"
                      "counts bytes in file2, where file1 is zero\n"
                      "dummy-->first 54 bytes are ignored (24-bit .bmp files) \n"};

InputStream open_input(const char* path) {
    return InputStream(path, "could not open  " + std::string(path));
}

// Masks mostly consist of areas. So they are taken in short stretches of whole triples, and only a
// stretch that mixes zeros with other values is tested byte by byte.
VECTORISED void count_masked(Tally& tally, std::span<const Byte> mask,
                             std::span<const Byte> bytes) {
    constexpr std::size_t stretch = 96;
    for (; bytes.size() >= stretch; mask = mask.subspan(stretch), bytes = bytes.subspan(stretch)) {
        Byte zeros = 0;
        for (const Byte a : mask.first<stretch>()) zeros += a == 0;
        if (zeros == stretch) {
            tally.add(bytes.first(stretch));
        } else if (zeros > 0) {
            tally.add_where_zero(mask, bytes.first(stretch));
        }
    }
    tally.add_where_zero(mask, bytes);
}

// Divides the sums as the signed 32-bit numbers that they are printed as. 0 when nothing counted.
std::int64_t mean(std::uint32_t weighted_sum, std::uint32_t count) {
    if (count == 0) return 0;
    return std::int64_t{static_cast<std::int32_t>(weighted_sum)} / static_cast<std::int32_t>(count);
}

void print_summary(const Counts& Q) {
    std::array<std::uint32_t, 3> Max{}, Wo{}, Sum{}, Ave{};
    for (int i = 0; i < 3; ++i) {
        for (std::uint32_t j = 0; j < 256; ++j) {
            const std::uint32_t n = Q[i][j];
            if (n > Max[i]) {
                Max[i] = n;
                Wo[i] = j;
            }
            Ave[i] += j * n;
            Sum[i] += n;
        }
    }
    print("\n\nMax,%9i,%9i,%9i \n", Max[0], Max[1], Max[2]);
    print("at ,%9i,%9i,%9i \n", Wo[0], Wo[1], Wo[2]);
    print("Sum,%9i,%9i,%9i,%10i \n", Sum[0], Sum[1], Sum[2], Sum[0] + Sum[1] + Sum[2]);
    print("Ave,%9i,%9i,%9i \n", Ave[0], Ave[1], Ave[2]);
    print("Ave,%9i,%9i,%9i \n", mean(Ave[0], Sum[0]), mean(Ave[1], Sum[1]), mean(Ave[2], Sum[2]));
}

int marrack(const Arguments& args) {
    InputStream file1 = open_input(args[1]);
    InputStream file2 = open_input(args[2]);

    if (args.has(3)) {
        read_header(file1);
        read_header(file2);
    }
    Tally tally;
    while (!file1.ended() && !file2.ended()) {
        const Block a = file1.take(block_size);
        const Block b = file2.take(a.present);
        count_masked(tally, a.bytes, b.bytes.first(b.present));
    }

    const Counts Q = tally.counts();
    for (int v = 0; v < 256; ++v) {
        print("%3i,%9i,%9i,%9i,%10i \n", v, Q[0][v], Q[1][v], Q[2][v], Q[0][v] + Q[1][v] + Q[2][v]);
    }
    print_summary(Q);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, marrack);
}
