// worbane: stretches channel values x-fold, or clears those below a bound.
#include "channel/selection.h"
#include "common/picture.h"
#include "common/tool.h"

using namespace kit;

namespace {

constexpr Usage usage{
    2,
    "   usage: worbane file1 x [p] \n\n"
    "   enhances colors at position p in {0,1,2} in 24bit bmp-file file1 x-fold\n\n "
    "   output in file ll.bmp   x<0-->x=-x, ()gilt \n\n"};

// The header and the first 2200 pixels pass unchanged.
constexpr std::size_t prefix_size = 6654;
static_assert(prefix_size <= block_size);

int worbane(const Arguments& args) {
    const int x = args.number(2);
    const int p = args.number(3, all_positions);
    InputStream file1(args[1]);
    OutputFile file3(output_picture, {&file1});

    file3.write(file1.take(prefix_size).bytes);
    const auto bound = magnitude(x);
    if (x >= 0) {
        const int q = x > 0 ? 256 / x : 0;  // with x = 0 the product is 0 whatever q is
        filter_to_the_end(file1, file3, p, [bound, q](Byte v) {
            const auto t = static_cast<Byte>(v + q);
            return v > bound ? t * bound : v;
        });
    } else {
        filter_to_the_end(file1, file3, p, [bound](Byte v) { return v < bound ? 0 : v; });
    }
    return file3.close();
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, worbane);
}
