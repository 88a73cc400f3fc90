#pragma once
// The font the window's layout names: "MS Sans Serif", looked up among the
// system's fonts. The charts' axis labels take it from the window they are
// made in, so charts drawn away from the window get it the same way.

#include <QFont>
#include <QStringList>

namespace nelin {

// Makes "MS Sans Serif" stand for the fonts that this system has.
void InstallLayoutFontSubstitutes();

// The window's font as its layout sets it: the family alone, the rest from
// the application's font.
QFont LayoutFont();

} // namespace nelin
