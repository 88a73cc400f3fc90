/*
 * Claims a table's output folder. It makes the folder and takes its lock, then sorts the entries
 * into left-over temporaries (removed at once), the written list, earlier results and files of any
 * other kind. It refuses the other files, and earlier results unless forced, then removes those
 * results and opens the written list for appending. Record appends each row's file names to that
 * list, so a later forced run knows which files it may remove.
 */
#include "batch/out_folder.h"

#include "app/batch_run.h"
#include "batch/result_names.h"
#include "batch/summary.h"
#include "batch/summary_workbook.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace nelin {
namespace {

// The folder, made first when it is missing.
const std::string& Created(const std::string& path)
{
    // lock_ is built in the member initializer before the constructor body runs, so the folder
    // must exist by then.
    CreateFolders(path);
    return path;
}

} // namespace

std::string Listed(const std::vector<std::string>& names)
{
    std::string list;
    // Seven names, for example, give the first five quoted, followed by " a 2 ďalších".
    for (std::size_t i = 0; i < names.size() && i < 5; ++i) list += (i ? ", „" : "„") + QuotedText(names[i]) + "“";
    if (names.size() > 5) list += " a " + std::to_string(names.size() - 5) + " ďalších";
    return list;
}

OutFolder::OutFolder(const std::string& path, bool force, const std::string& table,
                     const std::function<int()>& stopSignal)
    : lock_(Created(path))
{
    if (!lock_.Held()) throw UsageError("priečinok „" + QuotedText(path) + "“ práve zapisuje iný nelin-batch");
    const std::string listName = path + "/" + std::string(WrittenListName);
    std::set<std::string> written;
    std::error_code missing;
    const bool listed = std::filesystem::exists(listName, missing);
    if (listed) {
        std::ifstream list(listName);
        for (std::string name; std::getline(list, name);) written.insert(name);
    }
    const auto isTable = [&table, &path](const std::string& name) {
        std::error_code error;
        // The table being run is never counted as a result, even with a result's name; "-"
        // (standard input) and an error both count as not the same file.
        return !table.empty() && table != "-" && std::filesystem::equivalent(table, path + "/" + name, error);
    };
    const auto isSummary = [](const std::string& name) { return name == SummaryName || name == SummaryWorkbookName; };
    std::vector<std::string> results, others;
    for (const std::string& name : FolderEntries(path)) {
        if (IsLeftTemporary(name)) RemoveFile(path + "/" + name);
        else if (name == WrittenListName) continue;
        else if (IsResultName(name) && !isTable(name) && (!listed || isSummary(name) || written.count(name))) {
            results.push_back(name);
        } else {
            others.push_back(name);
        }
    }
    if (!others.empty()) {
        throw UsageError("priečinok „" + QuotedText(path) + "“ obsahuje súbory, ktoré nezapísal nelin-batch (" +
                         Listed(others) + "); výsledky tabuľky patria do prázdneho priečinka");
    }
    if (!results.empty() && !force) {
        throw UsageError("priečinok „" + QuotedText(path) + "“ už obsahuje výsledky (" + Listed(results) +
                         "); --force ich najprv zmaže");
    }
    // The summaries first: until they are gone they must list only files
    // that are there.
    std::stable_partition(results.begin(), results.end(), isSummary);
    for (std::size_t i = 0; i < results.size(); ++i) {
        // The stop signal is asked at i = 1, 65, 129 and so on, between removals.
        if (stopSignal && i % 64 == 1) {
            if (const int signal = stopSignal()) throw CleanUpStopped{signal};
        }
        RemoveFile(path + "/" + results[i]);
    }
    written_ = std::make_unique<AppendedFile>(listName);
}

void OutFolder::Record(const std::vector<std::string>& names)
{
    std::string lines;
    for (const std::string& name : names) lines += name + "\n";
    written_->Append(lines);
}

} // namespace nelin
