/*
 * Computes in memory what each tool should print, write and return, for comparison with a real
 * run. model() looks up the tool's name and calls the matching method of Run, which takes bytes
 * from one or two Readers and builds up an Outcome. Some methods go through as many pixels as the
 * header states, others go on until the input ends, and this decides what a short or overlong
 * input gives. Methods that write a file call start_output() before the first put(). The labelling
 * of connected pixels has its own struct, which prints through the Run it refers to.
 */
#include "tests/support/model.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "common/tool.h"

namespace kit::test {
namespace {

using Wide = std::int64_t;
using Triple = std::array<int, 3>;
using Table = std::array<std::array<Wide, 256>, 3>;

struct Reader {
    const Bytes& bytes;
    std::size_t next = 0;
    bool ended = false;

    // Past the end this returns -1. Reading the last byte does not set `ended`; only the next call
    // does, so loops must read first and test afterwards.
    int get() {
        ended = next == bytes.size();
        return ended ? -1 : static_cast<unsigned char>(bytes[next++]);
    }
    // Braces fix the order of the three reads from left to right. If the input stops inside a
    // triple, the rest is -1 and `ended` is set.
    Triple triple() { return {get(), get(), get()}; }
    void skip(int count) {
        while (count-- > 0) get();
    }
};

struct Size {
    int x, y;

    // Widened before multiplying, since two 16-bit sizes can overflow an int. A size that is zero
    // or negative counts as no pixels.
    Wide pixels() const { return x > 0 && y > 0 ? Wide{x} * y : 0; }
};

// Uses a Reader of its own, so the caller's position stays put. A header cut off before the size
// gives -1 + 256 * -1 = -257, hence no pixels.
Size bmp_size(const Bytes& input) {
    Reader in{input};
    int A[24];
    for (int& value : A) value = in.get();
    return {A[18] + 256 * A[19], A[22] + 256 * A[23]};
}

Size pbm_size(const Bytes& input) {
    Reader in{input};
    int A[12];
    for (int& value : A) value = in.get() - 48;
    const int width = 1000 * A[3] + 100 * A[4] + 10 * A[5] + A[6];
    // Rows are padded to whole bytes: a width of 13 becomes 20 / 8 * 8 = 16.
    return {(width + 7) / 8 * 8, 1000 * A[8] + 100 * A[9] + 10 * A[10] + A[11]};
}

bool is_black(Triple a) {
    // Missing bytes take part as -1, so a wholly missing pixel sums to -3 and is not black.
    return a[0] + a[1] + a[2] == 0;
}

struct Run {
    const Words& command;
    Reader in, in2;
    // Depends on `in`, which must therefore be declared before it.
    Size size = bmp_size(in.bytes);
    Outcome outcome{};

    // The index counts words of the command, with the tool's name at 0. The fallback serves both
    // for an absent word and for one that does not parse.
    int number(std::size_t index, int fallback = 0) const {
        return index < command.size() ? parse_number(command[index]).value_or(fallback) : fallback;
    }
    // The arguments are all passed as long long, so the format has to match: "%3i" becomes
    // "%3lli". Only %i conversions are handled, and a line is cut after 199 characters.
    template <class... Numbers>
    void print(std::string_view format, Numbers... numbers) {
        std::string widened;  // with %lli for each %i
        bool in_field = false;
        for (const char c : format) {
            if (in_field && c == 'i') widened += "ll";
            in_field = c == '%' || (in_field && c != 'i');
            widened += c;
        }
        char line[200];
        std::snprintf(line, sizeof line, widened.c_str(), static_cast<long long>(numbers)...);
        outcome.printed += line;
    }
    // Keeps the low byte, so the -1 of a missing byte is written as 0xFF. `written` must hold a
    // value already.
    void put(Wide value) { outcome.written->push_back(static_cast<char>(value)); }
    void put(Triple pixel) {
        for (const int value : pixel) put(value);
    }
    // An input shorter than the prefix is filled up with 0xFF, so the output still gets the full
    // prefix.
    void start_output(int copied_bytes) {
        outcome.written = "";
        while (copied_bytes-- > 0) put(in.get());
    }
    std::vector<Triple> read_pixels() {
        std::vector<Triple> pixels(size.pixels());
        // The header sets the count: surplus input is left unread, and missing pixels become
        // triples of -1.
        for (Triple& pixel : pixels) pixel = in.triple();
        return pixels;
    }

    void fendrel() {
        start_output(54);
        print("x=%i y=%i \n", size.x, size.y);
        const Triple replacement{number(2), number(3), number(4)};
        for (const Triple a : read_pixels()) put(is_black(a) ? replacement : a);
    }

    void grisset() {
        start_output(54);
        const int f0 = number(2);
        print("x=%i y=%i f0=%i f1=%i f2=%i\n", size.x, size.y, f0, number(3), number(4));
        for (Wide k = 0; k < size.pixels(); ++k) {
            const Triple a = in.triple();
            // A pixel that is not complete is dropped whole, where fendrel would write 0xFF for
            // its missing bytes. With f0 = 50, (10, 60, 20) gives 120 - 30 = 90 and turns white.
            if (!in.ended) put(2 * a[1] - a[0] - a[2] > f0 ? Triple{255, 255, 255} : a);
        }
    }

    void dorvish() {
        start_output(54);
        print("x=%i y=%i \n", size.x, size.y);
        const Wide c = number(2), p = number(3, 3);
        Table V{};
        for (Wide k = 0; k < 3 * size.pixels(); ++k) {
            int a = in.get();
            if (in.ended) break;
            // Counts the value as read, before the threshold changes it.
            ++V[k % 3][a];
            if (p == 3 || p == k % 3) {
                if (c >= 0 && a > c) a = 255;
                // The bound itself is included: with c = -100, 100 becomes 0 and 101 stays.
                if (c < 0 && a <= -c) a = 0;
            }
            put(a);
        }
        for (int i = 0; i < 256; ++i) print("%3i,%i,%i,%i\n", i, V[0][i], V[1][i], V[2][i]);
    }

    template <class Rule>
    void filter(int prefix, Rule above_x) {
        start_output(prefix);
        const Wide x = number(2), p = number(3, 3);
        // Ignores the size in the header and runs to the end of the input; an incomplete last
        // triple is dropped.
        for (Triple a = in.triple(); !in.ended; a = in.triple()) {
            for (int k = 0; k < 3; ++k) {
                const bool selected = p == k || p > 2;
                if (selected && x >= 0 && a[k] > x) {
                    put(above_x(a[k], x));
                } else {
                    // Here the bound is excluded, unlike in dorvish: with x = -100, 99 becomes 0
                    // and 100 stays.
                    put(selected && x < 0 && a[k] < -x ? 0 : a[k]);
                }
            }
        }
    }
    void worbane() {
        // Zero is handled apart because of the division. For x = 100 and v = 101 the result is
        // (101 + 2) * 100 = 10300, of which put() keeps the low byte, 60.
        filter(6654, [](Wide v, Wide x) { return x == 0 ? 0 : (v + 256 / x) % 256 * x; });
    }
    void lumrick() {
        filter(54, [](Wide, Wide) { return 255; });
    }

    void tarvish() {
        start_output(54);
        const Wide ph = number(2), pv = number(3), t = number(4), x = size.x, y = size.y;
        print("t=%i ph=%i pv=%i x=%i y=%i \n", t, ph, pv, x, y);
        auto P = read_pixels();
        const auto at = [&](Wide i, Wide j) -> Triple& { return P.at(i * x + j); };
        // The margin is twice the offset on each side, which keeps the neighbours inside the
        // image. Pixels change in place, so later comparisons see earlier replacements and the
        // scan order matters.
        for (Wide i = 2 * std::abs(ph); i < y - 2 * std::abs(ph); ++i) {
            for (Wide j = 2 * std::abs(pv); j < x - 2 * std::abs(pv); ++j) {
                const int a = at(i, j)[0] & 255;
                // The first byte alone decides, but the whole pixel is copied. With a = 100,
                // neighbours 40 and 50 and t = 60, 200 > 150 holds. The mask turns a missing -1
                // into 255.
                if (2 * a > (at(i, j - pv)[0] & 255) + (at(i, j + pv)[0] & 255) + t) {
                    at(i, j) = at(i, j - pv);
                } else if (2 * a > (at(i - ph, j)[0] & 255) + (at(i + ph, j)[0] & 255) + t) {
                    at(i, j) = at(i - ph, j);
                }
            }
        }
        for (const Triple a : P) put(a);
    }

    void pindrel() {
        start_output(54);
        const Wide x = size.x, y = size.y;
        print("x=%i y=%i \n", x, y);
        const auto P = read_pixels();
        for (Wide k = 0; k < size.pixels(); ++k) {
            // The border tests come first, so the neighbours are looked up only where they exist.
            // All tests read the unchanged P, so a whitened pixel does not affect the next.
            const bool inner = k / x > 0 && k / x < y - 1 && k % x > 0 && k % x < x - 1 &&
                               is_black(P[k]) && is_black(P[k - 1]) && is_black(P[k + 1]) &&
                               is_black(P[k - x]) && is_black(P[k + x]);
            put(inner ? Triple{255, 255, 255} : P[k]);
        }
    }

    void zobbin() {
        start_output(0);
        in.skip(54);
        const auto P = read_pixels();
        for (int i = 0; i < 2 * size.y; ++i) {
            // Halving the indices doubles each pixel both ways: with a width of 4, i = 3 and j = 5
            // pick pixel 1 * 4 + 2 = 6. No header is written.
            for (int j = 0; j < 2 * size.x; ++j) put(P[i / 2 * size.x + j / 2]);
        }
    }

    template <class Step>
    void combine(Step step) {
        start_output(54);
        in2.skip(54);
        // The first input sets the length. If the second is shorter, `step` gets -1 for a1.
        for (int a0 = in.get(); !in.ended; a0 = in.get()) put(step(a0, in2.get()));
    }
    void kestrum() {
        // 200 + 55 stays 255, while 200 + 56 gives 128.
        combine([](int a0, int a1) { return a0 + a1 < 256 ? a0 + a1 : 128; });
    }
    void oviddle() {
        combine([](int a0, int a1) { return a1 == 255 ? a0 : a1; });
    }
    void mirrath() {
        combine([](int a0, int a1) { return std::min(a0, a1); });
    }

    void print_table(const char* format, const Table& Q) {
        for (int v = 0; v < 256; ++v) {
            print(format, v, Q[0][v], Q[1][v], Q[2][v], Q[0][v] + Q[1][v] + Q[2][v]);
        }
    }

    void talvern() {
        in.skip(54);
        Table Q{};
        // Counts single bytes, so an incomplete last pixel still counts, unlike in hollomb.
        for (int c = 0, a = in.get(); !in.ended; c = (c + 1) % 3, a = in.get()) ++Q[c][a];
        print_table("%3i,%9i,%9i,%9i,%11i\n", Q);
    }

    void hollomb() {
        const int interval = number(2, 4);
        if (interval < 4) {
            // Replaces the whole outcome: status 8, the message, and no file.
            outcome = {8, "interval should be at least 4\n", {}};
            return;
        }
        in.skip(54);
        std::map<Triple, Wide> Q;
        for (Triple a = in.triple(); !in.ended; a = in.triple()) {
            // Rounds down to a multiple of the interval: with 10, 37 becomes 30. The ordered map
            // then lists the colours in ascending order.
            for (int& value : a) value -= value % interval;
            ++Q[a];
        }
        for (const auto& [a, count] : Q) print("%3i,%3i,%3i,%9i\n", a[0], a[1], a[2], count);
    }

    void marrack() {
        // More than three words means that a number follows the two paths. Its presence alone
        // makes both headers be skipped; its value is not used.
        in.skip(command.size() > 3 ? 54 : 0);
        in2.skip(command.size() > 3 ? 54 : 0);
        Table Q{};
        Wide Sum[3]{}, Ave[3]{};
        for (int c = 0;; c = (c + 1) % 3) {
            const int a = in.get(), b = in2.get();
            if (in.ended || in2.ended) break;
            // Bytes of the second input count only where the first holds 0. The channel still
            // advances on `continue`.
            if (a != 0) continue;
            ++Q[c][b];
            ++Sum[c];
            Ave[c] += b;
        }
        const auto at = [&](int c) {
            // The lowest value wins a tie, so an empty channel gives 0.
            return std::max_element(Q[c].begin(), Q[c].end()) - &Q[c][0];
        };
        const auto mean = [&](int c) { return Sum[c] == 0 ? 0 : Ave[c] / Sum[c]; };
        print_table("%3i,%9i,%9i,%9i,%10i \n", Q);
        print("\n\nMax,%9i,%9i,%9i \n", Q[0][at(0)], Q[1][at(1)], Q[2][at(2)]);
        print("at ,%9i,%9i,%9i \n", at(0), at(1), at(2));
        print("Sum,%9i,%9i,%9i,%10i \n", Sum[0], Sum[1], Sum[2], Sum[0] + Sum[1] + Sum[2]);
        // `Ave` still holds plain totals here; the next line prints them divided by the counts.
        print("Ave,%9i,%9i,%9i \n", Ave[0], Ave[1], Ave[2]);
        print("Ave,%9i,%9i,%9i \n", mean(0), mean(1), mean(2));
    }

    void pakkom() {
        start_output(0);
        std::string bits;
        for (int a = in.get(); !in.ended; a = in.get()) {
            if (a > 32) bits += a == 'x' ? '1' : '0';
        }
        // Adds one to eight bits, so a length that is already a multiple of 8 gains a whole 0xFF
        // byte, and empty input gives just that byte. "x.x" becomes 10111111, or 191.
        bits.append(8 - bits.size() % 8, '1');
        for (std::size_t k = 0; k < bits.size(); k += 8) put(std::stoi(bits.substr(k, 8), {}, 2));
    }

    void kelvane();
};

// A labelled pixel array. Labels never repeat here; only their printed form cycles.
struct Labelling {
    // Declared first because the members below are initialised from it.
    Run& run;
    const int printmode = run.number(2), p2 = run.number(3, printmode);
    const Size size = pbm_size(run.in.bytes);
    // A cell is 0 for background, 1 for a pixel not yet visited, or a label from 3 up. The extra
    // column and row stay 0, so looking right or down from the edge needs no test.
    std::vector<int> P = std::vector<int>(size.pixels() ? (size.x + 1) * (size.y + 1) : 0);
    std::set<std::uint32_t> C{};
    std::map<int, int> Z{};
    int label = 2, maxi = 0, maxj = 0;

    int& at(int column, int row) { return P.at(row * (size.x + 1) + column); }

    void read() {
        run.in.skip(13);
        if (printmode == 0) run.print("x=%i y=%i \n", size.x, size.y);
        for (int j = 0; j < size.y; ++j) {
            // Doubling modulo 256 brings the next bit to the top: 160 gives 1, then 64 gives 0,
            // then 128 gives 1. A missing byte stays negative and reads as zeros.
            for (int i = 0, value = 0; i < size.x; ++i, value = 2 * value % 256) {
                if (i % 8 == 0) value = run.in.get();
                if (printmode == 1) run.outcome.printed += value > 127 ? '1' : '0';
                // The first row and column are cleared, though printed as read, so that fill() can
                // look up and left without leaving the array.
                at(i, j) = value > 127 && i > 0 && j > 0;
            }
            if (printmode == 1) run.outcome.printed += '\n';
        }
    }

    void scan() {
        for (int j = 0; j < size.y; ++j) {
            for (int i = 0; i < size.x; ++i) {
                if (at(i, j) == 1) fill(i, j);
            }
        }
        if (printmode != 7) return;
        for (const auto& [s, count] : Z) run.print("%i:%i , ", s, count);
        // Labels start at 3, so label - 2 is the number of fills.
        run.print(" sum=%i\n\nmaxi=%i,maxj=%i\n", label - 2, maxi, maxj);
    }

    // Breadth-first over the four direct neighbours. The scan goes row by row, so the starting
    // pixel lies in the top row and j needs no minimum.
    void fill(int i, int j) {
        at(i, j) = ++label;
        std::vector<std::pair<int, int>> queue{{i, j}};
        int minx = i, maxx = i, maxy = j;
        for (std::size_t m = 0; m < queue.size(); ++m) {
            const auto [u, v] = queue[m];
            for (const auto& [a, b] : {std::pair{u, v - 1}, {u, v + 1}, {u - 1, v}, {u + 1, v}}) {
                if (at(a, b) != 1) continue;
                // Labelled on entering the queue, so that no pixel is queued twice.
                at(a, b) = label;
                queue.emplace_back(a, b);
                minx = std::min(minx, a);
                maxx = std::max(maxx, a);
                maxy = std::max(maxy, b);
            }
            // A component this large is counted under 8888 and left unshown. Its pixels that are
            // still 1 start new components when the scan reaches them.
            if (queue.size() > 8889) {
                ++Z[8888];
                return;
            }
        }
        // One less than the number of pixels; most modes print n + 1, but mode 2 and the range
        // test use n itself.
        const int n = static_cast<int>(queue.size()) - 1;
        ++Z[n + 1];
        maxi = std::max(maxi, maxx - minx);
        maxj = std::max(maxj, maxy - j);
        show(i, j, minx, maxx, maxy, n);
    }

    void show(int i, int j, int minx, int maxx, int maxy, int n) {
        // The printed label cycles from 3 to 255: label 255 gives 255, and 256 gives 3 again.
        const int mode = printmode, p = 3 + (label - 3) % 253;
        // Each component restarts from the same values, and columns count from minx, so equal
        // shapes get equal checksums wherever they lie.
        std::uint32_t zr = 362436069, wr = 521288629, cs = 0;
        std::string drawing;
        for (int b = j; b <= maxy; ++b) {
            for (int a = minx; a <= maxx; ++a) {
                drawing += at(a, b) == label ? 'x' : '.';
                if (at(a, b) != label) continue;
                zr = 36969 * (zr & 0xFFFF) + (zr >> 16);
                wr = 18000 * (wr & 0xFFFF) + (wr >> 16);
                cs += (zr ^ wr) * (a - minx);
            }
            drawing += mode == 4 ? "\n" : mode >= 7 && mode <= 9 ? "" : " ";
        }
        // True if an earlier component had this checksum; mode 9 then leaves out the drawing.
        const bool q = !C.insert(cs).second;
        // Above 9 the mode is itself the lower bound for n. Without a second number p2 equals it,
        // so mode 10 shows only components of 11 pixels.
        const bool in_range = mode > 9 && mode <= n && n <= p2;
        const bool text_art = mode == 7 || mode == 8 || (mode == 9 && !q);

        if (mode == 2) {
            run.print("i=%i j=%i minx=%i maxx=%i miny=%i maxy=%i n=%i\n", i, j, minx, maxx, j, maxy,
                      n);
        }
        if (mode == 5 || mode == 6) {
            run.print("%4i,%4i,%4i,%8i", n + 1, maxx - minx + 1, maxy - j + 1,
                      static_cast<std::int32_t>(cs));
            run.outcome.printed += mode == 5 ? ',' : '\n';
        }
        if (mode == 7) run.print("%i,%i,%i,", i, j, maxx - minx + 1);
        if ((mode >= 3 && mode <= 5) || in_range) run.outcome.printed += drawing;
        if (text_art) run.outcome.printed += drawing + "\n";
        if (mode == 3) run.print(" n=%i p=%i\n", n + 1, p);
        if (mode == 4 || in_range) run.print(" %i\n\n", n + 1);
        if (mode == 5) run.print(" n=%i i=%i j=%i p=%i\n", n + 1, i, j, p);
    }
};

void Run::kelvane() {
    Labelling labelling{*this};
    labelling.read();
    labelling.scan();
}

}  // namespace

Outcome model(const Words& command, const Bytes& first, const Bytes& second) {
    // Looked up with at(), so an unknown tool name throws.
    static const std::map<std::string, void (Run::*)()> tools{
        {"fendrel", &Run::fendrel}, {"grisset", &Run::grisset}, {"dorvish", &Run::dorvish},
        {"worbane", &Run::worbane}, {"lumrick", &Run::lumrick}, {"kelvane", &Run::kelvane},
        {"pakkom", &Run::pakkom},   {"tarvish", &Run::tarvish}, {"pindrel", &Run::pindrel},
        {"zobbin", &Run::zobbin},   {"kestrum", &Run::kestrum}, {"oviddle", &Run::oviddle},
        {"mirrath", &Run::mirrath}, {"talvern", &Run::talvern}, {"hollomb", &Run::hollomb},
        {"marrack", &Run::marrack},
    };
    Run run{command, {first}, {second}};
    (run.*tools.at(command[0]))();
    return run.outcome;
}

std::int64_t stated_pixels(std::string_view tool, const Bytes& input) {
    static const std::set<std::string_view> counting{"fendrel", "grisset", "dorvish",
                                                     "tarvish", "pindrel", "zobbin"};
    if (tool == "kelvane") return pbm_size(input).pixels();
    // Tools that simply run to the end of their input give 0. For the others a bare 54-byte header
    // can state 65535 * 65535 pixels, over four billion.
    return counting.contains(tool) ? bmp_size(input).pixels() : 0;
}

}  // namespace kit::test
