#pragma once
// Root of the module's window tree: a top-level window with the toolbar strip and a client area
// below it. Its windows belong to the module's application object and are shown with show() or,
// modally, with exec(); closing one only hides it.
#include "framework/toolbar_strip.h"
#include "framework/module_window.h"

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
