#pragma once
// Invented company logos for the demo database.
#include <QByteArray>
#include <QRgb>

namespace erpdb::demo {

// A 240 x 90 logo drawn in the two colours, as the bytes of a BMP file (the format the ERP keeps
// in EMPRESA.LOGOTIPO). Shapes only, no text, so it looks the same without any font installed.
QByteArray logoBmp(QRgb colour, QRgb accent, int variant);

} // namespace erpdb::demo
