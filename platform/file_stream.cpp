#include "platform/file_stream.h"

#include "platform/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// The reason of an error number in Slovak, for the messages of the
// command line; the system's own words for the rarer ones.
std::string SlovakReason(int error)
{
    switch (error) {
    case ENOENT:
        return "taký súbor ani priečinok nie je";
    case EACCES:
    case EPERM:
        return "prístup zamietnutý";
    case ENOSPC:
        return "na disku nie je miesto";
    case EDQUOT:
        return "kvóta disku je prekročená";
    case EFBIG:
        return "súbor by bol väčší, ako sa smie";
    case EROFS:
        return "systém súborov je len na čítanie";
    case EISDIR:
        return "je to priečinok";
    case ENOTDIR:
        return "časť cesty nie je priečinok";
    case EEXIST:
        return "už existuje";
    case ENAMETOOLONG:
        return "meno je príliš dlhé";
    case EIO:
        return "chyba vstupu a výstupu";
    case EMFILE:
    case ENFILE:
        return "priveľa otvorených súborov";
    default:
        break;
    }
    return Description(error);
}

// A file error: the window's message, and for the command line the file,
// what could not be done with it and why.
[[noreturn]] void Fail(const std::string& message, std::string_view what, const std::string& name, int error)
{
    throw FileError(message, "súbor „" + FullPath(name) + "“ " + std::string(what) + ": " + SlovakReason(error));
}

[[noreturn]] void FailCreate(const std::string& name, int error)
{
    Fail("Cannot create file \"" + FullPath(name) + "\". " + Description(error), "sa nedá vytvoriť", name, error);
}

[[noreturn]] void FailWrite(const std::string& name, int error)
{
    Fail("Stream write error", "sa nedá zapísať", name, error);
}

[[noreturn]] void FailOpen(const std::string& name, int error)
{
    Fail("Cannot open file \"" + FullPath(name) + "\". " + Description(error), "sa nedá otvoriť", name, error);
}

[[noreturn]] void FailRead(const std::string& name, int error)
{
    if (name == "-") throw FileError("Stream read error", "štandardný vstup sa nedá čítať: " + SlovakReason(error));
    Fail("Stream read error", "sa nedá čítať", name, error);
}

// Reads what there is, retrying when a signal interrupts.
ssize_t ReadSome(int fd, char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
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
        Fail("Stream write error", "sa nedá zapísať na disk", folder, error);
    }
    ::close(fd);
}

void WriteStandardOutput(std::string_view bytes)
{
    if (const int error = WriteAll(STDOUT_FILENO, bytes)) {
        throw FileError("Stream write error", "štandardný výstup sa nedá zapísať: " + SlovakReason(error));
    }
}

std::size_t TextSource::Read(char* buffer, std::size_t size)
{
    const std::size_t count = std::min(size, text_.size() - read_);
    std::copy_n(text_.data() + read_, count, buffer);
    read_ += count;
    return count;
}

void CreateFolders(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            Fail("Cannot create folder \"" + FullPath(part) + "\". " + Description(errno), "sa nedá vytvoriť", part,
                 errno);
        }
        if (slash == std::string::npos) break;
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) FailOpen(folder, errno);
    if (!S_ISDIR(status.st_mode)) FailOpen(folder, ENOTDIR);
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) FailOpen(folder, errno);
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    const int error = errno;
    ::closedir(listing);
    if (error != 0) FailRead(folder, error);
    std::sort(names.begin(), names.end());
    return names;
}

void RemoveFile(const std::string& name)
{
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) {
        Fail("Cannot remove file \"" + FullPath(name) + "\". " + Description(errno), "sa nedá zmazať", name, errno);
    }
}

FolderLock::FolderLock(const std::string& folder)
{
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) FailOpen(folder, errno);
    held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

FolderLock::~FolderLock()
{
    ::close(fd_); // releases the lock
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
