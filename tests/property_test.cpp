// Random inputs and arguments: every tool must do exactly what the model does. KIT_SEED in the
// environment picks other cases than the usual ones.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>

#include "common/stream.h"
#include "tests/support/harness.h"
#include "tests/support/model.h"

namespace kit::test {
namespace {

// Makes random files and arguments. All draws come from one engine, so a seed repeats its cases
// only while the order of calls stays the same; an added draw changes the cases after it.
class Generator {
public:
    explicit Generator(unsigned seed) : engine_(seed) {}

    // Both ends are included, and most must not be below least.
    int between(int least, int most) { return least + engine_() % (most - least + 1); }
    bool one_in(int n) { return between(1, n) == 1; }
    // The choices are evaluated before the pick, so draws written inside the list are used up even
    // when another one is chosen. An empty list would divide by zero.
    template <class T>
    T one_of(std::initializer_list<T> choices) {
        return choices.begin()[engine_() % choices.size()];
    }

    // Stretches of noise, of one value and of values at which the rules change.
    Bytes data(std::size_t length) {
        Bytes result;
        const int longest = one_of({4, 60, 2000});
        while (result.size() < length) {
            const int kind = between(0, 4), count = between(1, longest), flat = edge_value();
            for (int k = 0; k < count; ++k) {
                // The kind of the stretch picks the entry: 0 noise, 1 a fresh edge value for each
                // byte, 2 one value repeated, 3 zeros, 4 zeros with a 1 about once in thirty.
                const int values[] = {between(0, 255), edge_value(), flat, 0, one_in(30)};
                result += static_cast<char>(values[kind]);
            }
        }
        result.resize(length);
        return result;
    }

    // A file for `tool` of about `scale` x `scale` pixels: whole, too long or cut short anywhere.
    Bytes input(const Tool& tool, int scale) {
        const bool pbm = tool.name == "kelvane";
        int x = between(scale / 4, scale), y = between(scale / 4, scale);
        if (one_in(8)) x = one_of({0, 1, 2, 3, 255, 4095, 4096, 4097}), y = between(0, 6);
        Bytes file = pbm ? "P4\n" + digits(x) + " " + digits(y) + "\n" : header(x, y);
        // PBM rows take whole bytes; other pictures take three bytes a pixel with no row padding.
        // The 6600 for worbane and the 54 of the header make up the 6654 bytes that output_length
        // counts as its prefix.
        file += data(pbm ? (x + 7) / 8 * y : 3 * x * y + (tool.name == "worbane" ? 6600 : 0));

        if (one_in(6)) {
            // Damages the stated size: a digit or the blank in a PBM header, or one of the two low
            // bytes of the width at 18 or the height at 22 in a BMP header.
            const int at = pbm ? between(3, 11) : one_of({18, 19, 22, 23});
            file[at] = static_cast<char>(one_of({0, 255, between(0, 255)}));
        }
        const int length = static_cast<int>(file.size());
        // A third of the files keep their length. The others grow by up to 200 bytes, lose 1 to 7,
        // or are cut anywhere or within the first 60, which can end them inside the header.
        const int kept = one_of({length, length, length + between(1, 200), length - between(1, 7),
                                 between(0, length), between(0, 60)});
        file = (file + data(200)).substr(0, kept);
        // A damaged high byte of 255 alone states at least 65,280 columns. Files that state too
        // many pixels are dropped and another is drawn, which bounds the work of a run.
        return stated_pixels(tool.name, file) <= 400'000 ? file : input(tool, scale);
    }

    Words numbers(const Tool& tool) {
        // May give one number more than the tool takes, so surplus arguments are tried too.
        Words words(tool.required_numbers + between(0, tool.optional_numbers + 1));
        for (std::string& word : words) {
            const int value = one_of({between(-2, 4), between(0, 12), between(0, 12),
                                      between(-12, 40), between(-300, 300)});
            word = one_in(6) ? odd_number() : std::to_string(value);
        }
        return words;
    }

private:
    // The type is named because the list mixes int and char, from which it could not be deduced.
    // Listing x and 255 twice doubles their chance.
    int edge_value() { return one_of<int>({0, 1, 2, 32, 33, 'x', 'x', 127, 128, 254, 255, 255}); }
    static std::string digits(int n) { return std::to_string(10000 + n).substr(1); }

    const char* odd_number() {
        // Texts at the borders of number reading: empty, a bare sign, hex and octal prefixes,
        // trailing letters, both ends of the 32-bit range and values beyond it.
        return one_of({"",
                       "-",
                       "+3",
                       " 2",
                       "junk",
                       "0x",
                       "0x1F",
                       "-0xff",
                       "017",
                       "08",
                       "1e3",
                       "255",
                       "256",
                       "-256",
                       "510",
                       "-510",
                       "-511",
                       "65536",
                       "1073741824",
                       "2147483647",
                       "-2147483647",
                       "-2147483648",
                       "4294967297",
                       "99999999999999999999999"});
    }

    std::mt19937 engine_;
};

// The length of the file that a tool writes, worked out without the model.
std::int64_t output_length(std::string_view tool, const Bytes& in) {
    const std::int64_t pixels = stated_pixels(tool, in);
    const auto after = [&](int prefix) {
        return std::max<std::int64_t>(std::ssize(in) - prefix, 0);
    };
    if (tool == "fendrel" || tool == "tarvish" || tool == "pindrel") return 54 + 3 * pixels;
    // With 8 bytes after the header and 5 stated pixels, grisset writes the 2 whole pixels, 54 + 6
    // = 60 bytes, while dorvish also keeps the odd bytes and writes 62.
    if (tool == "grisset") return 54 + 3 * std::min(pixels, after(54) / 3);
    if (tool == "dorvish") return 54 + std::min(3 * pixels, after(54));
    if (tool == "worbane") return 6654 + after(6654) / 3 * 3;
    if (tool == "lumrick") return 54 + after(54) / 3 * 3;
    if (tool == "zobbin") return 12 * pixels;
    // Eight marks fill a byte and a final byte always follows, so 8 marks give 2 bytes and none
    // give 1.
    if (tool == "pakkom") return std::ranges::count_if(in, [](Byte a) { return a > 32; }) / 8 + 1;
    return 54 + after(54);
}

void check(const Tool& tool, const Words& numbers, const Bytes& in, const Bytes& in2) {
    static const std::map<std::string_view, int> table_lines{
        {"dorvish", 257}, {"talvern", 256}, {"marrack", 263}};
    const Words command = tool.command(numbers);
    SCOPED_TRACE(testing::PrintToString(command) + " on " + std::to_string(in.size()) + " bytes");
    const Outcome outcome = Scratch({{"in", in}, {"in2", in2}}).run(command);
    // A mismatch leaves check here. The checks below therefore test what tool and model agree on,
    // which would show a mistake common to both.
    ASSERT_EQ(outcome, model(command, in, in2));
    if (tool.output) {
        EXPECT_EQ(std::ssize(*outcome.written), output_length(tool.name, in));
    }
    if (table_lines.contains(tool.name)) {
        EXPECT_EQ(std::ranges::count(outcome.printed, '\n'), table_lines.at(tool.name));
    }
}

// Each test starts afresh from the seed, so its cases do not depend on the tests run before it.
// The seed is printed so that a failure can be repeated; stoul throws if KIT_SEED is not a number.
Generator seeded() {
    const char* chosen = std::getenv("KIT_SEED");
    const unsigned seed = chosen ? std::stoul(chosen) : 1;
    std::cout << "KIT_SEED=" << seed << '\n';
    return Generator(seed);
}

TOOL_SUITE(Property, true);

TEST_P(Property, RandomRunsMatchTheModel) {
    const Tool& tool = GetParam();
    Generator random = seeded();
    // The assertion in check only leaves check, so the loop itself has to stop at the first
    // failure.
    for (int k = 0; k < 300 && !HasFailure(); ++k) {
        SCOPED_TRACE("case " + std::to_string(k));
        // Of the 300 cases, 20 have scale 500, 80 have scale 8 and 200 have scale 70.
        const int scale = k % 15 == 0 ? 500 : k % 3 == 0 ? 8 : 70;
        const Bytes in = random.input(tool, scale);
        const Bytes in2 = tool.inputs == 2 ? random.input(tool, scale) : "";
        check(tool, random.numbers(tool), in, in2);
    }
}

TEST_P(Property, InputsThatEndAtABlockOrBufferEdgeMatchTheModel) {
    const Tool& tool = GetParam();
    Generator random = seeded();
    const bool pbm = tool.name == "kelvane";
    // 5000 * 20 pixels need exactly 300,000 bytes, and the PBM 188 * 1500 = 282,000. The edges
    // must lie below the file length, or substr would cut nothing.
    const Bytes file = (pbm ? "P4\n1500 1500\n" : header(5000, 20)) + random.data(300'000);
    const Bytes other = random.data(300'000);
    for (const std::size_t edge : {block_size, 54 + block_size, stream_buffer_size}) {
        for (std::size_t length = edge - 2; length <= edge + 2; ++length) {
            const Words numbers = pbm ? Words{"6"} : Words{};
            check(tool, numbers, file.substr(0, length), other);
            // The second input is cut in turn while the first stays whole.
            if (tool.inputs == 2) check(tool, numbers, file, other.substr(0, length));
        }
    }
}

// Each way in which tarvish follows its copies, on a picture where every distance has a region.
TEST(TarvishProperty, EveryDistanceMatchesTheModel) {
    Generator random = seeded();
    const Bytes in = header(157, 11) + random.data(3 * 157 * 11);
    // The margin is twice the distance on both sides, so 39 leaves 157 - 4 * 39 = 1 column, and 2
    // leaves 11 - 8 = 3 rows.
    for (int pv = -39; pv <= 39; ++pv) {
        const Words command{"tarvish",
                            "in",
                            std::to_string(random.between(-2, 2)),
                            std::to_string(pv),
                            std::to_string(random.between(-60, 60)),
                            "0"};
        EXPECT_EQ(Scratch({{"in", in}}).run(command), model(command, in)) << pv;
    }
}

// hollomb divides by multiplying: every byte at every interval that can tell bytes apart.
TEST(HollombProperty, EveryIntervalMatchesTheModel) {
    Bytes in = header(1, 1);
    for (int v = 0; v < 256; ++v) in += bytes({v, 255 - v, v + 77});
    const Scratch dir({{"in", in}});
    // From 256 on every byte falls into cell 0, so 257 stands for all larger intervals.
    for (int interval = 4; interval <= 257; ++interval) {
        const Words command{"hollomb", "in", std::to_string(interval)};
        EXPECT_EQ(dir.run(command), model(command, in)) << interval;
    }
}

}  // namespace
}  // namespace kit::test
