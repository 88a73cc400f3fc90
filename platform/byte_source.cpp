/*
 * Supplies bytes that can be read again from the first byte: from a text in memory, or from an
 * unnamed temporary file. FileSource fills that temporary file with a whole file or standard
 * input, then rewinds it, and serves every later Read and Rewind from this copy. Reads are
 * expected only after that rewind, since Append leaves the offset at the end.
 */
#include "platform/byte_source.h"

#include "platform/system_calls.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace nelin {

std::size_t TextSource::Read(char* buffer, std::size_t size)
{
    // read_ never passes text_.size(), so the subtraction cannot wrap: with a 10-byte text, 7 read
    // and size 5, count is 3, and every call after that returns 0.
    const std::size_t count = std::min(size, text_.size() - read_);
    std::copy_n(text_.data() + read_, count, buffer);
    read_ += count;
    return count;
}

TemporaryFile::TemporaryFile()
{
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    folder_ = folder && *folder ? folder : "/tmp";
    fd_ = ::open(folder_.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        // errno is saved before the path string is built, which could change it.
        const int error = errno;
        FailCreate(folder_ + "/", error);
    }
}

TemporaryFile::~TemporaryFile()
{
    if (fd_ >= 0) ::close(fd_);
}

void TemporaryFile::Append(std::string_view bytes)
{
    if (const int error = WriteAll(fd_, bytes)) FailWrite(folder_ + "/", error);
}

std::size_t TemporaryFile::Read(char* buffer, std::size_t size)
{
    const ssize_t got = ReadSome(fd_, buffer, size);
    if (got < 0) FailRead(folder_ + "/", errno);
    return static_cast<std::size_t>(got);
}

void TemporaryFile::Rewind()
{
    if (::lseek(fd_, 0, SEEK_SET) < 0) FailRead(folder_ + "/", errno);
}

FileSource::FileSource(const std::string& name)
{
    int input = STDIN_FILENO;
    if (name != "-") {
        input = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (input < 0) FailOpen(name, errno);
    }
    // Closes the opened file on every exit, FailRead's throw included, but leaves standard input
    // open.
    struct Closing {
        int fd;
        ~Closing()
        {
            if (fd != STDIN_FILENO) ::close(fd);
        }
    } closing{input};
    char buffer[65536];
    for (;;) {
        const ssize_t got = ReadSome(input, buffer, sizeof buffer);
        if (got < 0) FailRead(name, errno);
        if (got == 0) break;
        copy_.Append(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    // The copy loop leaves the offset at the end, so without this the first Read would return 0.
    copy_.Rewind();
}

} // namespace nelin
