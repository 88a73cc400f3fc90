#pragma once
// The one error type that reaches an event handler. Its message is the text
// the user is shown, in UTF-8 and without the closing full stop that the error
// box adds.

#include <stdexcept>
#include <string>
#include <string_view>

namespace nelin {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A field text that is not a number of the expected kind.
class ConversionError : public Error {
public:
    using Error::Error;
};

enum class FloatFault { DivisionByZero, InvalidOperation, Overflow };

// A division by zero, an invalid operation or an overflow, detected before
// the faulty value could be stored anywhere.
class FloatingPointError : public Error {
public:
    explicit FloatingPointError(FloatFault fault);
    FloatFault fault() const noexcept { return fault_; }

private:
    FloatFault fault_;
};

// What could not be done with a file.
enum class FileOperation {
    Other,         // no call of the system's: a picture that could not be made
    Create,        // create or replace a file, make a folder
    Write,         // write a file's bytes
    FlushToDisk,   // bring written files to the disk
    Open,          // open a file or folder to read
    Read,          // read a file's or folder's bytes
    Remove,        // remove a file
    ReadInput,     // read standard input
    WriteOutput,   // write standard output
};

// A file that could not be created, written or read. The message is the
// one the window shows; the operation, the file's full path and the
// system's error number, taken at once when the call failed, let the
// command line tell which file and why.
class FileError : public Error {
public:
    explicit FileError(const std::string& message) : Error(message) {}
    FileError(const std::string& message, FileOperation operation, std::string path, int error)
        : Error(message), operation_(operation), path_(std::move(path)), errno_(error)
    {
    }
    FileOperation Operation() const noexcept { return operation_; }
    const std::string& Path() const noexcept { return path_; }
    int Errno() const noexcept { return errno_; }

private:
    FileOperation operation_ = FileOperation::Other;
    std::string path_;
    int errno_ = 0;
};

// The system's description of an error number, without trailing blanks
// and full stops: "No such file or directory".
std::string SystemDescription(int error);

// A text the user typed or pasted, as a message quotes it: each NUL byte
// shown as "␀" (U+2400), so that the message stays one whole C string, and a
// text of more than QuotedTextLimit characters shortened in the middle to its
// first and last QuotedTextLimit / 2 with "…" between them, so that a huge
// paste gives a readable message. Shorter texts stay as they are.
inline constexpr std::size_t QuotedTextLimit = 300;
std::string QuotedText(std::string_view text);

} // namespace nelin
