#include "platform/ui/fonts.h"

#include <QStringList>

namespace ui {

void installFontSubstitutions()
{
    // Sans fonts of the old Windows look: Liberation Sans has Arial's metrics, DejaVu Sans is as
    // wide as Tahoma and Verdana. The first family the machine has wins.
    const QStringList arialLike{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans")};
    const QStringList tahomaLike{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    for (const char* family : {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Helvetica"})
        QFont::insertSubstitutions(QString::fromLatin1(family), arialLike);
    for (const char* family : {"Tahoma", "Verdana", "Segoe UI"})
        QFont::insertSubstitutions(QString::fromLatin1(family), tahomaLike);
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
}

QFont layoutFont(const QString& family, int pointSize, bool bold)
{
    QFont font(family, pointSize, bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace ui
