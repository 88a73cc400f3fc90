#pragma once
// Loads the module that draws the pictures of the charts.

#include "output/run_pictures.h"

#include <memory>

namespace nelin {

// Loads the module from beside the program, or from where it is installed
// relative to the program. Throws Error when it cannot be loaded.
std::unique_ptr<RunPictures> LoadRunPictures();

} // namespace nelin
