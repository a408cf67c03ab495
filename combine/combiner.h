// The body that the three picture combiners share.
#pragma once

#include "common/picture.h"
#include "common/tool.h"

namespace kit {

// Gives the value to write, of which the low 8 bits count, for byte a0 of the first input and a1
// of the second. Past the second input's end, a1 is the end value.
using CombiningStep = int(int a0, int a1);

template <CombiningStep step>
VECTORISED void combine_block(std::span<Byte> first, Block second) {
    std::size_t k = 0;
    for (; k < second.present; ++k) first[k] = static_cast<Byte>(step(first[k], second.bytes[k]));
    for (; k < first.size(); ++k) first[k] = static_cast<Byte>(step(first[k], end_value));
}

// Pairs the bytes of two inputs by position. The first gives the result its header and its length.
template <CombiningStep step>
int combine(const Arguments& args) {
    InputStream file1(args[1]);
    InputStream file2(args[2]);
    OutputFile file3(output_picture, {&file1, &file2});

    copy_header(file1, file3);
    read_header(file2);
    walk(file1, to_the_end, EndTest::per_byte, [&](Block block) {
        combine_block<step>(block.bytes, file2.take(block.bytes.size()));
        file3.write(block.bytes);
    });
    return file3.close();
}

}  // namespace kit
