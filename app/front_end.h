#pragma once
// What every front end shows and forwards, as values: the buttons, the
// fields in the order they stand on screen, and the box that ends a press.
// The window and the page adapt these; neither decides them.

#include "app/press.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace nelin {

// The four buttons, by what they do.
enum class Button { FullRun, Save, Step, Help };

struct ButtonControl {
    Button button;
    std::string_view control; // the layout's name, whose caption and hint ControlTexts gives
};
inline constexpr std::array<ButtonControl, 4> ButtonControls{{
    {Button::FullRun, "Button1"},
    {Button::Save, "Button2"},
    {Button::Step, "Button3"},
    {Button::Help, "Button4"},
}};

// The fields, as indices into ParameterFields, in the order they stand on
// screen from the top and that Tab follows: the step size above the step
// count, then Uo, R, L, C and Uc.
inline constexpr std::array<std::size_t, 7> FieldScreenOrder{1, 0, 2, 3, 4, 5, 6};

// The box a press ends with: none, the range message (no icon), or the
// default error box (stop icon) with the error's message.
enum class MessageBox { None, Range, Error };

struct PressMessage {
    MessageBox box = MessageBox::None;
    std::string text; // empty with no box
};

PressMessage MessageOf(const PressResult& result);

} // namespace nelin
