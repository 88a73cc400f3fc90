/*
 * Adds the default error box's closing full stop where the message needs one.
 */
#include "output/messages.h"

namespace nelin {

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

} // namespace nelin
