#include "platform/file_stream.h"

#include "platform/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nelin {
namespace {

// The system's description of an error number, without trailing blanks and
// full stops.
std::string Description(int error)
{
    std::string text = std::strerror(error);
    while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
    return text;
}

[[noreturn]] void FailCreate(const std::string& name, int error)
{
    throw FileError("Cannot create file \"" + FullPath(name) + "\". " + Description(error));
}

[[noreturn]] void FailWrite(const std::string& name, int error)
{
    throw FileError("Stream write error", "Cannot write file \"" + FullPath(name) + "\". " + Description(error));
}

// Removes the temporary file unless the write completed.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile()
    {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int& fd() { return fd_; }
    char* path() { return path_.data(); }
    void Keep() { kept_ = true; }

private:
    std::string path_;
    int fd_ = -1;
    bool kept_ = false;
};

// The mode of every saved file: 0666 less the process's umask, whatever
// stood at the name before, so that a save never passes on a set-id, sticky
// or world-writable bit of an earlier file or of a link's target.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The folder that holds `name`.
std::string FolderOf(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// Makes a rename in the folder durable. Best effort: the file is in place
// already, and some file systems cannot flush a folder.
void FlushFolderEntry(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes every byte; 0, or the error number of the write that failed.
int WriteAll(int fd, std::string_view bytes)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return ENOSPC;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

} // namespace

void FlushFileSystem(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        throw FileError("Stream write error", "Cannot flush folder \"" + FullPath(folder) + "\". " + Description(error));
    }
    ::close(fd);
}

void WriteStandardOutput(std::string_view bytes)
{
    if (const int error = WriteAll(STDOUT_FILENO, bytes)) {
        throw FileError("Stream write error", "Cannot write to standard output. " + Description(error));
    }
}

std::string ReadWholeFile(const std::string& name)
{
    const bool standardInput = name == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    const auto fail = [&name](int error) {
        throw FileError("Cannot open file \"" + FullPath(name) + "\". " + Description(error));
    };
    if (fd < 0) fail(errno);
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            if (!standardInput) ::close(fd);
            fail(error);
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    if (!standardInput) ::close(fd);
    return text;
}

std::size_t TextSource::Read(char* buffer, std::size_t size)
{
    const std::size_t count = std::min(size, text_.size());
    std::copy_n(text_.data(), count, buffer);
    text_.remove_prefix(count);
    return count;
}

namespace {

[[noreturn]] void FailOpen(const std::string& name, int error)
{
    throw FileError("Cannot open file \"" + FullPath(name) + "\". " + Description(error));
}

[[noreturn]] void FailRead(const std::string& name, int error)
{
    throw FileError("Stream read error", "Cannot read file \"" + FullPath(name) + "\". " + Description(error));
}

// Reads what there is, retrying when a signal interrupts.
ssize_t ReadSome(int fd, char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

} // namespace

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
    if (fd_ < 0) FailCreate(temporaryFolder + "/", errno);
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

std::string FullPath(const std::string& name)
{
    if (!name.empty() && name.front() == '/') return name;
    std::string directory(4096, '\0');
    if (!::getcwd(directory.data(), directory.size())) return name;
    directory.resize(std::strlen(directory.c_str()));
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory + name;
}

void WriteWholeFile(const std::string& name, std::string_view bytes, Durability durability)
{
    struct stat existing {};
    const bool exists = ::stat(name.c_str(), &existing) == 0;
    // A target that may not be written, or is no file, cannot be created.
    if (exists && S_ISDIR(existing.st_mode)) FailCreate(name, EISDIR);
    if (exists && ::access(name.c_str(), W_OK) != 0) FailCreate(name, errno);

    TemporaryFile temporary(name + ".XXXXXX");
    temporary.fd() = ::mkstemp(temporary.path());
    if (temporary.fd() < 0) {
        temporary.Keep(); // nothing was created
        FailCreate(name, errno);
    }
    if (::fchmod(temporary.fd(), NewFileMode()) != 0) FailCreate(name, errno);

    if (const int error = WriteAll(temporary.fd(), bytes)) FailWrite(name, error);
    // The data reaches the disk before the new name does: a crash then
    // leaves the earlier file or the whole new one, never an empty one.
    if (durability == Durability::Flushed && ::fsync(temporary.fd()) != 0) FailWrite(name, errno);
    const int fd = temporary.fd();
    temporary.fd() = -1;
    if (::close(fd) != 0) FailWrite(name, errno);
    if (::rename(temporary.path(), name.c_str()) != 0) FailCreate(name, errno);
    temporary.Keep();
    if (durability == Durability::Flushed) FlushFolderEntry(FolderOf(name));
}

} // namespace nelin
