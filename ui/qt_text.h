#pragma once
// The program's fixed texts, kept as UTF-8 in Qt-free tables, as Qt strings.

#include <QString>

#include <string_view>

namespace nelin {

inline QString ToQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace nelin
