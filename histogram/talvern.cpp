// talvern: prints how often each byte value occurs at each channel position of a picture.
#include "common/console.h"
#include "common/picture.h"
#include "common/tally.h"
#include "common/tool.h"

using namespace kit;

namespace {

constexpr Usage usage{1, "usage:talvern file \n\n"};

int talvern(const Arguments& args) {
    InputStream file1(args[1], "file-error");

    read_header(file1);
    Tally tally;
    walk(file1, to_the_end, EndTest::per_byte, [&](Block block) { tally.add(block.bytes); });

    const Counts Q = tally.counts();
    for (int i = 0; i < 256; ++i) {
        print("%3i,%9i,%9i,%9i,%11i\n", i, Q[0][i], Q[1][i], Q[2][i], Q[0][i] + Q[1][i] + Q[2][i]);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, talvern);
}
