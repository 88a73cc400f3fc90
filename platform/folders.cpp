/*
 * Wraps POSIX calls for folders: making a path one level at a time, listing entries sorted by
 * name, removing files, taking a non-blocking exclusive flock on a folder, and prefixing relative
 * names with the working directory. Failures pass the path and errno to Fail helpers, except in
 * FullPath, which returns the name unchanged.
 */
#include "platform/folders.h"

#include "platform/system_calls.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nelin {

void CreateFolders(const std::string& folder)
{
    // Each prefix up to a slash is made in turn. The search starts past index 0, so a leading
    // slash yields no empty prefix, and the last pass, when find gives npos, takes the whole name:
    // "a/b" makes "a", then "a/b".
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) FailCreateFolder(part, errno);
        if (slash == std::string::npos) break;
    }
    struct stat status {};
    // mkdir also reports EEXIST when a file holds the name, so stat confirms that a folder stands
    // at the end.
    if (::stat(folder.c_str(), &status) != 0) FailOpen(folder, errno);
    if (!S_ISDIR(status.st_mode)) FailOpen(folder, ENOTDIR);
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) FailOpen(folder, errno);
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error; only errno, cleared here, tells them
    // apart.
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
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) FailRemove(name, errno);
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

std::string FullPath(const std::string& name)
{
    if (!name.empty() && name.front() == '/') return name;
    std::string directory(4096, '\0');
    if (!::getcwd(directory.data(), directory.size())) return name;
    directory.resize(std::strlen(directory.c_str()));
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory + name;
}

} // namespace nelin
