#include "batch/out_folder.h"

#include "batch/batch_run.h"
#include "batch/result_names.h"
#include "batch/summary.h"
#include "batch/summary_workbook.h"

#include <algorithm>
#include <filesystem>

namespace nelin {
namespace {

// The folder, made first when it is missing.
const std::string& Created(const std::string& path)
{
    CreateFolders(path);
    return path;
}

} // namespace

std::string Listed(const std::vector<std::string>& names)
{
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < 5; ++i) list += (i ? ", „" : "„") + QuotedText(names[i]) + "“";
    if (names.size() > 5) list += " a " + std::to_string(names.size() - 5) + " ďalších";
    return list;
}

OutFolder::OutFolder(const std::string& path, bool force, const std::string& table) : lock_(Created(path))
{
    if (!lock_.Held()) throw UsageError("priečinok „" + QuotedText(path) + "“ práve zapisuje iný nelin-batch");
    std::vector<std::string> results, others;
    const auto isTable = [&table, &path](const std::string& name) {
        std::error_code error;
        return !table.empty() && table != "-" && std::filesystem::equivalent(table, path + "/" + name, error);
    };
    for (const std::string& name : FolderEntries(path)) {
        if (IsLeftTemporary(name)) RemoveFile(path + "/" + name);
        else if (IsResultName(name) && !isTable(name)) results.push_back(name);
        else others.push_back(name);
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
    std::stable_partition(results.begin(), results.end(), [](const std::string& name) {
        return name == SummaryName || name == SummaryWorkbookName;
    });
    for (const std::string& name : results) RemoveFile(path + "/" + name);
}

} // namespace nelin
