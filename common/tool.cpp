#include "common/tool.h"

#include <algorithm>
#include <csignal>
#include <new>

#include "common/console.h"
#include "common/failure.h"

namespace kit {
namespace {

// 16, which is a digit of no base, for any other character.
unsigned digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 16;
}

}  // namespace

std::optional<std::int32_t> parse_number(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || digit_value(text.front()) > 9) return std::nullopt;

    unsigned base = text.starts_with('0') ? 8 : 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (digit_value(c) >= base) break;
        value = value * base + digit_value(c);
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

int run_tool(int argc, char** argv, const Usage& usage, int (*body)(const Arguments&)) {
    // Reaching the file size limit is a failed write like any other, not a reason to dump core.
    std::signal(SIGXFSZ, SIG_IGN);
    InputStream::forget_failed_reads();  // the fuzzers make many runs in one process

    OutputStream& out = console();
    const Arguments args(argc, argv);
    int status = 1;
    try {
        if (args.has(usage.required)) {
            status = body(args);
        } else {
            out.write(usage.text);
        }
    } catch (const Failure& failure) {
        out.write(failure.message);
        status = failure.status;
    } catch (const std::bad_alloc&) {
        out.write("not enough memory\n");
    }
    const bool printed = out.finish();
    const bool io_failed = !printed || InputStream::any_read_failed();
    return status == 0 && io_failed ? io_failed_status : status;
}

}  // namespace kit
