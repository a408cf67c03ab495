/*
 * Runs a built tool as a child process in a temporary directory and gathers its exit status,
 * standard output and output file into an Outcome. Scratch creates the directory with its input
 * files and forks; the child redirects its output, takes on its limits and then becomes the tool.
 * The parent drains the pipe, waits, and only then reads what the child left on disk. The
 * remaining functions build input bytes and expected text.
 */
#include "tests/support/harness.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>
#include <system_error>

namespace kit::test {
namespace {

namespace fs = std::filesystem;

// Wrap the system call itself, because errno is read here as that call left it.
void require(bool succeeded, const char* call) {
    if (!succeeded) throw std::system_error(errno, std::generic_category(), call);
}

void set_limit(int resource, rlim_t value) {
    // The hard limit drops along with the soft one, so an unprivileged tool cannot raise it again.
    const rlimit limit{value, value};
    ::setrlimit(resource, &limit);
}

// In the child, before it becomes the tool.
void impose(const Limits& limits) {
    ::alarm(120);  // a tool that hangs dies of a signal
    // This replaces the pipe that run() put on the standard output, so it has to come after that
    // redirection.
    if (limits.console_full) ::dup2(::open("/dev/full", O_WRONLY), STDOUT_FILENO);
    if (limits.file_size) set_limit(RLIMIT_FSIZE, *limits.file_size);
    if (limits.bad_sector) {
        const auto& [path, offset, pass] = *limits.bad_sector;
        const std::string place = std::to_string(offset) + " " + std::to_string(pass) + " " + path;
        ::setenv("KIT_BAD_SECTOR", place.c_str(), 1);
        ::setenv("LD_PRELOAD", KIT_BAD_SECTOR_LIBRARY, 1);
        ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);  // it would insist on being first
    }
    if (!limits.memory_mib) return;
    if (KIT_SANITIZE) {
        // The sanitizer needs a vast address space, so its allocator has to refuse instead. It
        // warns when it does; an error still shows, in the exit status.
        const std::string options =
            "allocator_may_return_null=1:log_path=../log:exitcode=99:max_allocation_size_mb=" +
            std::to_string(*limits.memory_mib);
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    } else {
        // Mebibytes to bytes: 64 becomes 67108864.
        set_limit(RLIMIT_AS, *limits.memory_mib << 20);
    }
}

std::string abridged(const Bytes& text) {
    return testing::PrintToString(text.substr(0, 400)) + " (" + std::to_string(text.size()) +
           " bytes)";
}

}  // namespace

Scratch::Scratch(Files files) {
    std::string name = fs::temp_directory_path() / "kit-test-XXXXXX";
    // mkdtemp fills in the X characters in place, hence the writable string.
    require(::mkdtemp(name.data()) != nullptr, "mkdtemp");
    root_ = name;
    // The tool works one level below the root, so that "../stderr" and "../log" stay out of
    // file_names().
    fs::create_directory(path(""));
    for (const auto& [file, content] : files) write(file, content);
}

Scratch::~Scratch() {
    // The overload with an error code does not throw, as a destructor must not.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void Scratch::write(const std::string& name, const Bytes& content) const {
    // Without the flush, a failed write could go unnoticed until the stream's destructor, after
    // the state was tested.
    require(bool(std::ofstream(path(name), std::ios::binary) << content << std::flush), "write");
}

std::optional<Bytes> Scratch::read(const std::string& name) const {
    // An absent file gives nullopt, an empty one an empty string.
    if (!fs::is_regular_file(path(name))) return std::nullopt;
    std::ostringstream content;
    content << std::ifstream(path(name), std::ios::binary).rdbuf();
    return content.str();
}

Words Scratch::file_names() const {
    Words names;
    for (const auto& entry : fs::directory_iterator(path(""))) {
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

Outcome Scratch::run(const Words& command, const Limits& limits) const {
    const std::string program = KIT_BIN_DIR "/" + command[0];
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    // A pipe, since a file would be subject to the file size limit.
    int console[2];
    // Both ends close on exec, but the copy that dup2 makes stays open as the tool's standard
    // output.
    require(::pipe2(console, O_CLOEXEC) == 0, "pipe");
    const pid_t child = ::fork();
    require(child >= 0, "fork");
    if (child == 0) {
        // This comes first because "../stderr" is relative to the work directory.
        if (::chdir(path("").c_str()) != 0) ::_exit(126);
        ::dup2(console[1], STDOUT_FILENO);
        ::dup2(::creat("../stderr", 0600), STDERR_FILENO);
        impose(limits);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(console[1]);
    Outcome outcome;
    char buffer[1 << 16];
    // Draining comes before waitpid: a tool that prints more than the pipe holds would otherwise
    // block forever. The loop ends only once the parent's own write end is closed too.
    for (ssize_t count; (count = ::read(console[0], buffer, sizeof buffer)) > 0;) {
        outcome.printed.append(buffer, count);
    }
    ::close(console[0]);

    int status = 0;
    require(::waitpid(child, &status, 0) == child, "waitpid");
    EXPECT_TRUE(WIFEXITED(status)) << command[0] << " died of signal " << WTERMSIG(status);
    EXPECT_EQ(read("../stderr"), "") << command[0] << " wrote to the standard error";
    // Death by a signal gives -1, which no exit status equals.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.written = read(command[0] == "pakkom" ? "ll3" : "ll.bmp");
    return outcome;
}

Words split(std::string_view text, char separator) {
    Words pieces;
    std::istringstream stream{std::string(text)};
    // Adjacent separators give an empty piece, a trailing one gives none, and empty text gives no
    // pieces.
    for (std::string piece; std::getline(stream, piece, separator);) pieces.push_back(piece);
    return pieces;
}

Outcome run(const std::string& command_line, const Bytes& in, const Bytes& in2) {
    return Scratch({{"in", in}, {"in2", in2}}).run(split(command_line));
}

Bytes bytes(std::initializer_list<int> values) {
    return Bytes(values.begin(), values.end());
}

Bytes repeat(const Bytes& piece, std::size_t count) {
    Bytes whole;
    while (count-- > 0) whole += piece;
    return whole;
}

Bytes header(int x, int y) {
    Bytes result(54, 0);
    // The filler runs from 66 to 119, so no byte of it is zero. The sizes then go in low byte
    // first: 300 becomes 44, 1.
    std::iota(result.begin(), result.end(), 'B');
    result.replace(18, 2, bytes({x, x >> 8}));
    result.replace(22, 2, bytes({y, y >> 8}));
    return result;
}

std::string size_line(int x, int y) {
    return "x=" + std::to_string(x) + " y=" + std::to_string(y) + " \n";
}

void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << "status " << outcome.status << ", printed " << abridged(outcome.printed) << ", wrote "
         << (outcome.written ? abridged(*outcome.written) : "no file");
}

}  // namespace kit::test
