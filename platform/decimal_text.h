#pragma once
// The exact decimal texts of a double that the log and the axis labels are
// cut from, with "." whatever the locale: from std::to_chars where the C++
// library has it for floating point, else from the C library's printf,
// which is exact too (glibc's and musl's alike).

#include <cstddef>

namespace nelin {

// |x| as "d.<digits>e±XX" with `digits` decimals, correctly rounded; the
// text's end.
char* WriteScientific(char* out, std::size_t size, double x, int digits);

// |x| in fixed notation with `decimals` decimals, correctly rounded; the
// text's end.
char* WriteFixed(char* out, std::size_t size, double x, int decimals);

} // namespace nelin
