// pakkom: packs a text into bits. Every byte above 32 is a mark: 1 for an x, 0 for any other.
#include <algorithm>
#include <array>
#include <bit>

#include "common/bits.h"
#include "common/tool.h"
#include "common/vectorised.h"
#include "common/walk.h"

using namespace kit;

namespace {

constexpr Usage usage{1,
                      "   usage: pakkom file \n\n"
                      "   bytes in file --> bitstream , x=1 , <33 ignored \n\n "
                      "   output in ll3\n "};

// Takes the text eight bytes at a time, as two packed sets of flags: which of the bytes are marks,
// and which are an x.
class Packer {
public:
    Packer() {
        for (unsigned marks = 1; marks < 256; ++marks) {
            for (unsigned xs = 0; xs < 256; ++xs) {
                const unsigned earlier = bits_of_marks_[marks >> 1][xs >> 1];
                bits_of_marks_[marks][xs] =
                    static_cast<Byte>(marks & 1 ? 2 * earlier + (xs & 1) : earlier);
            }
        }
    }

    // Takes a block of text and gives the bytes that it completes, valid until the next call.
    VECTORISED std::span<const Byte> pack(std::span<const Byte> text) {
        std::array<Byte, block_size + 7> is_mark, is_x;
        for (std::size_t k = 0; k < text.size(); ++k) {
            is_mark[k] = text[k] > 32;
            is_x[k] = text[k] == 'x';
        }
        std::fill_n(&is_mark[text.size()], 7, 0);
        std::fill_n(&is_x[text.size()], 7, 0);

        unsigned b = b_;
        std::size_t c = c_;
        for (std::size_t k = 0; k < text.size(); k += 8) {
            const Byte marks = pack_flags(&is_mark[k]);
            const int count = std::popcount(marks);
            b = b << count | bits_of_marks_[marks][pack_flags(&is_x[k])];
            // Stored whether it is complete or not, to spare a branch; if not, it is stored again.
            packed_[c / 8] = static_cast<Byte>(b >> (c + count) % 8);
            c += count;
        }
        b_ = b;
        c_ = c % 8;
        return std::span(packed_).first(c / 8);
    }

    // The bits left over, filled up with 1 bits: 0xFF when there are none.
    Byte final_byte() const { return static_cast<Byte>(b_ << (8 - c_) | 0xFF >> c_); }

private:
    // [marks][xs]: the bits of xs at the places of the marks, moved together.
    std::array<std::array<Byte, 256>, 256> bits_of_marks_{};
    std::array<Byte, block_size / 8> packed_;
    unsigned b_ = 0;     // the latest bits, the newest in the lowest place
    std::size_t c_ = 0;  // how many of them are not yet written, 0 to 7
};

int pakkom(const Arguments& args) {
    InputStream file1(args[1]);
    OutputFile file3("ll3", {&file1});

    Packer packer;
    walk(file1, to_the_end, EndTest::per_byte,
         [&](Block block) { file3.write(packer.pack(block.bytes)); });
    file3.put(packer.final_byte());
    return file3.close();
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, pakkom);
}
