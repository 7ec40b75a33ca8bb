/*
 * Supplies the default placeItems() for elements that print as one item: it calls place() and,
 * only if that returns true, names the item and appends it.
 */
#include "platform/report/element.h"

#include "platform/report/page.h"

namespace report {

Element::Element(QString name, const QRectF& rectMm) : name_(std::move(name)), rect_(rectMm)
{}

Element::~Element() = default;

void Element::placeItems(const QRectF& rect, const PrintContext& context, std::vector<PlacedItem>& items) const
{
    PlacedItem item;
    if (place(rect, context, item)) {
        item.name = name();
        items.push_back(std::move(item));
    }
}

} // namespace report
