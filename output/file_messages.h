#pragma once
// What the command line tells of a file error, in Slovak: the file, what
// could not be done with it and the system's reason ("súbor „/tmp/a.csv“
// sa nedá vytvoriť: prístup zamietnutý").

#include "platform/errors.h"

#include <string>

namespace nelin {

std::string FileErrorDetail(const FileError& error);

// The reason of an error number in Slovak; the system's own words for the
// rarer ones.
std::string SlovakReason(int error);

} // namespace nelin
