// What every tool does at its edges: too few arguments, files that fail, and hostile sizes.
#include <unistd.h>

#include "tests/support/harness.h"
#include "tests/support/model.h"

namespace kit::test {
namespace {

namespace fs = std::filesystem;

// Compared byte for byte, so spelling, blanks and line ends all count. The lookup uses at(), which
// throws for a tool that has no entry here.
const std::map<std::string_view, std::string> usage_texts{
    {"fendrel",
     "   usage: fendrel file1 r g b \n\n"
     "   replaces pixels in file1 that are (0,0,0) by (r,g,b) output in ll.bmp\n\n "},
    {"grisset",
     "   usage: grisset file1 f0 f1 f2 \n\n"
     "   filters pixels in file1 (sets to white) output in ll.bmp\n\n "
     "  if x<0 --> x=-x, above than below\n\n"},
    {"dorvish",
     "   usage: tarvish file1 x \n\n"
     "   splits pixels below x into file ll.bmp\n\n "
     "  if x<0 --> x=-x, above than below\n\n"},
    {"worbane",
     "   usage: worbane file1 x [p] \n\n"
     "   enhances colors at position p in {0,1,2} in 24bit bmp-file file1 x-fold\n\n "
     "   output in file ll.bmp   x<0-->x=-x, ()gilt \n\n"},
    {"lumrick",
     "   usage: lumrick file1 x [p] \n\n"
     "   pixels >(<) x in {0..255} at position p in {0,1,2} in 24bit bmp-file file1 are set to "
     "255(0)\n\n "
     "   output in file ll.bmp   x<0-->x=-x, ()gilt \n\n"},
    {"kelvane",
     "   usage: kelvane file1 (printmode) \n\n"
     "   separates connected components from 1-bit .pbm file1, output in ll.bmp \n\n "},
    {"pakkom",
     "   usage: pakkom file \n\n"
     "   bytes in file --> bitstream , x=1 , <33 ignored \n\n "
     "   output in ll3\n "},
    {"tarvish",
     "   usage: tarvish file1 ph pv t u \n\n"
     "   covers white pixels (>t) by periodic patterns (ph,pv) \n\n "},
    {"pindrel",
     "   usage: pindrel file1 \n\n"
     "   sets all inner 0-pixels in 24-bit-bmp-file1 to 255\n"
     "   output in ll.bmp\n\n "},
    {"zobbin",
     "   usage: zobbin file1 \n\n"
     "   redoubles pixes of 24-bit bmp file1, output in ll.bmp \n\n "},
    {"kestrum",
     "   usage: kestrum file1 file2 \n\n"
     "   adds pixels of 24-bit bmp files file1 and file1 \n\n "
     "   output in file ll.bmp \n\n"},
    {"oviddle",
     "   usage: oviddle file1 file2 \n\n"
     "   puts 24-bit bmp file file2 over file1, wherever 2 is <255\n\n "
     "   output in file ll.bmp \n\n"},
    {"mirrath",
     "   usage: mirrath file1 file2 \n\n"
     "   merges 24-bit bmp files file1 and file2 of same size\n\n "
     "   output in file ll.bmp \n\n"},
    {"talvern", "usage:talvern file \n\n"},
    {"hollomb",
     "usage:hollomb file interval \n\n"
     "counts bgr-pixels in 24-bit .bmp file \n"
     "pixels divided by interval to reduce the 256*256*256 counts \n\n"},
    {"marrack",
     "usage:marrack file1 file2 [dummy] \n\n"
     "counts bytes in file2, where file1 is zero\n"
     "dummy-->first 54 bytes are ignored (24-bit .bmp files) \n"},
};

// The message depends on the tool, and two of the three forms end without a newline.
std::string open_failure(const Tool& tool, const std::string& path) {
    if (tool.name == "talvern" || tool.name == "hollomb") return "file-error";
    if (tool.name == "marrack") return "could not open  " + path;
    return "file " + path + "  not found\n";
}

// Several stream buffers long, so that an output that overwrote it would be noticed.
const Bytes large_picture =
    header(500, 500) + repeat(bytes({0, 0, 0, 0, 0, 0, 'x', 9, 200, 7}), 75000);

// A place in it past the first stream buffer, and inside a pixel.
constexpr std::size_t midway = 280'001;

// The second argument is a condition on `tool` that picks the tools a suite runs for.
TOOL_SUITE(EveryTool, true);
// pindrel opens its input twice, so the outcome of a failed read depends on the pass; it has a
// test of its own below.
TOOL_SUITE(OnePassTool, tool.name != "pindrel");
// Tools without an output file, such as talvern, just print.
TOOL_SUITE(WritingTool, tool.output != nullptr);

TEST_P(EveryTool, PrintsItsUsageWhenArgumentsAreLacking) {
    const Scratch dir({{"in", ""}, {"in2", ""}});
    Words command = GetParam().command();
    // The first pop already leaves one argument too few, and the last round runs the bare tool
    // name.
    for (command.pop_back(); !command.empty(); command.pop_back()) {
        EXPECT_EQ(dir.run(command), (Outcome{1, usage_texts.at(GetParam().name), {}}));
    }
}

TEST_P(EveryTool, NamesTheFirstInputThatCannotBeOpenedAndKeepsTheEarlierResult) {
    const Tool& tool = GetParam();
    const Scratch dir({{"in", ""}, {"ll.bmp", "earlier"}, {"ll3", "earlier"}});
    fs::create_directory(dir.path("folder"));
    // A folder exists but is no readable file, and the percent signs must be printed as they
    // stand, not taken as a format.
    for (const std::string path : {"absent", "folder", "", "%s%n%i"}) {
        const Outcome expected{1, open_failure(tool, path), "earlier"};
        // The second path is absent as well, so the message shows which input is opened first.
        // That the earlier result survives shows that inputs are opened before the output is
        // touched.
        EXPECT_EQ(dir.run(tool.command({}, path, "absent too")), expected);
        if (tool.inputs == 2) {
            EXPECT_EQ(dir.run(tool.command({}, "in", path)), expected);
        }
    }
}

// This file can be opened, but reading it from the start fails. The tools should then behave as on
// empty inputs, except for the status.
TEST_P(EveryTool, FailsWhenItsInputCannotBeReadAtAll) {
    const Words command = GetParam().command({}, "/proc/self/mem", "/proc/self/mem");
    Outcome expected = model(command, "", "");
    expected.status = 255;
    EXPECT_EQ(Scratch().run(command), expected);
}

TEST_P(OnePassTool, GoesOnAfterAFailedReadAsAfterTheEndOfTheInputButFails) {
    const Tool& tool = GetParam();
    // kelvane needs a PBM header. 4000 by 600 pixels at one bit each take 300000 bytes, so the
    // midway offset still falls inside the data.
    const Bytes whole =
        tool.name == "kelvane" ? "P4 4000 0600 " + large_picture.substr(54) : large_picture;
    const Words command = tool.command(tool.name == "kelvane" ? Words{"6"} : Words{});
    const Scratch dir({{"in", whole}, {"in2", whole}});
    // Offset 10 lies within the header, the other one within the pixels.
    for (const std::size_t offset : {std::size_t{10}, midway}) {
        const Bytes part = whole.substr(0, offset);
        for (int input = 0; input < tool.inputs; ++input) {
            // The expected result is that for an input cut off at the failing offset, while the
            // other input stays whole. Just the status tells the two situations apart.
            Outcome expected = model(command, input ? whole : part, input ? part : whole);
            expected.status = 255;
            EXPECT_EQ(dir.run(command, {.bad_sector = BadSector{input ? "in2" : "in", offset}}),
                      expected)
                << "input " << input << " at " << offset;
        }
    }
}

// Here the output name is always among the inputs. For a tool with two inputs, the failure and the
// argument order vary independently, which gives four runs on the same folder; each relies on the
// one before having left the pictures intact.
TEST_P(WritingTool, KeepsAnOutputThatIsAnInputWhenAnyReadFails) {
    const Tool& tool = GetParam();
    const Scratch dir({{"in", large_picture}, {tool.output, large_picture}});
    const Words files = dir.file_names();
    const Bytes printed = model(tool.command(), large_picture.substr(0, midway)).printed;
    const Words inputs = tool.inputs == 2 ? Words{tool.output, "in"} : Words{tool.output};
    for (const std::string& failing : inputs) {
        for (const std::string& first : inputs) {
            const Words command = tool.command({}, first, first == "in" ? tool.output : "in");
            EXPECT_EQ(dir.run(command, {.bad_sector = BadSector{failing, midway}}),
                      (Outcome{255, printed, large_picture}))
                << failing << " fails, " << first << " is first";
            // A changed list would mean that a temporary file was left behind.
            EXPECT_EQ(dir.file_names(), files);
        }
    }
}

// The failure at byte 60 comes after the header and two black pixels. In the first pass the rest
// then count as not black, so nothing is inner and the second pass copies the picture unchanged.
// In the second pass the remaining 90 - 60 = 30 bytes are written as 255.
TEST(Pindrel, FailsWhenAReadFailsInEitherPass) {
    const Bytes black = header(4, 3) + Bytes(36, 0);
    const std::pair<int, Bytes> cases[] = {
        {1, black},  // no pixel was found to be inner
        {2, black.substr(0, 60) + missing(30)},
    };
    for (const auto& [pass, written] : cases) {
        const Scratch dir({{"in", black}, {"ll.bmp", black}});
        // With the output as its own input, the earlier picture must survive either failure.
        EXPECT_EQ(dir.run({"pindrel", "ll.bmp"}, {.bad_sector = BadSector{"ll.bmp", 60, pass}}),
                  (Outcome{255, size_line(4, 3), black}));
        // With a separate input, the incomplete result does replace the old one, and the status
        // alone reports the failure.
        EXPECT_EQ(dir.run({"pindrel", "in"}, {.bad_sector = BadSector{"in", 60, pass}}),
                  (Outcome{255, size_line(4, 3), written}));
        EXPECT_EQ(dir.file_names(), (Words{"in", "ll.bmp"}));
    }
}

TEST_P(EveryTool, ReadsAPipeUnlessItNeedsTwoPasses) {
    // The PBM header is 13 bytes long and replaces as many bytes of the bitmap header. The
    // bitmap's sizes start at byte 18 and stay intact.
    const Bytes in = "P4 0008 0002 " + header(2, 1).substr(13) + "pixels";  // both PBM and BMP
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // These 60 bytes fit the pipe's own buffer, so writing them before a reader runs does not
    // block. Closing the write end afterwards lets the tool see the end.
    ASSERT_EQ(::write(ends[1], in.data(), in.size()), std::ssize(in));
    ::close(ends[1]);
    const std::string path = "/dev/fd/" + std::to_string(ends[0]);
    const Words command = GetParam().command({}, path);
    // pindrel prints the size during its first pass and finds out after it that the input cannot
    // be read again, so the size line precedes the message.
    const Outcome refused{1, size_line(2, 1) + open_failure(GetParam(), path), {}};
    EXPECT_EQ(Scratch({{"in2", in}}).run(command),
              GetParam().name == "pindrel" ? refused : model(command, in, in));
    ::close(ends[0]);
}

// A tool that prints nothing has nothing to lose and succeeds. The others return 255 but must
// still write their complete output file.
TEST_P(EveryTool, FailsWhenWhatItPrintsIsLost) {
    const Scratch dir({{"in", large_picture}, {"in2", large_picture}});
    const Words command = GetParam().command();
    const Outcome normal = dir.run(command);
    EXPECT_EQ(dir.run(command, {.console_full = true}),
              (Outcome{normal.printed.empty() ? 0 : 255, "", normal.written}));
    // Lacking arguments keep status 1 even when the usage text itself is lost.
    EXPECT_EQ(dir.run({command[0]}, {.console_full = true}).status, 1);
}

TEST_P(WritingTool, ReportsAnOutputThatCannotBeCreated) {
    const Tool& tool = GetParam();
    const Scratch dir({{"in", header(1, 1)}, {"in2", ""}});
    // A folder of that name keeps the output file from being created.
    fs::create_directory(dir.path(tool.output));
    // pindrel has finished its first pass, which prints the size, before it creates the output.
    const std::string first_pass = tool.name == "pindrel" ? size_line(1, 1) : "";
    EXPECT_EQ(dir.run(tool.command()),
              (Outcome{1, first_pass + "could not open " + tool.output + "\n", {}}));
}

TEST_P(WritingTool, FailsWhenAWriteFails) {
    const Words command = GetParam().command();
    const Scratch dir({{"in", large_picture}, {"in2", large_picture}});
    const Outcome whole = model(command, large_picture, large_picture);
    // With room for all but one byte, the error may not show until the last buffered bytes are
    // written on closing.
    for (const std::size_t room : {std::size_t{100}, whole.written->size() - 1}) {
        EXPECT_EQ(dir.run(command, {.file_size = room}),
                  (Outcome{255, whole.printed, whole.written->substr(0, room)}));
    }
    // The runs above left a file of this name, and create_symlink does not replace an existing
    // one.
    fs::remove(dir.path(GetParam().output));
    fs::create_symlink("/dev/full", dir.path(GetParam().output));
    EXPECT_EQ(dir.run(command).status, 255);
}

// The hard link shows the new content only if the same file is rewritten; a new file moved into
// place would leave the link with the old picture. The old one is far longer than the result, so
// leftovers would show.
TEST_P(WritingTool, TruncatesAnEarlierResultInPlace) {
    const Tool& tool = GetParam();
    const Scratch dir({{"in", header(1, 1)}, {"in2", ""}, {tool.output, large_picture}});
    fs::create_hard_link(dir.path(tool.output), dir.path("link"));
    dir.run(tool.command());
    EXPECT_EQ(dir.read("link"), model(tool.command(), header(1, 1), "").written);
}

// The output may be reached by its own name, a symbolic link or a hard link, so comparing path
// names would not be enough to notice it. Both files hold the same picture, hence one expected
// result serves every arrangement.
TEST_P(WritingTool, ReadsAnInputThatIsItsOutputAsItStood) {
    const Tool& tool = GetParam();
    const Outcome expected = model(tool.command(), large_picture, large_picture);
    const auto permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    for (const std::string path : {tool.output, "symbolic", "hard"}) {
        for (int input = 0; input < tool.inputs; ++input) {
            const Scratch dir({{"in", large_picture}, {tool.output, large_picture}});
            fs::create_symlink(tool.output, dir.path("symbolic"));
            fs::create_hard_link(dir.path(tool.output), dir.path("hard"));
            fs::permissions(dir.path(tool.output), permissions);
            const Words files = dir.file_names();
            const Words command = tool.command({}, input == 0 ? path : "in", input ? path : "in");

            // The size limit makes the write fail first, and the picture must come through whole
            // because the next run reads it again.
            EXPECT_EQ(dir.run(command, {.file_size = 100}),
                      (Outcome{255, expected.printed, large_picture}));
            EXPECT_EQ(dir.run(command), expected) << path;
            // Replacing the file must not reset its permissions to the defaults.
            EXPECT_EQ(fs::status(dir.path(tool.output)).permissions(), permissions);
            EXPECT_EQ(dir.file_names(), files);
        }
    }
}

// At 65535 by 65535, tarvish would hold about 12.9 GB of pixel bytes. pindrel needs one bit for
// each pixel, about 512 MiB, still twice the limit. It allocates before printing the size, so the
// message stands alone.
TEST(HostileSize, PictureThatCannotBeHeldIsRefusedAndTheEarlierResultKept) {
    const Scratch dir(
        {{"in", header(65535, 65535) + "abc"}, {"pbm", missing(20)}, {"ll.bmp", "earlier"}});
    for (const char* command : {"tarvish in 1 1 0 0", "pindrel in", "kelvane pbm 7"}) {
        EXPECT_EQ(dir.run(split(command), {.memory_mib = 256}),
                  (Outcome{1, "not enough memory\n", "earlier"}))
            << command;
    }
}

// The header promises billions of pixels but four bytes follow. Neither bound changes a byte:
// grisset writes the one whole pixel, 54 + 3 = 57 bytes, and dorvish keeps the fourth byte too.
// Running on to the declared size would fill the disk.
TEST(HostileSize, ToolsWithAnEndTestStopAtTheEndOfTheInput) {
    const Bytes in = header(65535, 65535) + "abcd";
    const Scratch dir({{"in", in}});
    EXPECT_EQ(dir.run(split("grisset in 510"), {.memory_mib = 32}).written, in.substr(0, 57));
    EXPECT_EQ(dir.run(split("dorvish in 255"), {.memory_mib = 32}).written, in);
}

// Sizes made of such bytes are not spelled out here; the test asks that the tool and the model
// agree on them.
TEST(HostileSize, KelvaneTakesAnyByteAsADigit) {
    for (const Bytes& in : {Bytes(20, 0), Bytes("P4\nzzzz 0002\nabc"), Bytes("P4\n0008 zzzz\nabc"),
                            Bytes("P4\n!!!! zzzz\nabc"), Bytes("P4\nzzzz !!!!\nabc")}) {
        for (const std::string mode : {"0", "1", "7"}) {
            EXPECT_EQ(run("kelvane in " + mode, in), model({"kelvane", "in", mode}, in)) << in;
        }
    }
}

// A height of -1 has 65535 in its low two bytes. Both sizes then call for 786420 pixel bytes while
// 750054 follow the header, so the input also ends before the declared picture does.
TEST_P(WritingTool, GoesThroughATopDownPictureAndTheWidestRow) {
    const Words command = GetParam().command();
    for (const Bytes& size : {header(4, -1), header(65535, 4)}) {
        const Bytes in = size + large_picture;
        EXPECT_EQ(Scratch({{"in", in}, {"in2", in}}).run(command), model(command, in, in));
    }
}

}  // namespace
}  // namespace kit::test
