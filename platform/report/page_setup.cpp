/*
 * Derives the sheet size and the area inside the margins, in millimetres; both follow the
 * orientation through paperSize().
 */
#include "platform/report/page_setup.h"

namespace report {

QSizeF PageSetup::paperSize() const
{
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    // Landscape swaps the sides: A4, 210 x 297, becomes 297 x 210.
    return orientation == QPageLayout::Landscape ? QSizeF(s.height(), s.width()) : s;
}

QRectF PageSetup::printableRect() const
{
    const QSizeF s = paperSize();
    return QRectF(margins.left(), margins.top(), s.width() - margins.left() - margins.right(),
                  s.height() - margins.top() - margins.bottom());
}

QPageLayout PageSetup::pageLayout() const
{
    // Margins are zero because printableRect() already accounts for them.
    return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace report
