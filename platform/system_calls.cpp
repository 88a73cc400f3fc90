/*
 * Turns failed POSIX file calls into FileError exceptions, and wraps read and write so that a
 * signal interruption is retried. Each Fail function takes the error number its caller captured,
 * resolves the name with FullPath, and throws. The create, open and remove variants put the path
 * and SystemDescription of the error into the message. The read, write and flush variants use a
 * fixed "Stream ... error" text and carry the path only in the exception. ReadSome and WriteAll
 * return error results instead of throwing, so a caller can pass them to a Fail function.
 */
#include "platform/system_calls.h"

#include "platform/folders.h"

#include <cerrno>
#include <unistd.h>

namespace nelin {

void FailCreate(const std::string& name, int error)
{
    const std::string path = FullPath(name);
    throw FileError("Cannot create file \"" + path + "\". " + SystemDescription(error), FileOperation::Create, path,
                    error);
}

void FailCreateFolder(const std::string& name, int error)
{
    const std::string path = FullPath(name);
    throw FileError("Cannot create folder \"" + path + "\". " + SystemDescription(error), FileOperation::Create, path,
                    error);
}

void FailWrite(const std::string& name, int error)
{
    throw FileError("Stream write error", FileOperation::Write, FullPath(name), error);
}

void FailFlush(const std::string& folder, int error)
{
    throw FileError("Stream write error", FileOperation::FlushToDisk, FullPath(folder), error);
}

void FailOpen(const std::string& name, int error)
{
    const std::string path = FullPath(name);
    throw FileError("Cannot open file \"" + path + "\". " + SystemDescription(error), FileOperation::Open, path, error);
}

void FailRead(const std::string& name, int error)
{
    // Standard input has no file path, so "-" is kept as it is rather than resolved by FullPath,
    // and is classed as ReadInput instead of Read.
    if (name == "-") throw FileError("Stream read error", FileOperation::ReadInput, "-", error);
    throw FileError("Stream read error", FileOperation::Read, FullPath(name), error);
}

void FailRemove(const std::string& name, int error)
{
    const std::string path = FullPath(name);
    throw FileError("Cannot remove file \"" + path + "\". " + SystemDescription(error), FileOperation::Remove, path,
                    error);
}

ssize_t ReadSome(int fd, char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        // A read interrupted before any byte arrived gives -1 with EINTR and is simply repeated; 0
        // (end of file) and every other error go back to the caller unchanged.
        if (got >= 0 || errno != EINTR) return got;
    }
}

int WriteAll(int fd, std::string_view bytes)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // A write may take fewer bytes than asked. For example, 10 bytes with a first write of 4
        // leave 6 for the next round.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        // A write that takes nothing while bytes remain is reported as ENOSPC, so the loop cannot
        // spin without progress.
        if (written == 0) return ENOSPC;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

} // namespace nelin
