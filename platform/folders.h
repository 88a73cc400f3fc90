#pragma once
// Folders: made, listed and locked; files removed; names made full.

#include <string>
#include <vector>

namespace nelin {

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

// The current working directory joined with a relative name; the name
// itself when it is absolute or the directory cannot be told.
std::string FullPath(const std::string& name);

} // namespace nelin
