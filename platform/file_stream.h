#pragma once
// Files that are created or replaced whole, over POSIX calls so that a
// failure can tell its cause.

#include <string>
#include <string_view>
#include <vector>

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

// Flushes to disk whatever was written to the file system that holds the
// folder. Throws FileError.
void FlushFileSystem(const std::string& folder);

// Writes every byte to standard output. Throws FileError.
void WriteStandardOutput(std::string_view bytes);

// Bytes read piece by piece: a file, standard input or a text in memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buffer`; 0 only at the end. Throws FileError.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    // Starts again from the first byte. Throws FileError.
    virtual void Rewind() = 0;
};

// A text in memory.
class TextSource : public ByteSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    std::size_t Read(char* buffer, std::size_t size) override;
    void Rewind() override { read_ = 0; }

private:
    std::string_view text_;
    std::size_t read_ = 0;
};

// A file read from its start, again after Rewind. Standard input ("-") is
// first copied to a temporary file, so that it can be read twice too.
// Throws FileError "Cannot open file "<full path>". <reason>".
class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& name);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    std::size_t Read(char* buffer, std::size_t size) override;
    void Rewind() override;

private:
    std::string name_;
    int fd_ = -1;
};

// Creates the folder and the folders above it that are missing. Throws
// FileError.
void CreateFolders(const std::string& folder);

// The names in a folder, without "." and "..". Throws FileError.
std::vector<std::string> FolderEntries(const std::string& folder);

// Removes a file; one that is gone already is no error. Throws FileError.
void RemoveFile(const std::string& name);

// A folder held by one process at a time: a lock that every FolderLock
// respects, released when the object goes or the process ends, however it
// ends. Throws FileError when the folder cannot be opened.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // False when another process holds the folder.
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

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

// The current working directory joined with a relative name; the name
// itself when it is absolute or the directory cannot be told.
std::string FullPath(const std::string& name);

} // namespace nelin
