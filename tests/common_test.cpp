/*
 * Checks the shared parts directly, without running a tool: number parsing, streams, the tally,
 * console printing and plane allocation. The cases sit at boundaries such as integer wrap-around,
 * short reads and counters outgrowing their width.
 */
#include <fcntl.h>
#include <unistd.h>

#include <climits>

#include "common/console.h"
#include "common/storage.h"
#include "common/stream.h"
#include "common/tally.h"
#include "common/tool.h"
#include "tests/support/harness.h"

namespace kit::test {
namespace {

// The base follows the prefix and parsing stops at the first unfit character: 08 is octal 0
// followed by an 8 that is no octal digit, and 0128 is octal 012, or 10. Results wrap to 32 bits,
// so 4294967295 gives -1.
TEST(Number, IsConvertedWithBaseDetection) {
    const std::pair<const char*, int> cases[] = {
        {"12", 12},
        {"+12", 12},
        {" 12", 12},
        {" \t\n\v\f\r12", 12},
        {"-12", -12},
        {"0x1F", 31},
        {"0X1f", 31},
        {"-0x10", -16},
        {"017", 15},
        {"0777", 511},
        {"08", 0},
        {"0128", 10},
        {"0x", 0},
        {"0xg", 0},
        {"12abc", 12},
        {"1.5", 1},
        {"1e3", 1},
        {"5x3", 5},
        {"4294967295", -1},
        {"0xFFFFFFFF", -1},
        {"2147483648", INT_MIN},
        {"-2147483648", INT_MIN},
        {"18446744073709551621", 5},  // 2^64 + 5 wraps; it does not saturate
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(parse_number(text), value) << text;
    // Without a single digit there is no value, which callers can tell from a parsed 0.
    for (const char* text : {"abc", "", " ", "-", "+", "- 5", "x5", "--5", "\xB2"}) {
        EXPECT_EQ(parse_number(text), std::nullopt) << text;
    }
}

// Taking exactly the remaining bytes must not report the end; that takes a further read that finds
// nothing. The 255 is data and must stay distinct from end_value.
TEST(InputStream, EndTestDoesNotLookAhead) {
    const Scratch dir({{"in", bytes({0, 255, 26})}});
    InputStream in(dir.path("in").c_str());
    EXPECT_EQ(in.get(), 0);
    EXPECT_EQ(in.take(2).value(0), 255);
    EXPECT_FALSE(in.ended());
    EXPECT_EQ(in.get(), end_value);
    EXPECT_TRUE(in.ended());
    EXPECT_EQ(in.take(2).present, 0u);
}

TEST(InputStream, ShortReadOfAPipeIsNotTheEnd) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    InputStream in(("/dev/fd/" + std::to_string(ends[0])).c_str());
    ASSERT_EQ(::write(ends[1], "ab", 2), 2);
    EXPECT_EQ(in.get(), 'a');
    // Written after the first read, so take() finds just the b buffered and has to read again. The
    // write end is closed before that, or the read would wait for more.
    ASSERT_EQ(::write(ends[1], "cd", 2), 2);
    ::close(ends[1]);
    const Block block = in.take(5);
    EXPECT_EQ(Bytes(block.bytes.begin(), block.bytes.end()), "bcd" + missing(2));
    EXPECT_EQ(block.present, 3u);
    ::close(ends[0]);
}

TEST(OutputStream, RemembersAFailureThatLaterWritesWouldHide) {
    const int fd = ::open("/dev/full", O_WRONLY), null = ::open("/dev/null", O_WRONLY);
    OutputStream out(fd);
    // A full buffer has to reach the descriptor while it still refuses writes, or there would be
    // no failure to remember.
    out.write(Bytes(stream_buffer_size, 'a'));
    ::dup2(null, fd);  // the disk has room again
    out.put('b');
    EXPECT_FALSE(out.finish());
    ::close(fd);
    ::close(null);
}

TEST(Tally, CountsBeyondSixteenBits) {
    const Bytes pixels = repeat(bytes({1, 2, 3}), 300001);
    Tally tally;
    tally.add(std::vector<Byte>(pixels.begin(), pixels.end()));
    Counts expected{};
    expected[0][1] = expected[1][2] = expected[2][3] = 300001;
    EXPECT_EQ(tally.counts(), expected);
}

// Starting at 2^32 - 1 avoids a input of gigabytes: adding 200001 gives 4295167296.
TEST(Tally, CountsBeyondThirtyTwoBits) {
    Counts counts{};
    counts[0][7] = counts[1][7] = counts[2][7] = 0xFFFF'FFFF;
    Tally tally(counts);
    tally.add(std::vector<Byte>(3 * 200'001, 7));
    counts[0][7] = counts[1][7] = counts[2][7] = 4'295'167'296;
    EXPECT_EQ(tally.counts(), counts);
}

TEST(Console, PrintsANumberWiderThanItsFieldWhole) {
    testing::internal::CaptureStdout();
    print("%9i,%9i,%11i,%3i,%i\n", Count{1} << 31, Count{1} << 32, Count{5} << 30, -257, INT64_MIN);
    // Flushes the buffered text, which the capture would otherwise miss.
    EXPECT_TRUE(console().finish());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "2147483648,4294967296, 5368709120,-257,-9223372036854775808\n");
}

// The first size is 2^62 elements of 4 bytes, 2^64 in all, which wraps to 0 in 64 bits. The
// second, 2^51 bytes, does not wrap but is too much to allocate.
TEST(Plane, RefusesSizesThatOverflowOrExceedTheMachine) {
    EXPECT_THROW(Plane<std::uint32_t>(1u << 31, 1u << 31), std::bad_alloc);
    EXPECT_THROW(Plane<Byte>(1u << 31, 1u << 20), std::bad_alloc);
}

}  // namespace
}  // namespace kit::test
