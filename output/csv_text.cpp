#include "output/csv_text.h"

#include "platform/errors.h"
#include "platform/utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nelin {

namespace {

// x as the shortest text, at `out`, which has room for 32 characters.
char* WriteShortest(char* out, double x)
{
#if defined(__cpp_lib_to_chars)
    return std::to_chars(out, out + 32, x).ptr;
#else
    std::string text;
    AppendShortestPortably(text, x);
    return std::copy(text.begin(), text.end(), out);
#endif
}

} // namespace

void AppendShortest(std::string& out, double x)
{
    char buffer[32];
    out.append(buffer, static_cast<std::size_t>(WriteShortest(buffer, x) - buffer));
}

void AppendShortestPortably(std::string& out, double x)
{
    if (std::isnan(x)) {
        out += std::signbit(x) ? "-nan" : "nan";
        return;
    }
    if (std::signbit(x)) out += '-';
    x = std::abs(x);
    if (std::isinf(x) || x == 0) {
        out += x == 0 ? "0" : "inf";
        return;
    }
    // The fewest significant digits that read back as x: the correctly
    // rounded ones, or else the decimal one step beside them (a decimal
    // step at this precision can be wider than the interval that reads
    // back as x, which then need not hold the nearest decimal).
    char buffer[40];
    std::string digits;
    int exponent = 0;
    for (int precision = 1; precision <= 17 && digits.empty(); ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, x);
        const char* e = std::strchr(buffer, 'e');
        std::string mantissa(static_cast<const char*>(buffer), e);
        mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
        const int scale = std::atoi(e + 1) - (precision - 1); // x ~ mantissa * 10^scale
        const std::uint64_t rounded = std::stoull(mantissa);
        for (const std::uint64_t candidate : {rounded, rounded + 1, rounded - 1}) {
            const std::string text = std::to_string(candidate);
            if (std::strtod((text + "e" + std::to_string(scale)).c_str(), nullptr) != x) continue;
            digits = text;
            exponent = scale + static_cast<int>(text.size()) - 1;
            break;
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    const int count = static_cast<int>(digits.size());
    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += power;
    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number is written with all its digits, as printf's %f
        // writes it.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", x);
        fixed = whole;
    } else if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<std::size_t>(exponent) + 1);
    }
    // The shorter, the plain one at a tie, as to_chars chooses.
    out += fixed.size() <= scientific.size() ? fixed : scientific;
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
            out = WriteShortest(out, (*column)[k]);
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

CsvError::CsvError(std::size_t line, const std::string& what)
    : Error("riadok " + std::to_string(line) + ": " + what), line_(line)
{
}

CsvReader::CsvReader(ByteSource& source, char separator, std::size_t recordLimit)
    : source_(source), separator_(separator), recordLimit_(recordLimit)
{
    while (buffer_.size() < 3 && Fill()) {
    }
    if (buffer_.compare(0, 3, "\xEF\xBB\xBF") == 0) position_ = 3;
    if (separator_ == 0) DetectSeparator();
}

// Reads the next piece of the source into the buffer, dropping what was
// taken from it before; false at the end.
bool CsvReader::Fill()
{
    if (ended_) return false;
    if (position_ > 0 && position_ >= buffer_.size() / 2) {
        buffer_.erase(0, position_);
        position_ = 0;
    }
    constexpr std::size_t Piece = 65536;
    const std::size_t size = buffer_.size();
    buffer_.resize(size + Piece);
    const std::size_t got = source_.Read(buffer_.data() + size, Piece);
    buffer_.resize(size + got);
    ended_ = got == 0;
    return !ended_;
}

int CsvReader::Peek()
{
    while (position_ >= buffer_.size()) {
        if (!Fill()) return -1;
    }
    return static_cast<unsigned char>(buffer_[position_]);
}

int CsvReader::Get()
{
    const int c = Peek();
    if (c >= 0) ++position_;
    return c;
}

void CsvReader::DetectSeparator()
{
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    // The one the line holds most of; the comma at a tie.
    const auto decide = [&] {
        separator_ = tabs > commas && tabs > semicolons ? '\t' : semicolons > commas ? ';' : ',';
    };
    for (std::size_t i = position_;; ++i) {
        while (i >= buffer_.size()) {
            // The first line may not be longer than a record.
            if (i - position_ > recordLimit_ || !Fill()) return decide();
        }
        const char c = buffer_[i];
        if (c == '"') quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r')) break;
        else if (!quoted && c == ',') ++commas;
        else if (!quoted && c == ';') ++semicolons;
        else if (!quoted && c == '\t') ++tabs;
    }
    decide();
}

bool CsvReader::Next(CsvRecord& record)
{
    record.cells.clear();
    record.line = line_;
    if (Peek() < 0) return false;
    std::string cell;
    bool quoted = false; // inside a quoted cell
    bool closed = false; // the cell's closing quote has been read
    std::size_t bytes = 0;
    const auto endCell = [&] {
        if (!IsUtf8(cell)) throw CsvError(record.line, "text nie je v kódovaní UTF-8");
        record.cells.push_back(std::move(cell));
        cell.clear();
        closed = false;
    };
    for (;;) {
        const int c = Get();
        if (++bytes > recordLimit_) {
            throw CsvError(record.line, "záznam je dlhší ako " + std::to_string(recordLimit_ >> 20) + " MB");
        }
        if (c < 0) {
            if (quoted) throw CsvError(record.line, "úvodzovky sa neuzavreli");
            endCell();
            return true;
        }
        if (quoted) {
            if (c == '"' && Peek() == '"') {
                Get();
                cell += '"';
            } else if (c == '"') {
                quoted = false;
                closed = true;
            } else {
                if (c == '\n' || (c == '\r' && Peek() != '\n')) ++line_;
                cell += static_cast<char>(c);
            }
        } else if (c == '"' && cell.empty() && !closed) {
            quoted = true;
        } else if (c == separator_) {
            endCell();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && Peek() == '\n') Get();
            ++line_;
            endCell();
            return true;
        } else if (closed) {
            throw CsvError(line_, "text za uzatváracími úvodzovkami");
        } else {
            cell += static_cast<char>(c);
        }
    }
}

std::vector<std::vector<std::string>> ParseCsv(std::string_view text)
{
    TextSource source(text);
    CsvReader reader(source, ',', text.size() + 1);
    std::vector<std::vector<std::string>> rows;
    CsvRecord record;
    while (reader.Next(record)) rows.push_back(std::move(record.cells));
    return rows;
}

} // namespace nelin
