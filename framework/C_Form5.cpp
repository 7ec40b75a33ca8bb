#include "framework/C_Form5.h"

#include "platform/ui/fonts.h"

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : ModuleWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFont(ui::layoutFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette p = palette();
    p.setColor(QPalette::Window, ui::colors::buttonFace());
    setPalette(p);
    setAutoFillBackground(true);
    setFontColor(ui::colors::white());

    Panel_ToolBar = new framework::ToolbarStrip(this);
    Panel_TopToolBar = Panel_ToolBar->Panel_TopToolBar;
    ToolBar1 = Panel_ToolBar->ToolBar1;
    Panel_Separator_1 = Panel_ToolBar->Panel_Separator_1;
    Bevel_Panel = Panel_ToolBar->Bevel_Panel;

    clientArea_ = Panel_ToolBar->addClientArea();

    resize(398, 210);
}

TF_Global_Form5::~TF_Global_Form5() = default;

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
    if (fixedBorder_)
        setFixedSize(size());
    ModuleWindow::showEvent(event); // centred the first time
}
