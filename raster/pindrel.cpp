// pindrel: whitens every black pixel whose four neighbours are black, which leaves outlines.
#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "common/bits.h"
#include "common/picture.h"
#include "common/storage.h"
#include "common/tool.h"

using namespace kit;

namespace {

constexpr Usage usage{1,
                      "   usage: pindrel file1 \n\n"
                      "   sets all inner 0-pixels in 24-bit-bmp-file1 to 255\n"
                      "   output in ll.bmp\n\n "};

// One bit for each pixel, set when it is black, the leftmost pixel in a byte's highest bit. A
// border that is never black surrounds the picture: a row before and after it, and a byte at each
// end of a row. That keeps the outermost pixels from being inner without a test of their own.
struct FlagPlane {
    explicit FlagPlane(const Header& header)
        : rows(header.rows()), columns(header.columns()), P(rows + 2, (columns + 7) / 8 + 2) {}

    std::size_t rows;
    std::size_t columns;
    Plane<Byte> P;
};

// Packs the black flags of a block from `out` on, and returns the end of what it stored.
Byte* flag_black_pixels(Block block, Byte* out) {
    const std::size_t count = block.bytes.size() / 3;
    std::array<Byte, block_size / 3 + 7> black;
    for_each_pixel(
        block, [flag = black.data()](std::size_t j, Pixel pixel) { flag[j] = pixel.is_black(); });
    std::fill_n(&black[count], 7, 0);
    for (std::size_t j = 0; j < count; j += 8) *out++ = pack_flags(&black[j]);
    return out;
}

FlagPlane first_pass(const char* path) {
    InputStream file1(path);
    const Header header = read_header(file1);
    FlagPlane flags(header);
    print_size_line(header);
    // Rows wholly past the end of the input hold no black pixel.
    for (std::size_t i = 0; i < flags.rows && !file1.ended(); ++i) {
        Byte* next = &flags.P[i + 1][1];
        walk(file1, 3 * flags.columns, EndTest::none,
             [&](Block block) { next = flag_black_pixels(block, next); });
    }
    // Opened again, a pipe or terminal would seem empty, or wait for more to be written.
    if (!file1.can_be_read_again()) throw not_found(path);
    return flags;
}

// Sets the bits of `inner` for the inner black pixels of row i, eight pixels at a time.
VECTORISED void mark_inner_pixels(const FlagPlane& flags, std::size_t i, std::span<Byte> inner) {
    const auto before = flags.P[i], row = flags.P[i + 1], after = flags.P[i + 2];
    for (std::size_t k = 1; k <= inner.size(); ++k) {
        const int left = row[k] >> 1 | row[k - 1] << 7;
        const int right = row[k] << 1 | row[k + 1] >> 7;
        inner[k - 1] = static_cast<Byte>(row[k] & left & right & before[k] & after[k]);
    }
}

// Whitens the pixels of `bytes` that `marks` points out, and returns the first mark not used.
const Byte* whiten_marked_pixels(std::span<Byte> bytes, const Byte* marks) {
    for (std::size_t start = 0; start < bytes.size(); start += 3 * 8, ++marks) {
        if (*marks == 0xFF) {
            std::fill_n(&bytes[start], 3 * 8, 255);
            continue;
        }
        for (unsigned rest = *marks; rest != 0; rest &= rest - 1) {
            std::fill_n(&bytes[start + 3 * (7 - std::countr_zero(rest))], 3, 255);
        }
    }
    return marks;
}

int pindrel(const Arguments& args) {
    const FlagPlane flags = first_pass(args[1]);
    std::vector<Byte> inner((flags.columns + 7) / 8);

    InputStream file1(args[1]);
    OutputFile file2(output_picture, {&file1});
    copy_header(file1, file2);
    for (std::size_t i = 0; i < flags.rows; ++i) {
        mark_inner_pixels(flags, i, inner);
        const Byte* marks = inner.data();
        walk(file1, 3 * flags.columns, EndTest::none, [&](Block block) {
            marks = whiten_marked_pixels(block.bytes, marks);
            file2.write(block.bytes);
        });
    }
    return file2.close();
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, pindrel);
}
