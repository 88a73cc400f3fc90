#pragma once
// The formats a chart's picture is written in: the window saves BMP; the
// command line offers the others, SVG and PDF as vector drawings.

namespace nelin {

enum class PictureFormat { Bmp, Png, Svg, Pdf };

} // namespace nelin
