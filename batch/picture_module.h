#pragma once
// Loads the module that draws the pictures of the charts.

#include "output/run_pictures.h"

#include <memory>

namespace nelin {

// Loads the module from beside the program, or from where it is installed
// relative to the program, and makes the charts at the size of their
// pictures. Throws Error when it cannot be loaded.
std::unique_ptr<RunPictures> LoadRunPictures(int width, int height);

} // namespace nelin
