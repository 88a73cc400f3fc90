#pragma once
// The folder of a table's results, held by this process while the object
// lives and holding the results of this run alone: what an interrupted run
// left half written is removed, earlier results only with --force, and a
// folder with files of any other kind is refused.

#include "platform/atomic_file.h"
#include "platform/folders.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nelin {

class OutFolder {
public:
    // Makes the folder when it is missing. Throws UsageError for a folder
    // that another process writes, that holds earlier results (without
    // `force`) or files of another kind; FileError. With `force` the files
    // the folder's list says an earlier table wrote are removed, the
    // summaries first, so that a stop during the clean-up (`stopSignal`
    // asked between files) leaves no summary that lists a removed file; a
    // file the list does not name, and the table being run, are never
    // removed. A folder from before the list was kept loses every file with
    // a result's name but the table.
    OutFolder(const std::string& path, bool force, const std::string& table = {},
              const std::function<int()>& stopSignal = {});

    // Adds the files a row is about to write (their names in the folder) to
    // the folder's list. Throws FileError.
    void Record(const std::vector<std::string>& names);

private:
    FolderLock lock_;
    std::unique_ptr<AppendedFile> written_;
};

// A stop signal during the clean-up of earlier results.
struct CleanUpStopped {
    int signal;
};

// Up to five names in quotes, and how many more there are.
std::string Listed(const std::vector<std::string>& names);

} // namespace nelin
