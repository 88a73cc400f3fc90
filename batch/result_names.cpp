/*
 * Makes and recognises the names of a table's result files. RowStem and RowFileSuffixes build a
 * row's names. IsResultName first checks the fixed summary, list and sweep picture names. It then
 * splits a name's leading digits from the rest and matches the rest against the suffixes any
 * picture format could give. IsLeftTemporary strips a dot and six characters from a name and asks
 * IsResultName about what is left.
 */
#include "batch/result_names.h"

#include "output/sweep_charts.h"

#include "batch/summary_workbook.h"

#include <algorithm>

namespace nelin {

std::string RowStem(std::size_t line, std::size_t lastLine)
{
    const std::string text = std::to_string(line);
    const std::size_t width = std::to_string(std::max<std::size_t>(lastLine, 1)).size();
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

std::vector<std::string> RowFileSuffixes(const RowOutputs& outputs)
{
    std::vector<std::string> suffixes;
    if (outputs.log) suffixes.emplace_back(".txt");
    if (outputs.csv) suffixes.emplace_back(".csv");
    if (outputs.charts) {
        for (int number = 1; number <= 4; ++number) suffixes.push_back(ChartFileName(number, outputs.extension));
    }
    return suffixes;
}

bool IsResultName(std::string_view name)
{
    if (name == SummaryName || name == SummaryWorkbookName || name == WrittenListName) return true;
    const bool sweepPicture = std::any_of(PictureFormats.begin(), PictureFormats.end(), [name](const PictureFormatName& format) {
        const std::vector<std::string> one = SweepPictureNames(1, format.extension), two = SweepPictureNames(2, format.extension);
        return std::find(one.begin(), one.end(), name) != one.end() || std::find(two.begin(), two.end(), name) != two.end();
    });
    if (sweepPicture) return true;
    const std::size_t digits = name.find_first_not_of("0123456789");
    // A name needs leading digits and something after them, so neither "12" nor "x.txt" is a row's
    // file.
    if (digits == 0 || digits == std::string_view::npos) return false;
    const std::string_view suffix = name.substr(digits);
    return std::any_of(PictureFormats.begin(), PictureFormats.end(), [suffix](const PictureFormatName& format) {
        const std::vector<std::string> all = RowFileSuffixes({true, true, true, format.extension});
        return std::find(all.begin(), all.end(), suffix) != all.end();
    });
}

bool IsLeftTemporary(std::string_view name)
{
    if (name.size() < 8 || name[name.size() - 7] != '.') return false;
    const std::string_view suffix = name.substr(name.size() - 6);
    return std::all_of(suffix.begin(), suffix.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           }) &&
           IsResultName(name.substr(0, name.size() - 7));
}

} // namespace nelin
