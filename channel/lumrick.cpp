// lumrick: forces the channel values beyond a bound to 255 or 0.
#include "channel/selection.h"
#include "common/picture.h"
#include "common/tool.h"

using namespace kit;

namespace {

constexpr Usage usage{2,
                      "   usage: lumrick file1 x [p] \n\n"
                      "   pixels >(<) x in {0..255} at position p in {0,1,2} in 24bit bmp-file "
                      "file1 are set to 255(0)\n\n "
                      "   output in file ll.bmp   x<0-->x=-x, ()gilt \n\n"};

int lumrick(const Arguments& args) {
    const int x = args.number(2);
    const int p = args.number(3, all_positions);
    InputStream file1(args[1]);
    OutputFile file3(output_picture, {&file1});

    // The header's sizes go unused: the filter runs to the input's end, starting at the byte after
    // this copy.
    copy_header(file1, file3);
    if (x >= 0) {
        // With x = 100, a selected 101 becomes 255 and 100 stays; x = 0 raises every nonzero
        // value.
        filter_to_the_end(file1, file3, p, raise_above(x));
    } else {
        // With x = -100, 99 becomes 0 and 100 stays. Widening before the negation keeps -2^31 from
        // overflowing.
        filter_to_the_end(file1, file3, p, clear_below(-std::int64_t{x}));
    }
    return file3.close();
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, lumrick);
}
