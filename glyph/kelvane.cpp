// kelvane: prints the connected components of a 1-bit PBM picture in the form a print mode chooses.
#include <string_view>
#include <unordered_set>

#include "common/console.h"
#include "common/tool.h"
#include "glyph/components.h"
#include "glyph/pbm.h"

using namespace kit;

namespace {

// The text names ll.bmp, but kelvane writes no file.
constexpr Usage usage{
    1,
    "   usage: kelvane file1 (printmode) \n\n"
    "   separates connected components from 1-bit .pbm file1, output in ll.bmp \n\n "};

// Goes down to y(), not rows_read(), so rows that the input lacks print as zeros.
void print_picture(const Bitmap& bitmap) {
    OutputStream& out = console();
    for (int row = 0; row < bitmap.y(); ++row) {
        for (int column = 0; column < bitmap.x(); ++column) {
            out.put(bitmap.ink(column, row) ? '1' : '0');
        }
        out.put('\n');
    }
}

// The rows of the bounding box, each followed by `separator`.
void print_box(const Component& c, std::string_view separator) {
    OutputStream& out = console();
    // The cells are sorted by row and then by column, the order of these loops, so one iterator
    // that moves on at each match is enough. Ink of another component inside the box prints as a
    // dot.
    auto next = c.cells.begin();
    for (int row = c.miny; row <= c.maxy; ++row) {
        for (int column = c.minx; column <= c.maxx; ++column) {
            const bool own = next != c.cells.end() && next->row == row && next->column == column;
            out.put(own ? 'x' : '.');
            if (own) ++next;
        }
        out.write(separator);
    }
}

// With no separator the rows run together: a box with the rows x.. and xxx prints as x..xxx. Mode
// 7 puts the width in front, which tells where each row ends.
void print_text_art(const Component& c) {
    print_box(c, "");
    print("\n");
}

void print_component(const Component& c, int printmode, int p2,
                     std::unordered_set<std::int32_t>& earlier_checksums) {
    const auto [i, j] = c.cells.front();
    // One less than the pixel count: 5 cells give n = 4. Mode 2 prints n itself and the size range
    // compares it, while the other modes that show a size print n + 1.
    const int n = static_cast<int>(c.cells.size()) - 1;
    switch (printmode) {
        case 2:
            print("i=%i j=%i minx=%i maxx=%i miny=%i maxy=%i n=%i\n", i, j, c.minx, c.maxx, c.miny,
                  c.maxy, n);
            break;
        case 3:
            print_box(c, " ");
            print(" n=%i p=%i\n", n + 1, c.p);
            break;
        case 4:
            print_box(c, "\n");
            print(" %i\n\n", n + 1);
            break;
        case 5:
            print("%4i,%4i,%4i,%8i,", n + 1, c.width(), c.height(), c.checksum());
            print_box(c, " ");
            print(" n=%i i=%i j=%i p=%i\n", n + 1, i, j, c.p);
            break;
        case 6:
            print("%4i,%4i,%4i,%8i\n", n + 1, c.width(), c.height(), c.checksum());
            break;
        case 7:
            print("%i,%i,%i,", i, j, c.width());
            print_text_art(c);
            break;
        case 8:
            print_text_art(c);
            break;
        case 9: {
            // The insertion fails when the checksum is already in the set, so shapes with equal
            // checksums print once. All shapes one column wide share the checksum 0 and count as
            // one.
            const bool q = !earlier_checksums.insert(c.checksum()).second;
            if (!q) print_text_art(c);
            break;
        }
        default:  // from 10 on, the print mode is the lower end of a range of sizes
            // Print mode 10 with p2 = 20 takes n from 10 to 20, which is 11 to 21 pixels.
            if (printmode <= n && n <= p2) {
                print_box(c, " ");
                print(" %i\n\n", n + 1);
            }
    }
}

void print_summary(const Summary& summary) {
    std::uint32_t total = 0;
    for (std::size_t s = 0; s < summary.Z.size(); ++s) {
        total += summary.Z[s];
        if (summary.Z[s] != 0) print("%i:%i , ", s, summary.Z[s]);
    }
    print(" sum=%i\n", total);
    print("\nmaxi=%i,maxj=%i\n", summary.maxi, summary.maxj);
}

int kelvane(const Arguments& args) {
    const int printmode = args.number(2);
    // Without a third argument the range shrinks to the single value printmode.
    const int p2 = args.number(3, printmode);
    InputStream file1(args[1]);
    Bitmap bitmap(file1);

    if (printmode == 0) print("x=%i y=%i \n", bitmap.x(), bitmap.y());
    if (printmode == 1) print_picture(bitmap);
    if (printmode < 2) return 0;  // nothing of the components would show

    std::unordered_set<std::int32_t> earlier_checksums;
    // The cells lie in a queue that the next fill reuses, so a component has to be printed here
    // and cannot be kept.
    const Summary summary = separate_components(bitmap, [&](const Component& component) {
        print_component(component, printmode, p2, earlier_checksums);
    });
    if (printmode == 7) print_summary(summary);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return run_tool(argc, argv, usage, kelvane);
}
