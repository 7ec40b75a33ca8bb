#pragma once
// The Enter key of the module's windows: Enter moves to the next control in tab order and types
// nothing; in a data grid it selects the next column (wrapping to the first) and still reaches
// the grid; a memo, and the cell area of a multi-choice grid where the window allows that
// exception, keep the key.
class QKeyEvent;
class QWidget;

namespace framework {

enum class EnterAction {
    PassOn,      // not a key of the rule, or a control that keeps it: deliver as usual
    NextControl, // swallow the key and move the focus to the next tab stop
    Consumed,    // the rule has done everything (a grid's cell editor had the key)
};

enum class CellAreaRule { KeepsEnter, FollowsRule };

// Marks a widget (and everything inside it) as the cell area of a multi-choice grid.
void setCellArea(QWidget* widget, bool on = true);
bool isCellArea(const QWidget* widget);

// Decides for a key the window sees first (key preview) and does the grid's part of the rule;
// moving the focus is left to the window (QWidget::focusNextChild).
EnterAction applyEnterRule(QWidget* window, QKeyEvent* event, CellAreaRule cellArea);

} // namespace framework
