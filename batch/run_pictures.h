#pragma once
// The pictures of a run's four charts, drawn by a module that is loaded only
// when pictures are asked for: the window's libraries (Qt's widgets, the
// chart library) take several times longer to load than a run takes, and
// most calls of the program want only numbers.

#include "output/picture_format.h"
#include "platform/file_stream.h"
#include "app/runs.h"

#include <memory>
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
};

// The module's one entry: makes the charts, and the application they need,
// drawing on Qt's offscreen platform.
using MakeRunPicturesFunction = RunPictures* ();
inline constexpr char MakeRunPicturesSymbol[] = "nelin_make_run_pictures";

// Loads the module from beside the program, or from where it is installed
// relative to the program. Throws Error when it cannot be loaded.
std::unique_ptr<RunPictures> LoadRunPictures();

} // namespace nelin
