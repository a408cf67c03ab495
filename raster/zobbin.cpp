// zobbin: doubles a picture in both directions. The result is pixel bytes only, with no header.
#include <cstring>
#include <vector>

#include "common/picture.h"
#include "common/tool.h"

using namespace kit;

namespace {

constexpr Usage usage{1,
                      "   usage: zobbin file1 \n\n"
                      "   redoubles pixes of 24-bit bmp file1, output in ll.bmp \n\n "};

// Stores every pixel of `bytes` twice from `out` on, and returns the end of what it stored.
Byte* double_pixels(std::span<const Byte> bytes, Byte* out) {
    for (std::size_t k = 0; k < bytes.size(); k += 3, out += 6) {
        std::memcpy(out, &bytes[k], 3);
        std::memcpy(out + 3, &bytes[k], 3);
    }
    return out;
}

int zobbin(const Arguments& args) {
    InputStream file1(args[1]);
    OutputFile file3(output_picture, {&file1});

    const Header header = read_header(file1);
    std::vector<Byte> doubled_row(6 * header.columns());
    for (std::size_t i = 0; i < header.rows(); ++i) {
        Byte* next = doubled_row.data();
        walk(file1, 3 * header.columns(), EndTest::none,
             [&](Block block) { next = double_pixels(block.bytes, next); });
        file3.write(doubled_row);
        file3.write(doubled_row);
    }
    return file3.close();
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, zobbin);
}
