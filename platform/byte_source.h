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

} // namespace nelin
