#pragma once
// The platform's own helpers over POSIX calls for the file modules: each
// failure raised as a FileError with the error number that the failing
// call left, taken by the caller before anything else can change it.

#include "platform/errors.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace nelin {

[[noreturn]] void FailCreate(const std::string& name, int error);
[[noreturn]] void FailCreateFolder(const std::string& name, int error);
[[noreturn]] void FailWrite(const std::string& name, int error);
[[noreturn]] void FailFlush(const std::string& folder, int error);
[[noreturn]] void FailOpen(const std::string& name, int error);
// "-" is standard input.
[[noreturn]] void FailRead(const std::string& name, int error);
[[noreturn]] void FailRemove(const std::string& name, int error);

// Reads what there is, retrying when a signal interrupts; -1 with errno
// set on failure.
ssize_t ReadSome(int fd, char* buffer, std::size_t size);

// Writes every byte; 0, or the error number of the write that failed.
int WriteAll(int fd, std::string_view bytes);

} // namespace nelin
