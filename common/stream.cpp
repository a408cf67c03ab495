#include "common/stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kit {

Failure not_found(const char* path) {
    return {"file " + std::string(path) + "  not found\n"};
}

InputStream::InputStream(const char* path) : InputStream(path, not_found(path).message) {}

InputStream::InputStream(const char* path, const std::string& failure_message)
    : fd_(::open(path, O_RDONLY)) {
    if (fd_ < 0) throw Failure{failure_message};
    // A directory opens, but can never be read. Refusing it here spares the earlier result.
    if (::fstat(fd_, &file_) != 0 || S_ISDIR(file_.st_mode)) {
        ::close(fd_);
        throw Failure{failure_message};
    }
    // Asked now, since a terminal that has hung up no longer says that it is one.
    can_be_read_again_ = !S_ISFIFO(file_.st_mode) && !S_ISSOCK(file_.st_mode) && !::isatty(fd_);
}

InputStream::~InputStream() {
    ::close(fd_);
}

bool InputStream::refill() {
    while (!ended_) {
        const ssize_t count = ::read(fd_, buffer_.data(), buffer_.size());
        if (count > 0) {
            next_ = 0;
            filled_ = static_cast<std::size_t>(count);
            return true;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) any_read_failed_ = true;
        ended_ = true;
    }
    return false;
}

Block InputStream::take_across_edge(std::size_t count) {
    if (seam_.size() < count) seam_.resize(count);
    std::size_t present = 0;
    while (present < count && (next_ < filled_ || refill())) {
        const std::size_t piece = std::min(count - present, filled_ - next_);
        std::copy_n(&buffer_[next_], piece, &seam_[present]);
        next_ += piece;
        present += piece;
    }
    std::fill_n(seam_.data() + present, count - present, static_cast<Byte>(end_value));
    return {std::span(seam_).first(count), present};
}

void OutputStream::write(std::span<const Byte> bytes) {
    while (!bytes.empty()) {
        const std::size_t piece = std::min(bytes.size(), stream_buffer_size - filled_);
        std::copy_n(bytes.data(), piece, &buffer_[filled_]);
        bytes = bytes.subspan(piece);
        filled_ += piece;
        if (filled_ == stream_buffer_size) drain();
    }
}

// After a failure nothing more is written, so what did get out is a true prefix of the result.
void OutputStream::drain() {
    for (std::size_t done = 0; done < filled_ && !failed_;) {
        const ssize_t count = ::write(fd_, &buffer_[done], filled_ - done);
        if (count > 0) {
            done += static_cast<std::size_t>(count);
        } else {
            failed_ = count == 0 || errno != EINTR;
        }
    }
    filled_ = 0;
}

bool OutputStream::finish() {
    drain();
    return !std::exchange(failed_, false);
}

OutputFile::OutputFile(const std::string& name, std::initializer_list<const InputStream*> inputs)
    : OutputStream(-1), name_(name) {
    struct stat existing {};
    const bool is_input = ::stat(name.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
                          std::any_of(inputs.begin(), inputs.end(), [&](const InputStream* input) {
                              return input->reads_from(existing);
                          });
    if (is_input) {
        open_replacement(existing.st_mode & 0777);
    } else {
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    }
    if (fd_ < 0) throw Failure{"could not open " + name + "\n"};
}

void OutputFile::open_replacement(mode_t permissions) {
    // A rename would get around the write protection of the file it replaces.
    if (::access(name_.c_str(), W_OK) != 0) return;
    replacement_ = name_ + ".XXXXXX";
    fd_ = ::mkstemp(replacement_.data());
    if (fd_ >= 0) ::fchmod(fd_, permissions);  // may fail where a file system has no permissions
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!replacement_.empty()) ::unlink(replacement_.c_str());
}

int OutputFile::close() {
    const bool written = finish();
    const bool closed = ::close(std::exchange(fd_, -1)) == 0;
    if (!written || !closed) return io_failed_status;
    if (!replacement_.empty()) {
        // A result made from part of an input must not replace what may be the only copy.
        if (InputStream::any_read_failed()) return io_failed_status;
        if (std::rename(replacement_.c_str(), name_.c_str()) != 0) return io_failed_status;
        replacement_.clear();
    }
    return 0;
}

}  // namespace kit
