// dorvish: splits channel values at a bound, and prints how often each value occurred.
#include "channel/selection.h"
#include "common/console.h"
#include "common/picture.h"
#include "common/tally.h"
#include "common/tool.h"

using namespace kit;

namespace {

// The usage line does name tarvish; the text is part of the interface.
constexpr Usage usage{2,
                      "   usage: tarvish file1 x \n\n"
                      "   splits pixels below x into file ll.bmp\n\n "
                      "  if x<0 --> x=-x, above than below\n\n"};

int dorvish(const Arguments& args) {
    const int c = args.number(2);
    const int p = args.number(3, all_positions);
    InputStream file1(args[1]);
    OutputFile file3(output_picture, {&file1});

    const Header header = copy_header(file1, file3);
    print_size_line(header);

    const Selection selection(p);
    Tally tally;
    walk(file1, header.pixel_bytes(), EndTest::per_byte, [&](Block block) {
        tally.add(block.bytes);
        if (c >= 0) {
            selection.apply(block.bytes, raise_above(c));
        } else {
            selection.apply(block.bytes, clear_below(-std::int64_t{c} + 1));  // -c itself too
        }
        file3.write(block.bytes);
    });
    const int status = file3.close();

    const Counts V = tally.counts();
    for (int i = 0; i < 256; ++i) print("%3i,%i,%i,%i\n", i, V[0][i], V[1][i], V[2][i]);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, dorvish);
}
