// mirrath: merges two pictures by keeping the smaller of each pair of bytes.
#include "combine/combiner.h"

using namespace kit;

namespace {

constexpr Usage usage{2,
                      "   usage: mirrath file1 file2 \n\n"
                      "   merges 24-bit bmp files file1 and file2 of same size\n\n "
                      "   output in file ll.bmp \n\n"};

int smaller(int a0, int a1) {
    return a1 < a0 ? a1 : a0;
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, combine<smaller>);
}
