// Runs a tool on a case made by libFuzzer, and aborts when it differs from the model in anything.
//
// A case is one byte that picks one of FUZZED_TOOLS, a line with the number arguments, and the
// input file. For two inputs, the first "|" divides the rest between them.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <utility>

#include "tests/support/model.h"

#define TOOL(name) int name##_main(int argc, char** argv);
FUZZED_TOOLS
#undef TOOL

namespace {

using namespace kit::test;
namespace fs = std::filesystem;

using Main = int(int, char**);
#define TOOL(name) {#name, name##_main},
constexpr std::pair<std::string_view, Main*> fuzzed_tools[] = {FUZZED_TOOLS};
#undef TOOL

// A few header bytes can ask for gigabytes of output, which is slow and shows nothing new.
constexpr std::int64_t most_pixels = 1 << 17;

// Removes from `text` all up to and including the first `separator`, and returns what came before.
Bytes cut(Bytes& text, char separator) {
    const Bytes front = text.substr(0, text.find(separator));
    text.erase(0, front.size() + 1);
    return front;
}

// The working directory of the tools. It is entered only for a run, since libFuzzer has paths too.
class Workplace {
public:
    Workplace() {
        if (::mkdtemp(directory_.data()) == nullptr) std::abort();
    }
    ~Workplace() { fs::remove_all(directory_); }

    Outcome run(Main* main, Words command, const char* output, const Bytes& in, const Bytes& in2) {
        const fs::path home = fs::current_path();
        fs::current_path(directory_);
        std::ofstream("in", std::ios::binary) << in;
        std::ofstream("in2", std::ios::binary) << in2;
        const int console = ::creat("console", 0600);
        ::dup2(console, STDOUT_FILENO);
        ::close(console);

        std::vector<char*> argv;
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        Outcome outcome{
            main(static_cast<int>(command.size()), argv.data()), collect("console"), {}};
        if (output != nullptr) outcome.written = collect(output);

        fs::remove("in");
        fs::remove("in2");
        fs::current_path(home);
        return outcome;
    }

private:
    static Bytes collect(const char* name) {
        Bytes content(fs::file_size(name), 0);
        std::ifstream(name, std::ios::binary).read(content.data(), std::ssize(content));
        fs::remove(name);
        return content;
    }

    std::string directory_ = fs::temp_directory_path() / "kit-fuzz-XXXXXX";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Workplace workplace;
    if (size == 0) return 0;
    const auto& chosen = fuzzed_tools[data[0] % std::size(fuzzed_tools)];
    const Tool& tool = *std::find_if(std::begin(all_tools), std::end(all_tools),
                                     [&](const Tool& t) { return t.name == chosen.first; });

    Bytes rest(data + 1, data + size);
    Bytes line = cut(rest, '\n');
    line = cut(line, '\0');  // an argument cannot hold one
    Words numbers;
    while (!line.empty()) numbers.push_back(cut(line, ' '));
    const Bytes in = tool.inputs == 2 ? cut(rest, '|') : std::exchange(rest, {});
    if (stated_pixels(tool.name, in) > most_pixels) return 0;

    const Words command = tool.command(numbers);
    if (workplace.run(chosen.second, command, tool.output, in, rest) != model(command, in, rest)) {
        std::cerr << tool << " differs from the model\n";
        std::abort();
    }
    return 0;
}
