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

// A flat speed button of the module's tool bars: bold navy caption under the picture. It takes no
// focus, so the edited field keeps it while the button is pressed.
QToolButton* speedButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                         QStyle::StandardPixmap picture, QSize size, QSize pictureSize);

class ToolbarStrip : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarStrip(QWidget* window);

    QWidget* Panel_TopToolBar;
    QWidget* ToolBar1;
    QFrame* Panel_Separator_1;
    QFrame* Bevel_Panel;

    // Lays the window out as this strip over a client area, where the window's own controls go;
    // gives back the client area.
    QWidget* addClientArea();

    // Appends a control to the tool bar, after those already there.
    void addTool(QWidget* tool);
    // A divider between groups of buttons (width 8).
    QFrame* addDivider(const QString& name, int width = 8);
    // A speed button (65 x 26, 11-pixel picture) appended to the tool bar.
    QToolButton* addSpeedButton(const QString& name, const QString& caption, const QString& hint,
                                QStyle::StandardPixmap picture);

    static constexpr int kHeight = 37;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QHBoxLayout* tools_;
};

} // namespace framework
