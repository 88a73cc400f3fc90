#pragma once
// A picture as a BMP file, as the charts are saved: 24 bits a pixel,
// bottom row first, rows padded to four bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace nelin {

// `rgba` holds width x height pixels, top row first, four bytes each (red,
// green, blue, alpha); alpha is dropped. Throws std::invalid_argument when
// its size does not match.
std::string BmpFileBytes(std::string_view rgba, int width, int height);

} // namespace nelin
