// kestrum: adds two pictures byte by byte; a sum that does not fit becomes 128.
#include "combine/combiner.h"

using namespace kit;

namespace {

constexpr Usage usage{2,
                      "   usage: kestrum file1 file2 \n\n"
                      "   adds pixels of 24-bit bmp files file1 and file1 \n\n "
                      "   output in file ll.bmp \n\n"};

int add(int a0, int a1) {
    const auto sum = static_cast<std::int16_t>(a0 + a1);  // narrow, for the vector code
    return sum > 255 ? 128 : sum;
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, combine<add>);
}
