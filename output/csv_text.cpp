#include "output/csv_text.h"

#include "platform/errors.h"

#include <algorithm>
#include <charconv>

namespace nelin {

void AppendShortest(std::string& out, double x)
{
    char buffer[32];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, x);
    out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

std::string SamplesCsv(const SampleBuffers& s, std::int32_t last)
{
    // Written straight into a buffer large enough for any row: an index of
    // at most 4 digits, five numbers of at most 24 characters, separators.
    constexpr std::size_t MaxRow = 4 + 5 * (1 + 24) + 2;
    const std::size_t rows = static_cast<std::size_t>(std::max<std::int32_t>(last + 1, 0));
    std::string text(SampleCsvHeader.size() + 2 + rows * MaxRow, '\0');
    char* out = std::copy(SampleCsvHeader.begin(), SampleCsvHeader.end(), text.data());
    *out++ = '\r';
    *out++ = '\n';
    char* const end = text.data() + text.size();
    for (std::size_t k = 0; k < rows; ++k) {
        out = std::to_chars(out, end, k).ptr;
        for (const SampleArray* column : {&s.TimeSamples, &s.UcSamples, &s.IcSamples, &s.UdSamples, &s.IdSamples}) {
            *out++ = ',';
            out = std::to_chars(out, end, (*column)[k]).ptr;
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    field += '"';
    return field;
}

std::vector<std::vector<std::string>> ParseCsv(std::string_view text)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    std::size_t i = 0;
    const auto fail = [&rows](const char* what) {
        throw Error("row " + std::to_string(rows.size() + 1) + ": " + what);
    };
    const auto endRow = [&] {
        row.push_back(std::move(field));
        field.clear();
        rows.push_back(std::move(row));
        row.clear();
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' && field.empty()) {
            // A quoted field runs to the quote that is not doubled.
            for (++i;; ++i) {
                if (i >= text.size()) fail("a quoted field is not closed");
                if (text[i] != '"') {
                    field += text[i];
                } else if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
            if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                fail("text after a closing quote");
            }
            continue;
        }
        if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRow();
        } else {
            field += c;
        }
        ++i;
    }
    if (!field.empty() || !row.empty()) endRow();
    return rows;
}

} // namespace nelin
