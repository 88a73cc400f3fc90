/*
 * Maps a press's outcome to the box a front end shows: none for Ok, the fixed range text for
 * Range, and an error box with the press's message for every other outcome.
 */
#include "app/front_end.h"

#include "output/messages.h"

namespace nelin {

PressMessage MessageOf(const PressResult& result)
{
    switch (result.outcome) {
    case PressOutcome::Ok:
        return {};
    case PressOutcome::Range:
        return {MessageBox::Range, RangeMessage};
    case PressOutcome::Conversion:
    case PressOutcome::Fault:
    case PressOutcome::File:
        // Conversion, Fault, File and any value not listed reach the error box.
        break;
    }
    return {MessageBox::Error, ErrorBoxText(result.message)};
}

} // namespace nelin
