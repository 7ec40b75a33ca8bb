#pragma once
// The toolbar strip at the top of the module's windows (Panel_ToolBar): a white panel 37 high
// holding a 5-pixel top strip (Panel_TopToolBar), the tool bar (ToolBar1, 30 high) and a bottom
// line (Bevel_Panel). Buttons are flat speed buttons, 65 x 26, bold navy, picture above caption.
#include <QStyle>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QToolButton;

namespace framework {

class ToolbarStrip : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarStrip(QWidget* window);

    QWidget* Panel_TopToolBar;
    QWidget* ToolBar1;
    QFrame* Panel_Separator_1;
    QFrame* Bevel_Panel;

    // Appends a control to the tool bar, after those already there.
    void addTool(QWidget* tool);
    // A divider between groups of buttons (width 8).
    QFrame* addDivider(const QString& name, int width = 8);
    // A flat speed button appended to the tool bar. It takes no focus, so the edited field keeps
    // it while the button is pressed.
    QToolButton* addSpeedButton(const QString& name, const QString& caption, const QString& hint,
                                QStyle::StandardPixmap picture);

    static constexpr int kHeight = 37;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QHBoxLayout* tools_;
};

} // namespace framework
