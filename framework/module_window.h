#pragma once
// What the module's top-level windows share: without a parent they belong to the module's
// application object, they open centred on their screen the first time they are shown, and
// Escape and Enter are the window's own keyboard rules, not the dialog's rejection and default
// button.
#include <QDialog>

#include "framework/enter_rule.h"

class QKeyEvent;

namespace framework {

// Moves a window to the centre of its screen's available area.
void centreOnScreen(QWidget& window);

class ModuleWindow : public QDialog {
    Q_OBJECT
public:
    enum class Placement {
        CentredOnFirstShow,
        AsShown, // where the window system puts it (a window shown maximised)
    };

protected:
    ModuleWindow(QWidget* parent, Qt::WindowFlags flags, Placement placement = Placement::CentredOnFirstShow);

    // The Enter rule, for a window's key preview: true when the key was consumed.
    bool followEnterRule(QKeyEvent* event, CellAreaRule cellArea);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool centreOnShow_;
};

} // namespace framework
