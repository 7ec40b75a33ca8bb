#pragma once
// Paper, orientation and margins of a report, in millimetres.
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>

namespace report {

struct PageSetup {
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(6.35, 6.35, 6.35, 6.35); // left, top, right, bottom

    // The sheet as it lies: width and height swapped in landscape.
    QSizeF paperSize() const;
    // The part of the sheet inside the margins, from the sheet's top left.
    QRectF printableRect() const;
    // The page layout for a printer or PDF writer; the report draws its own margins.
    QPageLayout pageLayout() const;
};

} // namespace report
