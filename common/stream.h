// Buffered byte streams over file descriptors.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"

namespace kit {

using Byte = std::uint8_t;

// What a read yields once the input is exhausted or has failed. Stored in a byte it is 0xFF.
inline constexpr int end_value = -1;

// The most bytes taken at once: 4096 pixels, few enough to stay in the first-level cache.
inline constexpr std::size_t block_size = 3 * 4096;

// Files are read and written in whole, aligned buffers, which is what the page cache does fastest.
// The fuzzers get small ones, so that their short inputs cross a buffer's edge too.
#ifdef KIT_FUZZ
inline constexpr std::size_t stream_buffer_size = 250;
#else
inline constexpr std::size_t stream_buffer_size = 256 * 1024;
#endif

// The exit status of a run in which a read or a write failed.
inline constexpr int io_failed_status = 255;

// The results of consecutive reads. The holder may change them until the stream's next read.
struct Block {
    std::span<Byte> bytes;
    std::size_t present;  // the input held this many; the rest are end values, stored as 0xFF

    int value(std::size_t k) const { return k < present ? bytes[k] : end_value; }
};

// How most tools report an input that cannot be opened: "file <path>  not found".
Failure not_found(const char* path);

class InputStream {
public:
    // Throws not_found(path), or a Failure with the given message, when `path` cannot be opened or
    // is a directory.
    explicit InputStream(const char* path);
    InputStream(const char* path, const std::string& failure_message);
    ~InputStream();
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    // One byte, 0 to 255, or the end value.
    int get() { return next_ < filled_ || refill() ? buffer_[next_++] : end_value; }

    // The same as `count` calls of get(), for a count of at most block_size.
    Block take(std::size_t count) {
        if (count > filled_ - next_) return take_across_edge(count);
        const Block block{std::span(buffer_).subspan(next_, count), count};
        next_ += count;
        return block;
    }

    // True once a read has met the end of the input or has failed. Never looks ahead.
    bool ended() const { return ended_; }

    // Whether a read of any input, open or closed by now, has failed in this run. To a tool that
    // looks like the end of the input; run_tool() and OutputFile ask here, so that no tool has to.
    static bool any_read_failed() { return any_read_failed_; }
    static void forget_failed_reads() { any_read_failed_ = false; }

    // False for a pipe, socket or terminal, which give each of their bytes only once.
    bool can_be_read_again() const { return can_be_read_again_; }

    bool reads_from(const struct stat& file) const {
        return file.st_dev == file_.st_dev && file.st_ino == file_.st_ino;
    }

private:
    bool refill();
    Block take_across_edge(std::size_t count);

    static inline bool any_read_failed_ = false;

    std::vector<Byte> buffer_ = std::vector<Byte>(stream_buffer_size);
    std::vector<Byte> seam_;  // a block that lies across the buffer's edge, put together
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    bool ended_ = false;
    bool can_be_read_again_ = false;
    int fd_ = -1;
    struct stat file_ {};
};

// Writes to a descriptor that it does not own, and remembers whether any write failed.
class OutputStream {
public:
    explicit OutputStream(int fd) : fd_(fd) {}
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    // Writes the low 8 bits of `value`.
    void put(int value) {
        buffer_[filled_] = static_cast<Byte>(value);
        if (++filled_ == stream_buffer_size) drain();
    }

    void write(std::span<const Byte> bytes);
    void write(std::string_view text) {
        write({reinterpret_cast<const Byte*>(text.data()), text.size()});
    }

    // Writes out the buffer. False when any write since the previous call failed.
    [[nodiscard]] bool finish();

protected:
    int fd_;

private:
    void drain();

    std::vector<Byte> buffer_ = std::vector<Byte>(stream_buffer_size);
    std::size_t filled_ = 0;
    bool failed_ = false;
};

// A tool's result file.
class OutputFile : public OutputStream {
public:
    // Creates or truncates `name`, or throws the Failure "could not open <name>". When the file is
    // one of `inputs` it is left alone instead, and replaced by a close() that succeeds.
    OutputFile(const std::string& name, std::initializer_list<const InputStream*> inputs);
    ~OutputFile();

    // The close result: 0, or io_failed_status when any write or the close failed, or when an
    // input that was to be replaced is kept because a read failed.
    [[nodiscard]] int close();

private:
    void open_replacement(mode_t permissions);

    std::string name_;
    std::string replacement_;  // the temporary file that is to take the name, if there is one
};

}  // namespace kit
