#pragma once
// A table's text as spreadsheets export it, made UTF-8 for the reader:
// UTF-8 with or without a byte-order mark as it is, UTF-16 with a
// byte-order mark ("Unicode text") and Windows-1250 (a Slovak Excel's
// "CSV") converted.

#include "platform/byte_source.h"

#include <memory>
#include <string_view>

namespace nelin {

// What a refusal of an export tells the teacher to do.
inline constexpr std::string_view SaveAsUtf8Hint = "uložte tabuľku ako „CSV UTF-8“";

// The source itself, from its start, when it is UTF-8; else its text in
// UTF-8 in a temporary file. Throws CsvError naming the line for a byte
// that Windows-1250 leaves undefined in a text that is not UTF-8, and for
// UTF-16 that is not well-formed; FileError.
std::unique_ptr<ByteSource> TableInUtf8(std::unique_ptr<ByteSource> source);

} // namespace nelin
