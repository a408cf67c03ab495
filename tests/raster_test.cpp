/*
 * Runs tarvish, pindrel and zobbin on small pictures and compares the files they write, and often
 * the status and printed text, byte for byte. Input and expected output are mostly drawn with
 * picture, so a case reads as before and after; input cut short is put together from raw bytes.
 * Further pindrel tests replace the plain file by a pipe, a terminal, a descriptor or a device,
 * because the tool reads its input twice. Where that is refused, the earlier ll.bmp must survive.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/support/harness.h"

namespace kit::test {
namespace {

// A picture drawn as rows of letters, each of which stands for a colour.
Bytes picture(const std::string& drawing) {
    static const std::map<char, Bytes> palette{
        {'.', bytes({0, 0, 0})},     {'W', bytes({255, 255, 255})}, {'r', bytes({0, 0, 1})},
        {'Y', bytes({0, 255, 255})}, {'L', bytes({200, 7, 8})},     {'g', bytes({0, 9, 0})},
    };
    // The first row sets the width, so all rows must be equally long. Colours are in file order,
    // blue first, and an unknown letter throws.
    const Words rows = split(drawing);
    Bytes result = header(rows[0].size(), rows.size());
    for (const char letter : drawing) {
        if (letter != ' ') result += palette.at(letter);
    }
    return result;
}

TEST(Tarvish, CoversPixelsWhoseBlueStandsOut) {
    const std::string spot = "..... ..g.. .rWY. ..... .....";
    // A pixel is covered when twice its blue, less the blue at the distance on either side,
    // exceeds the last number. The W in spot has 510 - 0 - 0, so it is covered at 509 and kept at
    // 510. In .rLLL.. the middle L has 400 - 0 - 200 once its left neighbour is covered; against
    // the original neighbours it would have 0 and stay.
    const struct {
        std::string ph_pv_t, in, out;
    } cases[] = {
        {"1 1 0", spot, "..... ..g.. .rrY. ..... ....."},  // the horizontal test comes first
        {"1 1 509", spot, "..... ..g.. .rrY. ..... ....."},
        {"1 1 510", spot, spot},
        {"1 1 2147483647", spot, spot},
        {"1 0 0", spot, "..... ..g.. .rgY. ..... ....."},
        {"0 0 -600", spot, spot},
        {"2 1 0", spot, spot},            // no rows between the margins
        {"0 1 0", ".rLLL..", ".rrrr.."},  // copies chain
        {"1 0 0", ". g L L L . .", ". g g g g . ."},
        {"0 1 0", "..Y..", "..Y.."},  // only blue is tested
        {"0 2 -511", "..Wr....YYYY", "..WrWrWrYYYY"},
        {"0 2 -2147483648", "..Wr....YYYY", "..WrWrWrYYYY"},
        // A negative distance copies from the other side.
        {"1 -1 0", spot, "..... ..g.. .rYY. ..... ....."},
        {"-1 0 0", ". g W r .", ". g r r ."},
        {"-2147483648 -2147483648 0", spot, spot},
        {"0 1073741824 0", spot, spot},
        {"0 1 0", repeat(".W", 3000), ".W" + std::string(5996, '.') + ".W"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run("tarvish in " + c.ph_pv_t + " 0", picture(c.in)).written, picture(c.out))
            << c.ph_pv_t;
    }
}

TEST(Tarvish, PrintsItsParametersAndHoldsMissingBytesAsWhite) {
    // Both size bytes of an empty file read as -1, giving -1 - 256 = -257. A header is written all
    // the same.
    EXPECT_EQ(run("tarvish in 0x10 2 -3 4", ""),
              (Outcome{0, "t=-3 ph=16 pv=2 x=-257 y=-257 \n", missing(54)}));
    // 60 bytes hold two pixels, and the other three read as white. The first of those has 510 - 0
    // - 255 = 255, above 0, and takes the r.
    EXPECT_EQ(run("tarvish in 0 1 0 0", picture(".r...").substr(0, 60)).written, picture(".rrWW"));
}

TEST(Pindrel, WhitensInnerBlackPixels) {
    const std::string wide(6000, '.');
    // White at a corner does not matter, but an r directly above does: it keeps column 1 black,
    // while column 2, diagonal to it, turns white. Pictures under three rows or columns have no
    // inner pixels.
    const std::pair<std::string, std::string> cases[] = {
        {".... .... ....", ".... .WW. ...."},
        {"W..W .... W..W", "W..W .WW. W..W"},
        {".r.. .... ....", ".r.. ..W. ...."},
        {"..... ..... .....", "..... .WWW. ....."},
        {"..... .....", "..... ....."},
        {".. .. .. ..", ".. .. .. .."},
        {". . .", ". . ."},
        {wide + " " + wide + " " + wide, wide + " ." + std::string(5998, 'W') + ". " + wide},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(run("pindrel in", picture(in)).written, picture(out)) << in.substr(0, 20);
    }
}

TEST(Pindrel, CountsAPixelCutShortAsBlackWhenItSumsToZero) {
    // The pixel below the centre is 1, 0 and a missing byte. That byte counts as -1 in the sum, 1
    // + 0 - 1 = 0, so the pixel passes for black and the centre turns white; in the output it is
    // written as a missing byte.
    EXPECT_EQ(run("pindrel in", header(3, 3) + Bytes(21, 0) + bytes({1, 0})),
              (Outcome{0, "x=3 y=3 \n",
                       header(3, 3) + Bytes(12, 0) + missing(3) + Bytes(6, 0) + bytes({1, 0}) +
                           missing(4)}));
    EXPECT_EQ(run("pindrel in", ""), (Outcome{0, "x=-257 y=-257 \n", missing(54)}));
}

TEST(Pindrel, RefusesANamedPipeWithoutWaitingForASecondWriter) {
    const Scratch dir({{"ll.bmp", "earlier"}});
    ASSERT_EQ(::mkfifo(dir.path("in").c_str(), 0600), 0);
    // Opening a pipe for writing waits for a reader, hence the thread. It is declared after dir,
    // so it is joined before the directory goes.
    const std::jthread writer([&] { std::ofstream(dir.path("in")) << picture("."); });
    EXPECT_EQ(dir.run({"pindrel", "in"}),
              (Outcome{1, "x=1 y=1 \nfile in  not found\n", "earlier"}));
}

TEST(Pindrel, RefusesATerminal) {
    const int keyboard = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_EQ(::unlockpt(keyboard), 0);
    const std::string path = ::ptsname(keyboard);
    // On an empty line this ends the input, so the tool reads no bytes and prints the same size as
    // for an empty file.
    ASSERT_EQ(::write(keyboard, "\4", 1), 1);  // Ctrl-D
    EXPECT_EQ(Scratch({{"ll.bmp", "earlier"}}).run({"pindrel", path}),
              (Outcome{1, "x=-257 y=-257 \nfile " + path + "  not found\n", "earlier"}));
    ::close(keyboard);
}

TEST(Pindrel, ReadsARedirectedFileOrAPlainDeviceTwice) {
    const Scratch dir({{"in", picture("... ... ...")}});
    // Opened without O_CLOEXEC, so that the tool inherits the descriptor under the same number.
    const int redirected = ::open(dir.path("in").c_str(), O_RDONLY);
    EXPECT_EQ(dir.run({"pindrel", "/dev/fd/" + std::to_string(redirected)}),
              (Outcome{0, size_line(3, 3), picture("... .W. ...")}));
    ::close(redirected);
    EXPECT_EQ(dir.run({"pindrel", "/dev/zero"}), (Outcome{0, size_line(0, 0), Bytes(54, 0)}));
}

TEST(Zobbin, WritesDoubledPixelsWithoutAHeader) {
    const Bytes a = bytes({1, 2, 3}), b = bytes({4, 5, 6});
    // Surplus pixels are ignored and absent ones filled in: 2 x 2 with one pixel gives a, a and 6
    // missing bytes, twice, then 2 * 12 = 24 for the second row.
    const std::pair<Bytes, Bytes> cases[] = {
        {header(1, 1) + a + b, repeat(a, 4)},
        {header(2, 1) + a + b, repeat(a + a + b + b, 2)},
        {header(1, 2) + a + b, repeat(a, 4) + repeat(b, 4)},
        {header(2, 2) + a, repeat(a + a + missing(6), 2) + missing(24)},
        {header(6000, 1) + repeat(a + b, 3000), repeat(a + a + b + b, 6000)},
        {header(0, 2) + a, ""},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(run("zobbin in", in), (Outcome{0, "", out}));
}

}  // namespace
}  // namespace kit::test
