// grisset: whitens the pixels whose green stands out above their blue and red.
#include <algorithm>

#include "common/console.h"
#include "common/picture.h"
#include "common/tool.h"

using namespace kit;

namespace {

constexpr Usage usage{2,
                      "   usage: grisset file1 f0 f1 f2 \n\n"
                      "   filters pixels in file1 (sets to white) output in ll.bmp\n\n "
                      "  if x<0 --> x=-x, above than below\n\n"};

// The excess lies between -510 and 510, so 16 bits hold it, and twice as many fit a vector.
auto green_excess_above(int f0) {
    return [threshold = static_cast<std::int16_t>(std::clamp(f0, -511, 510))](Pixel pixel) {
        return static_cast<std::int16_t>(2 * pixel.a1 - pixel.a0 - pixel.a2) > threshold;
    };
}

int grisset(const Arguments& args) {
    const int f0 = args.number(2);
    const int f1 = args.number(3);  // f1 and f2 are only printed
    const int f2 = args.number(4);
    InputStream file1(args[1]);
    OutputFile file3(output_picture, {&file1});

    const Header header = copy_header(file1, file3);
    print("x=%i y=%i f0=%i f1=%i f2=%i\n", header.x, header.y, f0, f1, f2);
    walk(file1, header.pixel_bytes(), EndTest::per_triple, [&](Block block) {
        replace_pixels(block, {255, 255, 255}, green_excess_above(f0));
        file3.write(block.bytes);
    });
    return file3.close();
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, grisset);
}
