#pragma once
// The folder of a table's results, held by this process while the object
// lives and holding the results of this run alone: what an interrupted run
// left half written is removed, earlier results only with --force, and a
// folder with files of any other kind is refused.

#include "platform/folders.h"

#include <string>
#include <vector>

namespace nelin {

class OutFolder {
public:
    // Makes the folder when it is missing. Throws UsageError for a folder
    // that another process writes, that holds earlier results (without
    // `force`) or files of another kind; FileError. The file `table` (the
    // table being run, if it lies in the folder) is never a result to
    // remove, whatever its name. With `force`, the old summary goes first,
    // so that a stop during the clean-up leaves none that lists a removed
    // file.
    OutFolder(const std::string& path, bool force, const std::string& table = {});

private:
    FolderLock lock_;
};

// Up to five names in quotes, and how many more there are.
std::string Listed(const std::vector<std::string>& names);

} // namespace nelin
