// oviddle: lays the second picture over the first wherever its byte is below 255.
#include "combine/combiner.h"

using namespace kit;

namespace {

constexpr Usage usage{2,
                      "   usage: oviddle file1 file2 \n\n"
                      "   puts 24-bit bmp file file2 over file1, wherever 2 is <255\n\n "
                      "   output in file ll.bmp \n\n"};

int overlay(int a0, int a1) {
    return a1 < 255 ? a1 : a0;
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, combine<overlay>);
}
