// fendrel: recolours the pure-black pixels of a picture.
#include "common/picture.h"
#include "common/tool.h"

using namespace kit;

namespace {

constexpr Usage usage{
    4,
    "   usage: fendrel file1 r g b \n\n"
    "   replaces pixels in file1 that are (0,0,0) by (r,g,b) output in ll.bmp\n\n "};

int fendrel(const Arguments& args) {
    const int r = args.number(2);
    const int g = args.number(3);
    const int b = args.number(4);
    InputStream file1(args[1]);
    OutputFile file3(output_picture, {&file1});

    const Header header = copy_header(file1, file3);
    print_size_line(header);
    walk(file1, header.pixel_bytes(), EndTest::none, [&](Block block) {
        // In argument order, so `r` lands in the blue byte.
        replace_pixels(block, {r, g, b}, [](Pixel pixel) { return pixel.is_black(); });
        file3.write(block.bytes);
    });
    return file3.close();
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, fendrel);
}
