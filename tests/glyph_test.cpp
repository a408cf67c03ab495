/*
 * Runs kelvane and pakkom and compares their printed text or written file with literal results, or
 * with the model where the text would be too long to spell out. Pictures are built by chaining
 * draw calls on a Page, which converts to the bytes of a PBM file. The kelvane helper runs the
 * tool on them, checks that it succeeds without writing a file, and hands back the printed text.
 */
#include "glyph/components.h"
#include "tests/support/harness.h"
#include "tests/support/model.h"

namespace kit::test {
namespace {

// A PBM picture to draw on.
class Page {
public:
    // Rows take whole bytes: a width of 10 needs (10 + 7) / 8 = 2, so columns 10 to 15 exist in
    // the file and can be drawn on.
    Page(int width, int height) : bytes_per_row_((width + 7) / 8) {
        // Adding 10000 and dropping the first character pads 640 to 0640. This holds from 0 to
        // 9999 and keeps the header at 13 bytes.
        const auto digits = [](int n) { return std::to_string(10000 + n).substr(1); };
        file_ = "P4\n" + digits(width) + " " + digits(height) + "\n";
        file_.append(bytes_per_row_ * height, 0);
    }

    // `shape` holds rows of x and . with blanks between them.
    Page& draw(int column, int row, const std::string& shape) {
        for (const std::string& line : split(shape)) {
            for (std::size_t k = 0; k < line.size(); ++k) {
                const auto at = column + k;
                // The leftmost pixel is the top bit, so column 10 sets 0x80 >> 2 in the second
                // byte of its row. A dot leaves earlier ink alone, and at() throws beyond the end
                // of the file.
                if (line[k] == 'x') file_.at(13 + row * bytes_per_row_ + at / 8) |= 0x80 >> at % 8;
            }
            ++row;
        }
        return *this;
    }

    operator Bytes() const { return file_; }

private:
    std::size_t bytes_per_row_;
    Bytes file_;
};

std::string kelvane(const std::string& numbers, const Bytes& file) {
    const Outcome outcome = run("kelvane in " + numbers, file);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.written, std::nullopt);
    return outcome.printed;
}

TEST(MWC, StartsWithTheKnownValues) {
    MWC generator;
    for (const std::uint32_t value : {538076453u, 24733909u, 1259507428u, 2652469406u}) {
        EXPECT_EQ(generator.next(), value);
    }
}

TEST(Kelvane, ChecksumsShapes) {
    // The columns are pixel count, width, height and checksum. A pixel below the first one adds
    // nothing to the checksum here: x over x gives 0 like a single x, and xx over x. gives the
    // same as xx.
    const std::pair<const char*, const char*> cases[] = {
        {"x", "   1,   1,   1,       0\n"},        {"xx", "   2,   2,   1,24733909\n"},
        {"x x", "   2,   1,   2,       0\n"},      {"xxx", "   3,   3,   1,-1751218531\n"},
        {"xx xx", "   4,   2,   2,-1617763981\n"}, {"x. xx", "   3,   2,   2,1259507428\n"},
        {"xx x.", "   3,   2,   2,24733909\n"},
    };
    for (const auto& [shape, line] : cases) {
        EXPECT_EQ(kelvane("6", Page(16, 4).draw(7, 2, shape)), line) << shape;
    }
}

TEST(Kelvane, PrintsEachModeExactly) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "x=8 y=4 \n"},
        {"abc", "x=8 y=4 \n"},
        {"-1", ""},
        {"1", "00000000\n00000000\n00000100\n00000110\n"},
        {"2", "i=5 j=2 minx=5 maxx=6 miny=2 maxy=3 n=2\n"},
        {"3", "x. xx  n=3 p=3\n"},
        {"4", "x.\nxx\n 3\n\n"},
        {"5", "   3,   2,   2,1259507428,x. xx  n=3 i=5 j=2 p=3\n"},
        {"6", "   3,   2,   2,1259507428\n"},
        {"7", "5,2,2,x.xx\n3:1 ,  sum=1\n\nmaxi=1,maxj=1\n"},
        {"8", "x.xx\n"},
        {"9", "x.xx\n"},
        {"10", ""},
    };
    for (const auto& [mode, printed] : cases) {
        EXPECT_EQ(kelvane(mode, Page(8, 4).draw(5, 2, "x. xx")), printed) << mode;
    }
}

TEST(Kelvane, ModesAboveNineSelectBySize) {
    const auto bar = [](int length) { return std::string(length, 'x'); };
    const Bytes page =
        Page(24, 8).draw(1, 1, bar(10)).draw(1, 3, bar(11)).draw(1, 5, bar(21)).draw(1, 7, bar(22));
    // A number matches the length one above it: 10 selects the bar of 11, and 10 20 selects 11 and
    // 21 but not 22. Without a readable second number the first stands alone.
    EXPECT_EQ(kelvane("10", page), bar(11) + "  11\n\n");
    EXPECT_EQ(kelvane("10 abc", page), bar(11) + "  11\n\n");
    EXPECT_EQ(kelvane("10 20", page), bar(11) + "  11\n\n" + bar(21) + "  21\n\n");
    EXPECT_EQ(kelvane("20 10", page), "");
}

TEST(Kelvane, ModeNineLeavesOutRepeatedChecksums) {
    // The second row puts a pixel under the x at column 6 and under the xx at column 8. Those
    // pieces have the checksums 0 and 24733909, already seen for x and xx, so they are dropped
    // although their shapes differ.
    EXPECT_EQ(kelvane("9", Page(16, 3).draw(1, 1, "x.xx.x.xx.xxx .....x.x")), "x\nxx\nxxx\n");
}

TEST(Kelvane, ReadsTheHeaderByPosition) {
    EXPECT_EQ(kelvane("0", "P4\n0640 0480\n"), "x=640 y=480 \n");
    EXPECT_EQ(kelvane("0", "P4 0640\n0480 "), "x=640 y=480 \n");
    // Digits are taken from fixed places, whatever stands there: 640 and a blank give 6000 + 400 +
    // 0 + (32 - 48) = 6384.
    EXPECT_EQ(kelvane("0", "P4\n640 480\n00"), "x=6384 y=7620 \n");
    // A missing byte counts as -1, so each digit is -49 and the size -49 * 1111 = -54439. The
    // width is then rounded up to a multiple of 8.
    EXPECT_EQ(kelvane("0", ""), "x=-54432 y=-54439 \n");
    EXPECT_EQ(kelvane("1", "P4\n0000 0002\n"), "\n\n");
    EXPECT_EQ(kelvane("1", "P4\n0010 0002\n\x81"), "1000000100000000\n0000000000000000\n");
}

TEST(Kelvane, FindsInkInPaddingBitsButNotInTheFrame) {
    const Bytes page = Page(10, 3).draw(0, 0, "xxxxxxxxxxxxxxxx x x");
    EXPECT_EQ(kelvane("7", page), " sum=0\n\nmaxi=0,maxj=0\n");
    // Two pixels that touch at a corner, the second in the last column and row.
    EXPECT_EQ(kelvane("7", Page(10, 3).draw(14, 1, "x. .x")),
              "14,1,1,x\n15,2,1,x\n1:2 ,  sum=2\n\nmaxi=0,maxj=0\n");
}

TEST(Kelvane, AbandonsComponentsBeyondTheCutOff) {
    const auto bar = [](int length) { return Page(9000, 2).draw(1, 1, std::string(length, 'x')); };
    // A bar of 8889 is the longest reported whole. One of 8890 is tallied as 8888, without a line
    // of its own or a share in the maxima, so a bar of 8893 leaves 3 pixels over.
    EXPECT_EQ(kelvane("7", bar(8889)),
              "1,1,8889," + std::string(8889, 'x') + "\n8889:1 ,  sum=1\n\nmaxi=8888,maxj=0\n");
    EXPECT_EQ(kelvane("7", bar(8890)), "8888:1 ,  sum=1\n\nmaxi=0,maxj=0\n");
    // The rest is a component of its own, and the abandoned piece has used up a label.
    EXPECT_EQ(kelvane("3", bar(8893)), "xxx  n=3 p=4\n");

    const Bytes solid = "P4\n0304 0200\n" + missing(38 * 200);
    EXPECT_EQ(kelvane("5", solid), model({"kelvane", "in", "5"}, solid).printed);
}

TEST(Kelvane, RepeatedLabelDoesNotShowAnEarlierComponent) {
    // The first seed is a bar that reaches down into the box of the 254th, a cup.
    Page page(520, 7);
    // The bar fills column 3 of rows 1 to 4 and the hollow of the cup spans columns 2 to 4 of rows
    // 3 to 5, so their boxes overlap but no pixels touch.
    page.draw(3, 1, "x x x x").draw(8, 1, repeat("x.", 252)).draw(1, 3, "x...x x...x x...x xxxxx");
    const Words lines = split(kelvane("5", page), '\n');
    ASSERT_EQ(lines.size(), 254u);
    EXPECT_TRUE(lines[252].ends_with("p=255"));
    // Labels begin at 3, so after 255 the cup has the label of the bar again. A lone cup at the
    // same place also has 3, so the lines must agree; remains of the bar would show as ink.
    EXPECT_EQ(lines[253] + "\n", kelvane("5", Page(8, 7).draw(1, 3, "x...x x...x x...x xxxxx")));
}

TEST(Kelvane, HandlesTheLargestPageAndAMillionComponents) {
    Page page(9999, 9999);
    const std::string dots = repeat("x.", 5000);
    // 200 odd rows of 5000 dots make the million. Their last dot is in column 9999, a padding bit.
    for (int row = 1; row < 400; row += 2) page.draw(1, row, dots);
    page.draw(9998, 9997, "x. xx");
    EXPECT_EQ(kelvane("0", page), "x=10000 y=9999 \n");
    EXPECT_EQ(kelvane("9", page), "x\nx.xx\n");
    EXPECT_TRUE(kelvane("7", page).ends_with("1:1000000 , 3:1 ,  sum=1000001\n\nmaxi=1,maxj=1\n"));
}

TEST(Pakkom, PacksMarksAndFillsTheFinalByteWithOnes) {
    // Characters up to 32 are skipped, x packs as 1 and the rest as 0, high bit first: x.xx gives
    // 1011 and four filling ones, 0xBF. A full byte is still followed by another, so eight dots
    // give two bytes.
    const std::pair<std::string, Bytes> cases[] = {
        {"", bytes({0xFF})},
        {bytes({' ', '\t', '\n', 0, 26}), bytes({0xFF})},
        {"x", bytes({0xFF})},
        {".", bytes({0x7F})},
        {"X", bytes({0x7F})},
        {"!", bytes({0x7F})},
        {"\xF8", bytes({0x7F})},
        {"x .", bytes({0xBF})},
        {"x.xx\r\n", bytes({0xBF})},
        {"x.xx\r\nx.xx\r\n", bytes({0xBB, 0xFF})},
        {"........", bytes({0x00, 0xFF})},
        {std::string(17, 'x'), bytes({0xFF, 0xFF, 0xFF})},
        {"5,2,2,x.xx\n", bytes({0x02, 0xFF})},
    };
    for (const auto& [text, packed] : cases) {
        EXPECT_EQ(run("pakkom in", text), (Outcome{0, "", packed})) << text;
    }
}

}  // namespace
}  // namespace kit::test
