#pragma once
// Windows with an exit button: Escape closes them from any control (through the context-menu
// item that clicks B_Sair, so a descendant's own exit handler runs), and Enter moves to the
// next field (in a data grid to the next column).
#include "framework/C_Form5.h"

class QAction;
class QMenu;
class QToolButton;

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

protected:
    // Handlers; a descendant overrides them and calls these first where it wants their work.
    virtual void B_SairClick(); // closes the window
    virtual void Sair1Click();  // Escape: clicks B_Sair
    // The Enter rule; true when the key was consumed.
    virtual bool FormKeyPress(QKeyEvent* event);
};
