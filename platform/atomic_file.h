#pragma once
// Files that are created or replaced whole, and files written a piece at a
// time, over POSIX calls so that a failure can tell its cause.

#include <cstddef>
#include <string>
#include <string_view>

namespace nelin {

// When a written file reaches the disk: before WriteWholeFile returns, or
// with the next FlushFileSystem (for a program that writes thousands).
enum class Durability { Flushed, Deferred };

// Writes `bytes` to the file `name` (relative names are taken from the
// current working directory), creating it or replacing it. The bytes go to
// a temporary file in the same folder first, flushed to disk, and renamed
// over the target only once complete; on any failure it is removed, so the
// target holds either its earlier content or the new one, never a part,
// even after a crash. A symbolic link at the name is replaced, not written
// through. The file gets the mode 0666 less the umask, whatever stood there.
// Throws FileError:
//   "Cannot create file "<full path>". <the system's description>" when the
//   file cannot be created or replaced,
//   "Stream write error" when writing fails (a full disk, a size limit).
void WriteWholeFile(const std::string& name, std::string_view bytes,
                    Durability durability = Durability::Flushed);

// Writes `bytes` to the file `name`, which must not exist yet, for a program
// that fills a folder of its own with thousands of files: the file is
// created exclusively (anything at the name, a link too, refuses it) and
// written in place, with the mode 0666 less the umask. A failure removes
// what was created. Nothing is flushed: FlushFileSystem does that for all.
// Throws FileError as WriteWholeFile does.
void WriteNewFile(const std::string& name, std::string_view bytes);

// The mode a new file gets: 0666 less the umask.
unsigned NewFileMode();

// Flushes to disk whatever was written to the file system that holds the
// folder. Throws FileError.
void FlushFileSystem(const std::string& folder);

// Writes every byte to standard output. Throws FileError.
void WriteStandardOutput(std::string_view bytes);

// A file written a piece at a time, created empty (replacing what stood at
// the name). Each piece is written whole or, when writing fails, not at
// all: the file is cut back to where it was.
class AppendedFile {
public:
    explicit AppendedFile(const std::string& name); // throws FileError
    ~AppendedFile();
    AppendedFile(const AppendedFile&) = delete;
    AppendedFile& operator=(const AppendedFile&) = delete;
    void Append(std::string_view bytes); // throws FileError

private:
    std::string name_;
    int fd_ = -1;
    std::size_t size_ = 0;
};

} // namespace nelin
