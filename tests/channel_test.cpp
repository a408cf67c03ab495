/*
 * Checks five tools that rewrite picture bytes: fendrel, grisset, dorvish, worbane and lumrick.
 * Most tests are tables given to expect_results, which runs the tool once for each row and
 * compares its exit status and written bytes. The prefix comes out unchanged ahead of the pixels,
 * so a row states pixel data alone. Printed text is compared separately, in whole Outcome values
 * or through their printed part. Bytes from missing() are 255, the low byte of the -1 that stands
 * for a byte past the end.
 */
#include "tests/support/harness.h"

namespace kit::test {
namespace {

struct Case {
    // Appended to the command as text, so a row can also give surplus or non-numeric arguments.
    const char* numbers;
    Bytes in;
    Bytes out;
};

// Runs `tool` on `prefix` + in, and expects `prefix` + out.
void expect_results(const std::string& tool, const Bytes& prefix, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const Outcome outcome = run(tool + " in " + c.numbers, prefix + c.in);
        EXPECT_EQ(outcome.status, 0) << c.numbers;
        EXPECT_EQ(outcome.written, prefix + c.out) << c.numbers;
    }
}

// The sum decides: {0, 1} reads as 0 + 1 - 1 = 0 and is recoloured, while {1} reads as 1 - 1 - 1 =
// -1 and stays. Colours keep their low byte, so 256 gives 0 and 0x1FF gives 255; 010 is octal 8.
TEST(Fendrel, RecoloursPixelsThatSumToZero) {
    expect_results("fendrel", header(2, 1),
                   {
                       {"255 0 0", bytes({0, 0, 0, 0, 0, 1}), bytes({255, 0, 0, 0, 0, 1})},
                       {"256 -1 0x1FF", bytes({1, 0, 0, 0, 0, 0}), bytes({1, 0, 0, 0, 255, 255})},
                       {"abc 010 3 4 5", bytes({0, 0, 0, 9, 9, 9}), bytes({0, 8, 3, 9, 9, 9})},
                       // Data after the counted pixels is dropped; missing bytes count as -1.
                       {"7 8 9", bytes({1, 1, 1, 2, 2, 2, 0, 0, 0}), bytes({1, 1, 1, 2, 2, 2})},
                       {"7 8 9", bytes({0, 0, 0}), bytes({7, 8, 9, 255, 255, 255})},
                       {"7 8 9", bytes({0, 1}), bytes({7, 8, 9, 255, 255, 255})},
                       {"7 8 9", bytes({2}), bytes({7, 8, 9, 255, 255, 255})},
                       {"7 8 9", bytes({1}), bytes({1}) + missing(5)},
                       {"7 8 9", bytes({0, 0}), bytes({0, 0}) + missing(4)},
                   });
}

// A bitmap row of one pixel is padded to four bytes, but here bytes 4 to 6, padding included, form
// the second pixel. The last two bytes exceed the count and are dropped.
TEST(Fendrel, TakesRowPaddingAsPixelBytes) {
    expect_results("fendrel", header(1, 2),
                   {{"7 8 9", bytes({1, 2, 3, 0, 0, 0, 6, 0}), bytes({1, 2, 3, 7, 8, 9})}});
}

// Each size is low byte + 256 * high byte, with -1 for a missing byte. With none present that is
// -1 - 256 = -257; with 19 bytes the width has its low byte 128 and gives 128 - 256.
TEST(Fendrel, PrintsTheSizeOfShortAndEmptyPicturesAsRead) {
    const struct {
        std::size_t length;
        int x, y;
    } cases[] = {{0, -257, -257}, {19, 128 - 256, -257}, {20, 640, -257}, {23, 640, 224 - 256}};
    for (const auto& c : cases) {
        const Bytes in = header(640, 480).substr(0, c.length);
        EXPECT_EQ(run("fendrel in 1 2 3", in),
                  (Outcome{0, size_line(c.x, c.y), in + missing(54 - c.length)}));
    }
    // A width of zero leaves no pixels to write, however many rows are declared.
    EXPECT_EQ(run("fendrel in 1 2 3", header(0, 65535) + "abc"),
              (Outcome{0, "x=0 y=65535 \n", header(0, 65535)}));
}

// A pixel turns white when 2 * green - blue - red exceeds the first number: {10, 21, 30} gives 42
// - 40 = 2 and passes 0, {10, 20, 30} gives 0 and does not. The excess lies between -510 and 510,
// hence the bounds tried around both ends.
TEST(Grisset, WhitensPixelsWithAGreenExcess) {
    const Bytes white = missing(3), green = bytes({0, 255, 0}), grey = bytes({100, 100, 100});
    const Bytes magenta = bytes({255, 0, 255});
    expect_results("grisset", header(2, 1),
                   {
                       {"0", green + grey, white + grey},
                       {"0 7 9", bytes({10, 20, 30, 10, 21, 30}), bytes({10, 20, 30}) + white},
                       {"-1", grey + magenta, white + magenta},
                       {"509", green + bytes({1, 255, 0}), white + bytes({1, 255, 0})},
                       {"510", green + grey, green + grey},
                       {"65536", green + grey, green + grey},
                       {"-510", magenta + grey, magenta + white},
                       {"-2147483648", magenta + grey, white + white},
                       {"0", green + bytes({1}), white},  // the partial pixel is dropped
                   });
}

// Parameters left out are printed as 0.
TEST(Grisset, PrintsItsParameters) {
    EXPECT_EQ(run("grisset in 5", header(2, 1)).printed, "x=2 y=1 f0=5 f1=0 f2=0\n");
    EXPECT_EQ(run("grisset in 5 7", header(2, 1)).printed, "x=2 y=1 f0=5 f1=7 f2=0\n");
    EXPECT_EQ(run("grisset in 5 7 -9", "").printed, "x=-257 y=-257 f0=5 f1=7 f2=-9\n");
}

// A bound x >= 0 turns bytes above x into 255; a negative one turns bytes up to and including its
// magnitude into 0, so -10 clears the 10. The second number selects one position, and 4 or -1
// selects none. A second argument that is no number leaves all three selected.
TEST(Dorvish, SplitsSelectedBytesAtTheBound) {
    const Bytes in = bytes({10, 11, 0, 1, 255, 200});
    expect_results("dorvish", header(2, 1),
                   {
                       {"10", in, bytes({10, 255, 0, 1, 255, 255})},
                       {"0", in, bytes({255, 255, 0, 255, 255, 255})},
                       {"abc abc", in, bytes({255, 255, 0, 255, 255, 255})},
                       {"-10", in, bytes({0, 11, 0, 0, 255, 200})},
                       {"-255", in, Bytes(6, 0)},
                       {"-2147483648", in, Bytes(6, 0)},
                       {"256", in, in},
                       {"0 1", in, bytes({10, 255, 0, 1, 255, 200})},
                       {"0 4", in, in},
                       {"0 -1", in + "more", in},
                   });
}

// Bound 0 writes each of the seven bytes as 255, yet the table must show 7 and 100. The lone
// seventh byte still counts for position 0, giving 100 its 1 there.
TEST(Dorvish, TalliesTheValuesAsReadAsFarAsTheInputGoes) {
    std::string table;
    for (int v = 0; v < 256; ++v) {
        const char* counts = v == 7 ? ",2,0,1\n" : v == 100 ? ",1,2,1\n" : ",0,0,0\n";
        table += std::string(v < 10 ? "  " : v < 100 ? " " : "") + std::to_string(v) + counts;
    }
    EXPECT_EQ(run("dorvish in 0", header(2, 2) + bytes({7, 100, 7, 7, 100, 100, 100})),
              (Outcome{0, "x=2 y=2 \n" + table, header(2, 2) + missing(7)}));
}

// The stretched values agree with v * x - 256 % x, modulo 256: 11 at 10 gives 110 - 6 = 104, and
// 100 at 3 gives 300 - 1 - 256 = 43. Bytes not above x stay. A negative x clears bytes strictly
// below its magnitude. Position 7 acts on all three channels, -1 on none.
TEST(Worbane, StretchesOrClearsAfterThePrefix) {
    const Bytes in = bytes({100, 9, 255});
    expect_results("worbane", Bytes(6654, 5),
                   {
                       {"2", bytes({100, 200, 128, 3, 2, 0}), bytes({200, 144, 0, 6, 2, 0})},
                       {"3", bytes({100, 3, 0}), bytes({43, 3, 0})},
                       {"10", bytes({11, 10, 0}), bytes({104, 10, 0})},
                       {"100", bytes({127, 254, 255}), bytes({100, 0, 100})},
                       {"1", in, in},
                       {"255", in, in},
                       {"258", in, in},
                       {"0", bytes({0, 1, 255}), bytes({0, 0, 0})},
                       {"-10", bytes({9, 10, 11}), bytes({0, 10, 11})},
                       {"-256", in, bytes({0, 0, 0})},
                       {"-2147483648", in, bytes({0, 0, 0})},
                       {"-256 2", in, bytes({100, 9, 0})},
                       {"-256 7", in, bytes({0, 0, 0})},
                       {"-256 -1", in + in + "a", in + in},
                   });
}

TEST(Worbane, FillsUpAShortPrefix) {
    EXPECT_EQ(run("worbane in 2", Bytes(100, 50)),
              (Outcome{0, "", Bytes(100, 50) + missing(6554)}));
}

// Unlike in dorvish, a negative bound spares the byte equal to its magnitude, so -255 leaves 255
// standing. The header declares one pixel, but both are processed.
TEST(Lumrick, ForcesBytesBeyondTheBound) {
    const Bytes in = bytes({99, 100, 101, 0, 1, 255});
    expect_results("lumrick", header(1, 1),
                   {
                       {"100", in, bytes({99, 100, 255, 0, 1, 255})},
                       {"0", in, bytes({255, 255, 255, 0, 255, 255})},
                       {"254", in, in},
                       {"-100", in, bytes({0, 100, 101, 0, 0, 255})},
                       {"-1", in, in},
                       {"-255", in, bytes({0, 0, 0, 0, 0, 255})},
                       {"-256", in, Bytes(6, 0)},
                       {"-2147483648", in, Bytes(6, 0)},
                       {"0 0", in, bytes({255, 100, 101, 0, 1, 255})},
                       {"-256 9", in, Bytes(6, 0)},
                       {"0 -2", in + "a", in},
                   });
    EXPECT_EQ(run("lumrick in 0", ""), (Outcome{0, "", missing(54)}));
}

}  // namespace
}  // namespace kit::test
