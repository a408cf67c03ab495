/*
 * Checks the byte counts of talvern, hollomb and marrack against complete expected outcomes. For
 * the 256-line listings of talvern and marrack, table fills in the rows of zeros, so that a case
 * spells out just the lines that differ. Two further marrack tests pick single lines from the
 * output by index.
 */
#include "tests/support/harness.h"

namespace kit::test {
namespace {

// 256 lines: the given ones, and `zeros` after the value on all others.
std::string table(const std::string& zeros, const std::map<int, std::string>& lines) {
    std::string text;
    for (int v = 0; v < 256; ++v) {
        const std::string value = std::to_string(v);
        // A given line replaces the default one whole, so it must bring its own value column and
        // line break.
        text +=
            lines.contains(v) ? lines.at(v) : std::string(3 - value.size(), ' ') + value + zeros;
    }
    return text;
}

// The listings differ in the last column: 11 characters wide here, 10 and a trailing blank for
// marrack.
const std::string talvern_zeros = ",        0,        0,        0,          0\n";
const std::string marrack_zeros = ",        0,        0,        0,         0 \n";

TEST(Talvern, CountsEveryByteAfterTheHeaderByPosition) {
    // Bytes count by their place modulo 3 after the header, even those of a pixel cut short: 3002
    // bytes give 1001, 1001 and 1000.
    const std::pair<Bytes, std::map<int, std::string>> cases[] = {
        {"", {}},
        {header(1, 1), {}},
        {header(1, 1) + bytes({255}), {{255, "255,        1,        0,        0,          1\n"}}},
        {header(1, 1) + Bytes(3 * 1000 + 2, 7),
         {{7, "  7,     1001,     1001,     1000,       3002\n"}}},
    };
    for (const auto& [in, lines] : cases) {
        EXPECT_EQ(run("talvern in", in), (Outcome{0, table(talvern_zeros, lines), {}}));
    }
}

TEST(Hollomb, PrintsTheCellsThatWereHitInOrder) {
    // At interval 4 each byte drops to the multiple below it, so 3, 20, 1 and 2, 21, 0 share the
    // cell 0, 20, 0. The last two bytes are no whole pixel and do not count.
    const Bytes in = header(1, 1) + bytes({255, 0, 130, 3, 20, 1, 3, 4, 200, 2, 21, 0, 9, 9});
    const std::string by_four =
        "  0,  4,200,        1\n  0, 20,  0,        2\n252,  0,128,        1\n";
    const std::pair<std::string, std::string> cases[] = {
        {"4", by_four},
        {"abc", by_four},
        {"5", "  0,  0,200,        1\n  0, 20,  0,        2\n255,  0,130,        1\n"},
        {"0x10", "  0,  0,192,        1\n  0, 16,  0,        2\n240,  0,128,        1\n"},
        {"256", "  0,  0,  0,        4\n"},
        {"2147483647", "  0,  0,  0,        4\n"},
    };
    for (const auto& [interval, printed] : cases) {
        EXPECT_EQ(run("hollomb in " + interval, in), (Outcome{0, printed, {}})) << interval;
    }
    EXPECT_EQ(run("hollomb in 4", header(1, 1) + "ab"), (Outcome{0, "", {}}));
}

TEST(Hollomb, RefusesASmallIntervalBeforeOpeningAnything) {
    for (const std::string interval : {"3", "0", "-4"}) {
        EXPECT_EQ(run("hollomb absent " + interval, ""),
                  (Outcome{8, "interval should be at least 4\n", {}}));
    }
}

TEST(Marrack, TalliesAndSummarisesWhereTheMaskIsZero) {
    // Position 0 counts 10, 20, 20, 20; position 1 has a tie; position 2 counts nothing.
    const Bytes mask = bytes({0, 0, 1, 0, 0, 1, 0, 9, 1, 0, 255, 1});
    const Bytes data = bytes({10, 20, 5, 20, 10, 5, 20, 5, 5, 20, 5, 5});
    // The tie goes to the lower value, 10. Means are cut to whole numbers, 70 / 4 giving 17, and a
    // position that counted nothing shows 0.
    const Outcome expected{
        0,
        table(marrack_zeros, {{10, " 10,        1,        1,        0,         2 \n"},
                              {20, " 20,        3,        1,        0,         4 \n"}}) +
            "\n\n"
            "Max,        3,        1,        0 \n"
            "at ,       20,       10,        0 \n"
            "Sum,        4,        2,        0,         6 \n"
            "Ave,       70,       30,        0 \n"
            "Ave,       17,       15,        0 \n",
        {}};
    EXPECT_EQ(run("marrack in in2", mask, data), expected);
    // Counting ends with the shorter input, so surplus mask or surplus data changes nothing.
    EXPECT_EQ(run("marrack in in2", mask + Bytes(9, 0), data), expected);
    EXPECT_EQ(run("marrack in in2", mask, data + "longer"), expected);
    // The extra argument makes marrack pass over both headers. Otherwise the 54 zeros in the mask
    // would let the header bytes of the data be counted.
    EXPECT_EQ(run("marrack in in2 0", Bytes(54, 0) + mask, header(1, 1) + data), expected);
}

TEST(Marrack, MaskOfZerosGivesTheColumnsOfTalvern) {
    const Bytes picture = header(1, 1) + repeat("some pixel values", 100);
    const Words talvern = split(run("talvern in", picture).printed, '\n');
    const Words marrack = split(run("marrack /dev/zero in skip", picture).printed, '\n');
    for (int v = 0; v < 256; ++v) {
        // 34 characters cover the value, the three counts and the comma before the total, whose
        // width differs.
        EXPECT_EQ(marrack.at(v).substr(0, 34), talvern.at(v).substr(0, 34));
    }
}

TEST(Marrack, WeightedSumsAndMeansAreExactBeyond32Bits) {
    // The first sum passes 2^32, the second only 2^31.
    const Words lines =
        split(run("marrack /dev/zero in", repeat(bytes({255, 158, 1}), 17'000'000)).printed, '\n');
    // After the 256 table lines come two empty ones, then Max, at and Sum at 258 to 260. The first
    // sum is 255 * 17,000,000.
    EXPECT_EQ(lines.at(261), "Ave,4335000000,2686000000, 17000000 ");
    EXPECT_EQ(lines.at(262), "Ave,      255,      158,        1 ");
}

}  // namespace
}  // namespace kit::test
