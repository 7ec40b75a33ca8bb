#pragma once
// Cell drawing of the multi-choice lookup's grid: the current row in white on dark blue, inactive
// rows in red while the active filter is shown, and the check-box column drawn as a check box
// that a click or the space bar toggles.
#include <functional>

#include <QStyledItemDelegate>

namespace ui {
class DataGrid;
}

namespace lookup {

class ReportCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // activeShown tells whether inactive rows are drawn in red.
    ReportCellDelegate(ui::DataGrid* grid, std::function<bool()> activeShown);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }

    static QColor selectedBackground() { return QColor(10, 36, 106); }

signals:
    // The user clicked the check box of a row (or pressed the space bar on it).
    void checkBoxToggled(int row);

private:
    ui::DataGrid* grid_;
    std::function<bool()> activeShown_;
};

} // namespace lookup
