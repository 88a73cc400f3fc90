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

// A file that could not be created, written or read. The message is the
// one the window shows; the detail, for the command line, names the file,
// what could not be done and the system's reason, in Slovak (the window's
// "Stream write error" names neither).
class FileError : public Error {
public:
    explicit FileError(const std::string& message) : Error(message), detail_(message) {}
    FileError(const std::string& message, std::string detail) : Error(message), detail_(std::move(detail)) {}
    const std::string& Detail() const noexcept { return detail_; }

private:
    std::string detail_;
};

// A text the user typed or pasted, as a message quotes it: each NUL byte
// shown as "␀" (U+2400), so that the message stays one whole C string, and a
// text of more than QuotedTextLimit characters shortened in the middle to its
// first and last QuotedTextLimit / 2 with "…" between them, so that a huge
// paste gives a readable message. Shorter texts stay as they are.
inline constexpr std::size_t QuotedTextLimit = 300;
std::string QuotedText(std::string_view text);

} // namespace nelin
