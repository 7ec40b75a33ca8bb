/*
 * Draws the cells of the report grid and turns clicks and the space bar on the check-box column
 * into a signal. Painting takes its colours from the grid's current row, the row's active column
 * and the activeShown callback. The delegate changes no data itself: whoever receives
 * checkBoxToggled has to update the model, and the box then shows the new value at the next paint.
 */
#include "lookup/report_cell_delegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "lookup/columns.h"
#include "platform/ui/data_grid.h"

namespace lookup {

ReportCellDelegate::ReportCellDelegate(ui::DataGrid* grid, std::function<bool()> activeShown)
    : QStyledItemDelegate(grid), grid_(grid), activeShown_(std::move(activeShown))
{}

void ReportCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // Compares rows, not cells, so the whole current row is highlighted. Without a current cell
    // the row is -1 and nothing matches.
    const bool selected = index.row() == grid_->currentIndex().row();
    const QColor background = selected ? selectedBackground() : opt.palette.color(QPalette::Base);
    QColor text = Qt::black;
    // The current row stays white on blue even when inactive, because red is considered only for
    // the other rows.
    if (selected)
        text = Qt::white;
    else if (activeShown_()
             && index.siblingAtColumn(kReportActiveColumn).data(Qt::DisplayRole).toString() != QLatin1String("1"))
        text = Qt::red;

    painter->fillRect(opt.rect, background);
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    if (index.column() == kReportCheckBoxColumn) {
        QStyleOptionButton box;
        // The indicator's width serves for both sides, giving a square box centred in the cell.
        const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, opt.widget);
        box.rect = QRect(0, 0, side, side);
        box.rect.moveCenter(opt.rect.center());
        box.state = QStyle::State_Enabled;
        box.state |= opt.text == QLatin1String("1") ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, opt.widget);
        return;
    }
    // With the selected state left on, the style would paint its own highlight over the row colour
    // chosen above.
    opt.state &= ~QStyle::State_Selected;
    opt.backgroundBrush = background;
    opt.palette.setColor(QPalette::Text, text);
    // Both text roles get the same colour, so it holds whichever one the style picks.
    opt.palette.setColor(QPalette::HighlightedText, text);
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

bool ReportCellDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&,
                                     const QModelIndex& index)
{
    if (index.column() != kReportCheckBoxColumn)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // The view passes on only the release of a click (not the one that ends a double click).
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        emit checkBoxToggled(index.row());
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space)
            return false;
        emit checkBoxToggled(index.row());
        return true;
    default: return false;
    }
}

} // namespace lookup
