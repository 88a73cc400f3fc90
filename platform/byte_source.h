#pragma once
// Bytes read piece by piece: a file, standard input or a text in memory.

#include <cstddef>
#include <string>
#include <string_view>

namespace nelin {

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

// Bytes written to a temporary file that has no name (it goes with the
// process) and read back from its start. Throws FileError naming the
// temporary folder ($TMPDIR, else /tmp).
class TemporaryFile : public ByteSource {
public:
    TemporaryFile();
    ~TemporaryFile() override;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    void Append(std::string_view bytes);
    std::size_t Read(char* buffer, std::size_t size) override;
    void Rewind() override;

private:
    std::string folder_;
    int fd_ = -1;
};

// A file, or standard input ("-"), as it was when opened: its bytes are
// copied to a temporary file first, so that a file that changes, a pipe or
// a FIFO reads the same at every Rewind. Throws FileError "Cannot open file
// "<full path>". <reason>" and the like.
class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& name);
    std::size_t Read(char* buffer, std::size_t size) override { return copy_.Read(buffer, size); }
    void Rewind() override { copy_.Rewind(); }

private:
    TemporaryFile copy_;
};

} // namespace nelin
