#pragma once
// A generated page kept as data: the bands placed on it and their items with rectangles in
// millimetres from the sheet's top left and their resolved texts. Painting reads nothing else.
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVarLengthArray>

#include "platform/report/band.h"

namespace report {

enum class ItemKind { Text, Line, Shape, Image, CheckBox };

struct TextLine {
    QString text;
    QPointF origin; // left end of the baseline, mm
    double width = 0;
};

// Most texts have one line: it is kept inside the item.
// The move assignment of this toolkit's QVarLengthArray (Qt 6.4) takes over the other array's
// buffer without freeing the one it had grown onto the heap; this one frees it first. A band
// split across pages moves its text lines this way.
class TextLines : public QVarLengthArray<TextLine, 1> {
    using Base = QVarLengthArray<TextLine, 1>;

public:
    using Base::Base;
    TextLines() = default;
    TextLines(const TextLines&) = default;
    TextLines(TextLines&&) noexcept = default;
    TextLines& operator=(const TextLines&) = default;
    TextLines& operator=(TextLines&& other) noexcept
    {
        if (this != &other) {
            Base old(std::move(static_cast<Base&>(*this))); // takes our buffer and frees it on return
            Base::operator=(std::move(static_cast<Base&>(other)));
        }
        return *this;
    }
    ~TextLines() = default;
};

struct PlacedItem {
    ItemKind kind = ItemKind::Text;
    QString name; // the element's name
    QRectF rect;  // Line: from the top left to the bottom right corner (one side is 0)
    // Text
    TextLines lines;
    QFont font; // at layout resolution (see FontMeasure)
    double ascent = 0;
    double lineSpacing = 0;
    // Text colour, line colour, frame colour
    QColor color = Qt::black;
    QColor fill;         // Shape; invalid: none
    double penWidth = 0; // mm; 0: no line or frame
    bool checked = false;
    QImage image;
    bool followsBand = false; // grows with its band and is cut where the band is split

    QString text() const; // the lines joined by "\n"
};

struct PlacedBand {
    BandKind kind = BandKind::Detail;
    QString name;
    int group = -1; // the group of a group header or footer
    QRectF rect;
    bool continued = false; // the rest of a band that began on an earlier page
    int firstItem = 0;
    int itemCount = 0;
};

struct Page {
    int number = 0; // 1-based
    QSizeF size;    // mm
    std::vector<PlacedBand> bands;
    std::vector<PlacedItem> items;

    // The first item of an element on the page; nullptr when it is not there.
    const PlacedItem* item(const QString& name) const;
    std::vector<const PlacedItem*> itemsNamed(const QString& name) const;
    // The items of the band with the given index in bands.
    std::vector<const PlacedItem*> bandItems(int bandIndex) const;
    // Every line of every text item, in the order they were placed.
    QStringList texts() const;
};

} // namespace report
