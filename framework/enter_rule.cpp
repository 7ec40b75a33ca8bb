#include "framework/enter_rule.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

#include "platform/ui/data_grid.h"

namespace framework {

namespace {

const char* const kCellArea = "est04CellArea";

// The data grid a control belongs to: the grid itself or its cell editor.
ui::DataGrid* gridOf(QWidget* widget, const QWidget* window)
{
    for (QWidget* w = widget; w && w != window; w = w->parentWidget())
        if (auto* grid = qobject_cast<ui::DataGrid*>(w))
            return grid;
    return nullptr;
}

} // namespace

void setCellArea(QWidget* widget, bool on)
{
    widget->setProperty(kCellArea, on);
}

bool isCellArea(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(kCellArea).toBool())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

EnterAction applyEnterRule(QWidget* window, QKeyEvent* event, CellAreaRule cellArea)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return EnterAction::PassOn;
    // Ctrl+Enter and Alt+Enter are other keys than the Enter character.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return EnterAction::PassOn;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window)
        return EnterAction::PassOn;
    if (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus))
        return EnterAction::PassOn;
    if (cellArea == CellAreaRule::KeepsEnter && isCellArea(focus))
        return EnterAction::PassOn;
    if (ui::DataGrid* grid = gridOf(focus, window)) {
        grid->selectNextColumn();
        // From the grid itself the key goes on to it; a cell editor that had it was closed by
        // the move, so there the key ends.
        return focus == grid ? EnterAction::PassOn : EnterAction::Consumed;
    }
    return EnterAction::NextControl;
}

} // namespace framework
