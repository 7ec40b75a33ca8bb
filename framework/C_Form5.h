#pragma once
// The window base classes.
//
// TF_Global_Form5: the root of the module's window tree, a top-level window with the toolbar strip
// and a client area below it. Its windows belong to the module's application object and are shown
// with show() or, modally, with exec(); closing one only hides it.
#include "framework/module_window.h"
#include "framework/toolbar_strip.h"

class QAction;
class QMenu;
class QToolButton;

class TF_Global_Form5 : public framework::ModuleWindow {
    Q_OBJECT
public:
    // Without a parent the window belongs to the module's application object; it stays a
    // top-level window either way.
    explicit TF_Global_Form5(QWidget* parent = nullptr);
    ~TF_Global_Form5() override;

    framework::ToolbarStrip* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    QWidget* ToolBar1;
    QFrame* Panel_Separator_1;
    QFrame* Bevel_Panel;

    // Where a window's own controls go, below the toolbar strip.
    QWidget* clientArea() const { return clientArea_; }

    // A fixed border: the window keeps the size it has when it is shown.
    void setFixedBorder(bool fixed);
    bool fixedBorder() const { return fixedBorder_; }

    // The font colour of the window's texts (the layouts' font colour).
    void setFontColor(const QColor& color);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* clientArea_;
    bool fixedBorder_ = true;
};

// TF_Single_Form5: windows with an exit button: Escape closes them from any control (through the context-menu
// item that clicks B_Sair, so a descendant's own exit handler runs), and Enter moves to the
// next field (in a data grid to the next column).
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
