#include "platform/atomic_file.h"

#include "platform/system_calls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nelin {
namespace {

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

} // namespace

unsigned NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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

void WriteNewFile(const std::string& name, std::string_view bytes)
{
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) FailCreate(name, errno);
    int error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(name.c_str());
        FailWrite(name, error);
    }
}

void FlushFileSystem(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        FailFlush(folder, error);
    }
    ::close(fd);
}

void WriteStandardOutput(std::string_view bytes)
{
    if (const int error = WriteAll(STDOUT_FILENO, bytes)) {
        throw FileError("Stream write error", FileOperation::WriteOutput, "-", error);
    }
}

AppendedFile::AppendedFile(const std::string& name) : name_(name)
{
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) FailCreate(name, errno);
}

AppendedFile::~AppendedFile()
{
    ::close(fd_);
}

void AppendedFile::Append(std::string_view bytes)
{
    if (const int error = WriteAll(fd_, bytes)) {
        // What went in of the piece comes out again.
        if (::ftruncate(fd_, static_cast<off_t>(size_)) == 0) ::lseek(fd_, static_cast<off_t>(size_), SEEK_SET);
        FailWrite(name_, error);
    }
    size_ += bytes.size();
}

} // namespace nelin
