#pragma once
// The formats a chart's picture is written in: the window saves BMP; the
// command line offers the others, SVG and PDF as vector drawings. Every
// picture file of a run is named by ChartFileName.

#include <array>
#include <string>
#include <string_view>

namespace nelin {

enum class PictureFormat { Bmp, Png, Svg, Pdf };

struct PictureFormatName {
    std::string_view extension; // also the format's name on the command line
    PictureFormat format;
};
inline constexpr std::array<PictureFormatName, 4> PictureFormats{{
    {"png", PictureFormat::Png},
    {"bmp", PictureFormat::Bmp},
    {"svg", PictureFormat::Svg},
    {"pdf", PictureFormat::Pdf},
}};

// What follows the stem of chart `number`'s picture: "graf1.bmp".
inline std::string ChartFileName(int number, std::string_view extension)
{
    return "graf" + std::to_string(number) + "." + std::string(extension);
}

} // namespace nelin
