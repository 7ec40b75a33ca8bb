/*
 * Builds a dialog-based window from a toolbar strip above an empty client area, which a descendant
 * fills. The constructor sets colours and layout; size and position are settled only when the
 * window is shown, because a fixed border has to freeze the size reached by then. Key handling
 * takes Escape and Enter away from QDialog.
 */
#include "framework/TF_Global_Form5.h"

#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/fonts.h"
#include "platform/ui/module_application.h"

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : QDialog(parent ? parent : ui::windowOwner(),
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                  Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFont(ui::layoutFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette p = palette();
    p.setColor(QPalette::Window, ui::colors::buttonFace());
    setPalette(p);
    setAutoFillBackground(true);
    // Has to follow setPalette: it starts from the current palette, so the window colour set above
    // survives.
    setFontColor(ui::colors::white());

    Panel_ToolBar = new framework::ToolbarStrip(this);
    Panel_TopToolBar = Panel_ToolBar->Panel_TopToolBar;
    ToolBar1 = Panel_ToolBar->ToolBar1;
    Panel_Separator_1 = Panel_ToolBar->Panel_Separator_1;
    Bevel_Panel = Panel_ToolBar->Bevel_Panel;

    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("clientArea"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(clientArea_, 1);

    resize(398, 210);
}

TF_Global_Form5::~TF_Global_Form5() = default;

// While the window is hidden only the flag changes, and showEvent pins the size later; a resize to
// 500 x 300 before showing is therefore kept.
void TF_Global_Form5::setFixedBorder(bool fixed)
{
    fixedBorder_ = fixed;
    if (fixed && isVisible()) {
        setFixedSize(size());
    } else if (!fixed) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TF_Global_Form5::setFontColor(const QColor& color)
{
    QPalette p = palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, color);
    setPalette(p);
}

void TF_Global_Form5::showEvent(QShowEvent* event)
{
    // Centres on the first show only, so a window hidden and shown again stays where the user
    // moved it.
    if (!centred_) {
        centred_ = true;
        if (QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    if (fixedBorder_)
        setFixedSize(size());
    QDialog::showEvent(event);
}

// QDialog would reject on Escape and click the default button on Enter; QWidget's handler leaves
// these keys unhandled instead.
void TF_Global_Form5::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: QWidget::keyPressEvent(event); return;
    default: QDialog::keyPressEvent(event);
    }
}
