/*
 * Builds a window's toolbar strip and places its parts. The constructor makes the panels and a
 * horizontal layout that ends in a separator and a stretch; addTool inserts controls ahead of
 * these, and addDivider and addSpeedButton go through it. The strip's own children are not in a
 * layout: resizeEvent sets their geometry. addClientArea puts the strip itself into a new layout
 * of its parent window.
 */
#include "framework/toolbar_strip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/fonts.h"

namespace framework {

namespace {

void paintWhite(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ui::colors::white());
    w->setPalette(p);
    // Without this a plain child widget would not paint its Window colour, and the parent would
    // show through.
    w->setAutoFillBackground(true);
}

// The bottom line of the strip: a dark line with a light one under it.
class BottomLine : public QFrame {
public:
    explicit BottomLine(QWidget* parent) : QFrame(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // At the height of 3 that resizeEvent gives, y is 1: the dark line takes row 1, the light
        // one row 2, and row 0 stays unpainted.
        const int y = height() - 2;
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, y, width() - 1, y);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, y + 1, width() - 1, y + 1);
    }
};

} // namespace

ToolbarStrip::ToolbarStrip(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("Panel_ToolBar"));
    setFixedHeight(kHeight);
    paintWhite(this);

    Panel_TopToolBar = new QWidget(this);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    paintWhite(Panel_TopToolBar);

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    paintWhite(ToolBar1);
    tools_ = new QHBoxLayout(ToolBar1);
    tools_->setContentsMargins(0, 0, 0, 0);
    tools_->setSpacing(0);

    Panel_Separator_1 = new QFrame(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedSize(1, 26);
    paintWhite(Panel_Separator_1);
    tools_->addWidget(Panel_Separator_1, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the tools packed at the left.
    tools_->addStretch(1);

    Bevel_Panel = new BottomLine(this);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
}

// Meant to be called once, on a window that has no layout yet, since a widget holds a single
// layout. The strip's height is fixed, so the area, with stretch 1, takes the rest.
QWidget* ToolbarStrip::addClientArea()
{
    QWidget* window = parentWidget();
    auto* area = new QWidget(window);
    area->setObjectName(QStringLiteral("clientArea"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(this);
    layout->addWidget(area, 1);
    return area;
}

void ToolbarStrip::addTool(QWidget* tool)
{
    tool->setParent(ToolBar1);
    // Before the separator panel and the stretch that close the bar.
    tools_->insertWidget(tools_->indexOf(Panel_Separator_1), tool, 0, Qt::AlignVCenter);
}

QFrame* ToolbarStrip::addDivider(const QString& name, int width)
{
    auto* divider = new QFrame;
    divider->setObjectName(name);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedSize(width, 22);
    addTool(divider);
    return divider;
}

QToolButton* speedButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                         QStyle::StandardPixmap picture, QSize size, QSize pictureSize)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // A click leaves the focus where it was, so an edit in progress is not ended by a focus
    // change.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(button->style()->standardIcon(picture));
    button->setIconSize(pictureSize);
    button->setFixedSize(size);
    button->setFont(ui::layoutFont(QStringLiteral("MS Sans Serif"), 8, true));
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, ui::colors::navy());
    p.setColor(QPalette::WindowText, ui::colors::navy());
    button->setPalette(p);
    return button;
}

QToolButton* ToolbarStrip::addSpeedButton(const QString& name, const QString& caption, const QString& hint,
                                          QStyle::StandardPixmap picture)
{
    // Made without a parent; addTool gives it to the tool bar, which then owns it.
    QToolButton* button = speedButton(nullptr, name, caption, hint, picture, QSize(65, 26), QSize(11, 11));
    addTool(button);
    return button;
}

void ToolbarStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Top strip, then the tool bar under it; the bottom line lies over the last pixels.
    Panel_TopToolBar->setGeometry(0, 0, width(), 5);
    // The bar covers rows 5 to 34 and the bottom line, at a strip height of 37, rows 34 to 36.
    // They share row 34, so the line has to be raised above the bar.
    ToolBar1->setGeometry(0, 5, width(), 30);
    Bevel_Panel->setGeometry(0, height() - 3, width(), 3);
    Bevel_Panel->raise();
}

} // namespace framework
