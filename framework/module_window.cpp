/*
 * Gives the module's dialogs their first-show centring and their keyboard handling. The placement
 * chosen at construction becomes a one-shot flag that showEvent spends. followEnterRule turns the
 * outcome of applyEnterRule into the yes or no a key preview needs, moving the focus itself when
 * asked.
 */
#include "framework/module_window.h"

#include <QKeyEvent>
#include <QScreen>

#include "platform/ui/module_application.h"

namespace framework {

void centreOnScreen(QWidget& window)
{
    if (QScreen* screen = window.screen()) {
        QRect frame = window.frameGeometry();
        // The rectangle includes title bar and borders, as move() expects.
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

ModuleWindow::ModuleWindow(QWidget* parent, Qt::WindowFlags flags, Placement placement)
    : QDialog(parent ? parent : ui::windowOwner(), flags), centreOnShow_(placement == Placement::CentredOnFirstShow)
{}

bool ModuleWindow::followEnterRule(QKeyEvent* event, CellAreaRule cellArea)
{
    switch (applyEnterRule(this, event, cellArea)) {
    case EnterAction::PassOn: return false;
    case EnterAction::NextControl: focusNextChild(); return true;
    case EnterAction::Consumed: return true;
    }
    return false;
}

void ModuleWindow::showEvent(QShowEvent* event)
{
    if (centreOnShow_) {
        // Spent on the first show, so a window hidden and shown again keeps its position.
        centreOnShow_ = false;
        centreOnScreen(*this);
    }
    QDialog::showEvent(event);
}

void ModuleWindow::keyPressEvent(QKeyEvent* event)
{
    // No Escape shortcut closes the window, and Enter presses no default button: both keys go
    // where an ordinary widget sends them.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: QWidget::keyPressEvent(event); return;
    default: QDialog::keyPressEvent(event);
    }
}

} // namespace framework
