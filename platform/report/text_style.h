#pragma once
// How a text element prints: font, colour and horizontal alignment.
#include <QColor>
#include <QString>

namespace report {

struct TextStyle {
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;

    bool operator==(const TextStyle&) const = default;
};

} // namespace report
