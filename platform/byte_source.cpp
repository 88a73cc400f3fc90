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
    const std::size_t count = std::min(size, text_.size() - read_);
    std::copy_n(text_.data() + read_, count, buffer);
    read_ += count;
    return count;
}

FileSource::FileSource(const std::string& name) : name_(name)
{
    if (name != "-") {
        fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) FailOpen(name, errno);
        return;
    }
    // A temporary file that has no name: it goes with the process.
    const char* folder = std::getenv("TMPDIR");
    const std::string temporaryFolder = folder && *folder ? folder : "/tmp";
    fd_ = ::open(temporaryFolder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        const int error = errno;
        FailCreate(temporaryFolder + "/", error);
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ReadSome(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0) FailRead(name, errno);
        if (got == 0) break;
        if (const int error = WriteAll(fd_, std::string_view(buffer, static_cast<std::size_t>(got)))) {
            FailWrite(temporaryFolder + "/", error);
        }
    }
    Rewind();
}

FileSource::~FileSource()
{
    if (fd_ >= 0) ::close(fd_);
}

std::size_t FileSource::Read(char* buffer, std::size_t size)
{
    const ssize_t got = ReadSome(fd_, buffer, size);
    if (got < 0) FailRead(name_, errno);
    return static_cast<std::size_t>(got);
}

void FileSource::Rewind()
{
    if (::lseek(fd_, 0, SEEK_SET) < 0) FailRead(name_, errno);
}

} // namespace nelin
