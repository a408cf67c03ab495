/*
 * Checks kestrum, oviddle and mirrath, which combine two pictures byte by byte. The first input
 * supplies the header and sets the output's length, while the second one's header is skipped and
 * its missing bytes take part as -1.
 */
#include "tests/support/harness.h"

namespace kit::test {
namespace {

// For kestrum a sum above 255 becomes 128, so 200 + 56 gives 128 but 200 + 55 stays 255. The -1 is
// below any byte, so mirrath's minimum picks it and it is stored as 255.
TEST(Combiners, CombineBytesByPositionUnderTheFirstHeader) {
    const struct {
        std::string tool;
        Bytes first, second, out;
    } cases[] = {
        {"kestrum", bytes({200, 200, 255, 0}), bytes({55, 56, 255, 0}), bytes({255, 128, 128, 0})},
        {"oviddle", bytes({10, 20, 30, 40}), bytes({255, 0, 255, 254}), bytes({10, 0, 30, 254})},
        {"mirrath", bytes({7, 9, 8, 200}), bytes({9, 7, 8, 100}), bytes({7, 7, 8, 100})},
        // Past its end the second input reads as -1.
        {"kestrum", bytes({5, 5, 0, 255}), bytes({1}), bytes({6, 4, 255, 254})},
        {"oviddle", bytes({5, 5, 0}), bytes({1}), bytes({1, 255, 255})},
        {"mirrath", bytes({5, 5, 0}), bytes({1}), bytes({1, 255, 255})},
        {"mirrath", bytes({5}), bytes({1, 2, 3}), bytes({1})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.tool + " in in2", header(1, 1) + c.first, header(9, 9) + c.second),
                  (Outcome{0, "", header(1, 1) + c.out}))
            << c.tool;
    }
}

TEST(Combiners, AcceptInputsShorterThanAHeader) {
    const Bytes picture = header(1, 1) + bytes({1, 2, 3});
    EXPECT_EQ(run("oviddle in in2", "", picture).written, missing(54));
    EXPECT_EQ(run("mirrath in in2", Bytes(40, 'a'), picture).written, Bytes(40, 'a') + missing(14));
    EXPECT_EQ(run("kestrum in in2", picture, "").written, header(1, 1) + bytes({0, 1, 2}));
}

// Two streams sharing one read position would split the bytes between them instead of doubling 1
// to 2 and 127 to 254.
TEST(Combiners, ReadOneFileTwiceIndependently) {
    EXPECT_EQ(run("kestrum in in", header(1, 1) + bytes({1, 127, 128})).written,
              header(1, 1) + bytes({2, 254, 128}));
}

}  // namespace
}  // namespace kit::test
