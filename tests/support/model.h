// A second, deliberately naive version of every tool: one byte at a time, in memory, with nothing
// done for speed. The property tests and the fuzzers hold the real tools to its results.
#pragma once

#include <cstdint>

#include "tests/support/tools.h"

namespace kit::test {

// What `command`, which has enough arguments, does when its inputs hold `first` and `second`.
Outcome model(const Words& command, const Bytes& first, const Bytes& second = {});

// The pixels that the header of `input` makes `tool` go through, whatever follows it.
std::int64_t stated_pixels(std::string_view tool, const Bytes& input);

}  // namespace kit::test
