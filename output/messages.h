#pragma once
// The texts of the two kinds of message a front end shows: the range
// message, and the default error box that shows an error's message.

#include <string>
#include <string_view>

namespace nelin {

// What the user is told when a parameter is out of its range.
inline constexpr char RangeMessage[] = "Hodnota parametra je mimo rozsah!";

// The text of the default error box: the message with a full stop added,
// unless it is empty or ends in a character whose code is not above that of
// the full stop (such as "!", ")" or "." itself).
std::string ErrorBoxText(std::string_view message);

} // namespace nelin
