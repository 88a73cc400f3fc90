#pragma once
// The pictures of a run's four charts for the command line: charts that a
// run puts its points into, saved as files; and the pictures of a sweep.
// They are drawn by the window's chart code in a module that nelin-batch
// loads only when pictures are asked for, since the window's libraries take
// longer to load than a run takes.

#include "output/picture_format.h"
#include "output/point_chart.h"
#include "output/sweep_charts.h"
#include "platform/atomic_file.h"

#include <string>

namespace nelin {

class RunPictures {
public:
    virtual ~RunPictures() = default;
    // The charts a run puts its points into.
    virtual RunCharts Charts() = 0;
    // Writes PREFIXgraf1.EXT ... PREFIXgraf4.EXT. Throws FileError.
    virtual void Save(const std::string& prefix, PictureFormat format, const std::string& extension,
                      Durability durability) = 0;
    // Writes the pictures of a sweep, PREFIX + each of SweepPictureNames,
    // in the charts' style and size. Throws FileError.
    virtual void SaveSweep(const SweepResults& results, const std::string& prefix, PictureFormat format,
                           const std::string& extension, Durability durability) = 0;
};

// The module's one entry: makes the charts at the size of their pictures,
// and the application they need, drawing on Qt's offscreen platform. The
// caller owns what it returns.
using MakeRunPicturesFunction = RunPictures* (int width, int height);
inline constexpr char MakeRunPicturesSymbol[] = "nelin_make_run_pictures";

} // namespace nelin
