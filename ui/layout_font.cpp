#include "ui/layout_font.h"

namespace nelin {
namespace {

const QString LayoutFamily = QStringLiteral("MS Sans Serif");

} // namespace

void InstallLayoutFontSubstitutes()
{
    QFont::insertSubstitutions(LayoutFamily, QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont LayoutFont()
{
    QFont font;
    font.setFamilies(QStringList{LayoutFamily});
    return font;
}

} // namespace nelin
