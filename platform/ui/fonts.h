#pragma once
// Fonts named by the window layouts (the ERP's Windows fonts) and what stands in for them on a
// machine without them.
#include <QColor>
#include <QFont>

namespace ui {

// Maps the Windows font families of the layouts to the nearest families the machine has, once
// per process (Qt keeps the substitution table process-wide).
void installFontSubstitutions();

// A layout font: family, size in points, bold or not. The substitutions above decide what is drawn.
QFont layoutFont(const QString& family, int pointSize, bool bold = false);

// The layouts' standard colours.
namespace colors {
inline QColor navy()
{
    return QColor(0x00, 0x00, 0x80);
}
inline QColor white()
{
    return QColor(0xFF, 0xFF, 0xFF);
}
inline QColor black()
{
    return QColor(0x00, 0x00, 0x00);
}
inline QColor buttonFace()
{
    return QColor(0xF0, 0xF0, 0xF0);
} // the face colour of buttons
inline QColor grayText()
{
    return QColor(0x6D, 0x6D, 0x6D);
} // text of disabled controls
} // namespace colors

} // namespace ui
