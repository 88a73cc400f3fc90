/*
 * Builds a 24-bit BMP file in memory. It writes a 14-byte file header and a 40-byte info header,
 * with every number little-endian, then the pixel rows from the bottom up. Each row is converted
 * from RGBA to BGR and padded with zero bytes.
 */
#include "output/bmp_file.h"

#include <stdexcept>

namespace nelin {
namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    // Writes the low byte first, taking exactly `bytes` bytes of the value.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string BmpFileBytes(std::string_view rgba, int width, int height)
{
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("BmpFileBytes: the pixels do not match the size");
    }
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    // The row length is rounded up to a multiple of four; for example, width 5 needs 15 bytes, so
    // the row is 16, with one padding byte.
    const std::uint32_t row = (w * 3 + 3) / 4 * 4;
    const std::uint32_t headers = 14 + 40;
    std::string out;
    out.reserve(headers + row * h);
    out += "BM";
    PutLittleEndian(out, headers + row * h, 4); // file size
    PutLittleEndian(out, 0, 4);                 // reserved
    PutLittleEndian(out, headers, 4);           // where the pixels start
    PutLittleEndian(out, 40, 4);                // BITMAPINFOHEADER
    PutLittleEndian(out, w, 4);
    PutLittleEndian(out, h, 4); // positive: bottom row first
    PutLittleEndian(out, 1, 2); // planes
    PutLittleEndian(out, 24, 2);
    PutLittleEndian(out, 0, 4); // no compression
    PutLittleEndian(out, row * h, 4);
    PutLittleEndian(out, 3780, 4); // 96 dots per inch, as a screen's picture
    PutLittleEndian(out, 3780, 4);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, 0, 4);
    // Written as y-- > 0 so that the unsigned counter runs from h - 1 down to 0 without wrapping.
    for (std::uint32_t y = h; y-- > 0;) {
        const std::string_view line = rgba.substr(static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4);
        for (std::uint32_t x = 0; x < w; ++x) {
            out += line[x * 4 + 2]; // blue, green, red
            out += line[x * 4 + 1];
            out += line[x * 4];
        }
        out.append(row - w * 3, '\0');
    }
    return out;
}

} // namespace nelin
