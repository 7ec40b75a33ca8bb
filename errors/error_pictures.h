#pragma once
// The pictures of the error window's design, drawn in code: the background of the whole window
// and the icon above the message.
#include <QPixmap>

namespace errors {

// 479 x 208: a navy band on the left with the system's mark, a thin frame and the heading.
QPixmap errorWindowBackground();
// 53 x 57: a red warning sign.
QPixmap errorIcon();

} // namespace errors
