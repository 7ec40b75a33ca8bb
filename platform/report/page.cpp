/*
 * Answers lookups on a page by scanning or indexing its items in stored order. The pointers
 * returned lead into the page's own vector, so they hold until that vector changes or the page
 * goes away.
 */
#include "platform/report/page.h"

namespace report {

QString PlacedItem::text() const
{
    QString t;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            t += QLatin1Char('\n');
        t += lines[i].text;
    }
    return t;
}

const PlacedItem* Page::item(const QString& name) const
{
    for (const PlacedItem& i : items) {
        if (i.name == name)
            return &i;
    }
    return nullptr;
}

std::vector<const PlacedItem*> Page::itemsNamed(const QString& name) const
{
    std::vector<const PlacedItem*> found;
    for (const PlacedItem& i : items) {
        if (i.name == name)
            found.push_back(&i);
    }
    return found;
}

// A band's items are one contiguous run: firstItem 5 and itemCount 3 give items 5, 6 and 7. A band
// index out of range throws from at().
std::vector<const PlacedItem*> Page::bandItems(int bandIndex) const
{
    std::vector<const PlacedItem*> found;
    const PlacedBand& b = bands.at(size_t(bandIndex));
    for (int i = b.firstItem; i < b.firstItem + b.itemCount; ++i)
        found.push_back(&items[size_t(i)]);
    return found;
}

QStringList Page::texts() const
{
    QStringList t;
    for (const PlacedItem& i : items) {
        for (const TextLine& l : i.lines)
            t << l.text;
    }
    return t;
}

} // namespace report
