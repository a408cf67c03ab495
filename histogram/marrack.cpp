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

// Blocks are taken in stretches of whole triples that fill whole vectors. So lane k, the k-th place
// of every stretch, keeps to the channel position k % 3.
constexpr std::size_t lanes = 96;

// Where `mask` is not 0, overwrites a block's byte with the number of its lane, and notes that in
// `blanked`. With one value for all lanes, the increments of its count would wait for each other.
VECTORISED void blank_masked_out(std::span<const Byte> mask, std::span<Byte> bytes,
                                 std::array<Count, lanes>& blanked) {
    static_assert(block_size / lanes < 256, "a lane counts in a byte");
    std::array<Byte, lanes> in_block{};
    const auto blank = [&](std::size_t start, Byte width) {
        for (Byte k = 0; k < width; ++k) {
            const Byte a = mask[start + k], b = bytes[start + k];
            bytes[start + k] = a == 0 ? b : k;
            in_block[k] += a != 0;
        }
    };
    std::size_t start = 0;
    for (; start + lanes <= bytes.size(); start += lanes) blank(start, lanes);
    blank(start, bytes.size() % lanes);
    for (std::size_t k = 0; k < lanes; ++k) blanked[k] += in_block[k];
}

// Counting every byte is faster than choosing which to count. So those that are masked out are
// counted under a known value, and taken off again at the end.
Counts count_masked(InputStream& file1, InputStream& file2) {
    Tally tally;
    std::array<Count, lanes> blanked{};
    while (!file1.ended() && !file2.ended()) {
        const Block a = file1.take(block_size);
        const Block b = file2.take(a.present);
        const std::span<Byte> bytes = b.bytes.first(b.present);
        blank_masked_out(a.bytes, bytes, blanked);
        tally.add(bytes);
    }
    Counts Q = tally.counts();
    for (std::size_t k = 0; k < lanes; ++k) Q[k % 3][k] -= blanked[k];
    return Q;
}

Count mean(Count weighted_sum, Count count) {
    return count == 0 ? 0 : weighted_sum / count;
}

void print_summary(const Counts& Q) {
    std::array<Count, 3> Max{}, Wo{}, Sum{}, Ave{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 256; ++j) {
            const Count n = Q[i][j];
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
    const Counts Q = count_masked(file1, file2);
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
