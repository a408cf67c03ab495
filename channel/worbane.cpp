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

// The rule that turns a value v above x into (v + 256 / x) * x, modulo 256.
auto stretch(int x) {
    const auto q = static_cast<Byte>(x > 0 ? 256 / x : 0);  // any q will do for a factor of 0
    return [q, factor = capped(x)](Byte v) {
        const auto t = static_cast<Byte>(v + q);
        return v > factor ? static_cast<Byte>(t * factor) : v;
    };
}

int worbane(const Arguments& args) {
    const int x = args.number(2);
    const int p = args.number(3, all_positions);
    InputStream file1(args[1]);
    OutputFile file3(output_picture, {&file1});

    file3.write(file1.take(prefix_size).bytes);
    if (x >= 0) {
        filter_to_the_end(file1, file3, p, stretch(x));
    } else {
        filter_to_the_end(file1, file3, p, clear_below(-std::int64_t{x}));
    }
    return file3.close();
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, worbane);
}
