/*
 * Builds the two base windows: the root with the toolbar strip, client area, colours and border
 * rule, and the one with the exit button, context menu and key handling. Constructors run from
 * root to descendant, so TF_Single_Form5 overrides the flags, border and font colour the root has
 * just set. Escape and the menu item trigger Sair1, which clicks B_Sair, whose handler closes the
 * window; other keys reach FormKeyPress through the key preview.
 */
#include "framework/C_Form5.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

#include "framework/key_preview.h"
#include "platform/ui/fonts.h"
#include "platform/ui/module_application.h"

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : ModuleWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                               | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFont(ui::layoutFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette p = palette();
    p.setColor(QPalette::Window, ui::colors::buttonFace());
    setPalette(p);
    setAutoFillBackground(true);
    setFontColor(ui::colors::white());

    // The strip creates these parts; the members below only give descendants direct access to
    // them.
    Panel_ToolBar = new framework::ToolbarStrip(this);
    Panel_TopToolBar = Panel_ToolBar->Panel_TopToolBar;
    ToolBar1 = Panel_ToolBar->ToolBar1;
    Panel_Separator_1 = Panel_ToolBar->Panel_Separator_1;
    Bevel_Panel = Panel_ToolBar->Bevel_Panel;

    clientArea_ = Panel_ToolBar->addClientArea();

    resize(398, 210);
}

TF_Global_Form5::~TF_Global_Form5() = default;

// On a visible window the present size is locked at once. On a hidden one only the flag is kept
// and showEvent does the locking, so a resize made before showing still counts. Switching it off
// lifts the minimum and maximum that setFixedSize had set.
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
    // Setting a role without a group changes it for active, inactive and disabled controls alike.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, color);
    setPalette(p);
}

void TF_Global_Form5::showEvent(QShowEvent* event)
{
    // Done before the base class handles the event, so that centring works with the final size.
    if (fixedBorder_)
        setFixedSize(size());
    ModuleWindow::showEvent(event); // centred the first time
}

// ---- TF_Single_Form5 -------------------------------------------------------------------------------

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // Replaces the root's flags as a whole, which takes the maximize button away.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedBorder(false);
    setFontColor(ui::colors::black());

    B_Sair = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                           QStringLiteral("Fechar a tela"), QStyle::SP_DialogCloseButton);
    ui::connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = new QAction(QStringLiteral("&Sair"), this);
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    PopupMenu3->addAction(Sair1);
    addAction(Sair1); // the shortcut works wherever the focus is in the window
    ui::connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });
    // With this policy Qt sends customContextMenuRequested instead of opening a menu itself. The
    // point comes in the window's coordinates, so it is mapped to the screen for the popup.
    setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { PopupMenu3->popup(mapToGlobal(at)); });

    auto* preview = new framework::KeyPreview(this, [this](QKeyEvent* event) { return FormKeyPress(event); });
    // Needs the shortcut set above, since it is read from Sair1 here.
    preview->claimShortcut(Sair1->shortcut());

    // FormCreate: waiting repaints and input are handled before the new window is shown.
    QCoreApplication::processEvents();
}

TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    // A click on a disabled button does nothing, so disabling B_Sair also blocks Escape and the
    // menu item.
    B_Sair->click();
}

bool TF_Single_Form5::FormKeyPress(QKeyEvent* event)
{
    return followEnterRule(event, framework::CellAreaRule::KeepsEnter);
}
