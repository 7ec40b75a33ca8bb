/*
 * Builds a modal window around a report viewer and turns toolbar, menu and key input into calls on
 * that viewer. Execute lends it a report and blocks until the window closes. Generation waits
 * until the page field gets the focus and is guarded by Executed, which FormShow clears for a new
 * showing. Page number and status text travel the other way: the viewer's signals write them into
 * the field and the label, so the navigation handlers never update these themselves. The print and
 * exit menu items click the matching buttons, which leaves one path for each command.
 */
#include "framework/U_Preview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/NumEdit.h"
#include "framework/key_preview.h"
#include "framework/toolbar_strip.h"
#include "platform/db/value.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/report/view/page_viewer.h"
#include "platform/ui/fonts.h"
#include "platform/ui/module_application.h"

namespace {

// A speed button of the preview's tool bar: 65 x 50 with a 24-pixel picture. Speed buttons take
// no focus, so the page field keeps it.
QToolButton* toolbarButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                           QStyle::StandardPixmap picture)
{
    return framework::speedButton(parent, name, caption, hint, picture, QSize(65, 50), QSize(24, 24));
}

// A flat 25 x 25 page button with a picture.
QToolButton* pageButton(QWidget* parent, const QString& name, const QString& hint, QStyle::StandardPixmap picture)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // Without focus, a click leaves the page field active. If the button took the focus,
    // NumEdit1Exit would first jump to the typed page and the button's own step would then count
    // from there.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(button->style()->standardIcon(picture));
    button->setFixedSize(25, 25);
    return button;
}

// A lowered group with its label.
QGroupBox* group(QWidget* parent, const QString& name, const QString& label)
{
    auto* box = new QGroupBox(label, parent);
    box->setObjectName(name);
    box->setFlat(false);
    // The constructor reaches this layout through layout() to add the controls, so the box must
    // leave here with one installed.
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 0, 4, 2);
    layout->setSpacing(1);
    return box;
}

// The tool bar: white, 55 high, with a line along its bottom edge.
class PreviewToolBar : public QFrame {
public:
    explicit PreviewToolBar(QWidget* parent) : QFrame(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setFixedHeight(55);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base paints first so that the two lines end up on top.
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        // With the fixed height of 55 the dark line lies on row 53 and the light one on row 54,
        // which together look like an engraved edge.
        painter.drawLine(0, height() - 2, width() - 1, height() - 2);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
};

} // namespace

// Creates the controls first, then the menu, then the connections, because each stage uses
// pointers set by the one before. Every widget gets a Qt parent inside this window, so the raw
// pointers in the class are references and not owners.
TF_Preview::TF_Preview(QWidget* parent)
    : ModuleWindow(parent,
                   Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                       | Qt::WindowCloseButtonHint,
                   Placement::AsShown) // it opens maximised
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QString::fromUtf8("Visualização"));
    setFont(ui::layoutFont(QStringLiteral("MS Sans Serif"), 8));
    resize(979, 692);

    ToolBar1 = new PreviewToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto* tools = new QHBoxLayout(ToolBar1);
    // The margins fit the 50-pixel buttons to the 55-pixel bar: 2 above and 3 below leave rows 2
    // to 51 for them, clear of the lines painted on rows 53 and 54.
    tools->setContentsMargins(2, 2, 2, 3);
    tools->setSpacing(0);

    B_Sair = toolbarButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a janela"), QStyle::SP_DialogCloseButton);
    B_Imprime = toolbarButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QString::fromUtf8("Imprimir o relatório"), QStyle::SP_DriveHDIcon);
    ToolButton7 = new QFrame(ToolBar1);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setFrameShape(QFrame::VLine);
    ToolButton7->setFrameShadow(QFrame::Sunken);
    ToolButton7->setFixedSize(8, 46);

    Panel4 = new QWidget(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* panel4 = new QHBoxLayout(Panel4);
    panel4->setContentsMargins(0, 0, 0, 0);
    panel4->setSpacing(4);

    Panel2 = group(Panel4, QStringLiteral("Panel2"), QString::fromUtf8("Paginação"));
    SpeedButton3 = pageButton(Panel2, QStringLiteral("SpeedButton3"), QString::fromUtf8("Primeira página"),
                              QStyle::SP_MediaSkipBackward);
    SpeedButton4 = pageButton(Panel2, QStringLiteral("SpeedButton4"), QString::fromUtf8("Página anterior"),
                              QStyle::SP_MediaSeekBackward);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QString::fromUtf8("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignHCenter);
    // Pages are whole numbers, and NumEdit1Exit rejects a value with a fraction. It reads Value()
    // and not the displayed text, so display formatting does not matter there.
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    QFont pageFont = NumEdit1->font();
    pageFont.setBold(true);
    pageFont.setPixelSize(13);
    NumEdit1->setFont(pageFont);
    NumEdit1->setFixedSize(60, 23);
    SpeedButton5 = pageButton(Panel2, QStringLiteral("SpeedButton5"), QString::fromUtf8("Próxima página"),
                              QStyle::SP_MediaSeekForward);
    SpeedButton6 = pageButton(Panel2, QStringLiteral("SpeedButton6"), QString::fromUtf8("Última página"),
                              QStyle::SP_MediaSkipForward);
    // The casts give the braced list a single element type, which the loop needs. The list order
    // is the order from left to right in the group.
    for (QWidget* w :
         {static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4), static_cast<QWidget*>(NumEdit1),
          static_cast<QWidget*>(SpeedButton5), static_cast<QWidget*>(SpeedButton6)})
        Panel2->layout()->addWidget(w);

    Panel3 = group(Panel4, QStringLiteral("Panel3"), QStringLiteral("Zoom"));
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    AdrockComboBox1->setEditable(false);
    // AdrockComboBox1Change compares these captions literally, so a caption changed here must be
    // changed there too; an entry without a matching branch leaves the zoom as it was. Page width
    // has to stay first because FormShow selects index 0.
    AdrockComboBox1->addItems({QString::fromUtf8("Largura da Página"), QString::fromUtf8("Página Inteira"),
                               QStringLiteral("Tamanho Normal"), QStringLiteral("10%"), QStringLiteral("25%"),
                               QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                               QStringLiteral("150%")});
    AdrockComboBox1->setMinimumWidth(130);
    Panel3->layout()->addWidget(AdrockComboBox1);

    panel4->addWidget(Panel2);
    panel4->addWidget(Panel3);
    tools->addWidget(B_Sair);
    tools->addWidget(B_Imprime);
    tools->addWidget(ToolButton7);
    tools->addWidget(Panel4);
    tools->addStretch(1);

    ppViewer1 = new report::PageViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setZoomPercentage(100);
    // Has to agree with entry 0 of the zoom list, since FormShow selects that entry without
    // calling the viewer.
    ppViewer1->setZoomSetting(report::PageViewer::ZoomSetting::PageWidth);
    // The viewer takes the focus by click but not by Tab. Such a click also leaves the page field
    // and so runs NumEdit1Exit.
    ppViewer1->setFocusPolicy(Qt::ClickFocus);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    auto* status = new QHBoxLayout(Panel1);
    status->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    L_Status->setFont(statusFont);
    QPalette statusPalette = L_Status->palette();
    statusPalette.setColor(QPalette::WindowText, ui::colors::black());
    L_Status->setPalette(statusPalette);
    status->addWidget(L_Status, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    // The stretch gives the viewer all height the fixed bars leave: of the initial 692 pixels, 55
    // go to the toolbar and 15 to the status panel, so 622 remain.
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);

    // The page field is the first tab stop: it takes the focus as the window opens.
    setTabOrder(NumEdit1, AdrockComboBox1);
    setTabOrder(AdrockComboBox1, ppViewer1);

    // The menu must exist before the first addMenuItem call, which adds to it directly.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = addMenuItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = addMenuItem(QStringLiteral("Irparapgina1"), QString::fromUtf8("Ir para página ..."),
                               QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = addMenuItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    N3 = PopupMenu1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    Sair1 = addMenuItem(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    // Under this policy Qt emits customContextMenuRequested with a point in window coordinates,
    // which popup needs converted to screen coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    // The menu's shortcuts work in every control, also where a control has a use of its own for
    // the key (Ctrl+Z undoes in an edit field).
    auto* preview = new framework::KeyPreview(this, [](QKeyEvent*) { return false; });
    // The handler above returns false, so ordinary key presses go on to the focused control. Only
    // the four combinations claimed here (Ctrl+P, Ctrl+G, Ctrl+Z, Escape) have their override
    // request withheld from it. An action added to the menu later needs a claim of its own to win
    // over a control's use of the same key.
    for (QAction* item : {Imprime1, Irparapgina1, Zoom1, Sair1})
        preview->claimShortcut(item->shortcut());

    ui::connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    ui::connect(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });
    ui::connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    ui::connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    ui::connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    ui::connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    ui::connect(Imprime1, &QAction::triggered, this, [this] { Imprime1Click(); });
    ui::connect(Irparapgina1, &QAction::triggered, this, [this] { Irparapgina1Click(); });
    ui::connect(Zoom1, &QAction::triggered, this, [this] { Zoom1Click(); });
    ui::connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });
    // The activated signal comes only from a choice by the user, so setCurrentIndex in FormShow
    // neither changes the zoom nor moves the focus.
    ui::connect(AdrockComboBox1, &QComboBox::activated, this, [this] { AdrockComboBox1Change(); });
    ui::connect(ppViewer1, &report::PageViewer::pageChanged, this, [this] { ppViewer1PageChange(); });
    ui::connect(ppViewer1, &report::PageViewer::statusChanged, this, [this] { ppViewer1StatusChange(); });
    NumEdit1->OnEnter = [this](TNumEdit*) { NumEdit1Enter(); };
    NumEdit1->OnExit = [this](TNumEdit*) { NumEdit1Exit(); };
    // Lets eventFilter see the field's keys before the field does, so that they can scroll the
    // viewer.
    NumEdit1->installEventFilter(this);
}

// Nothing is released by hand: the controls, menu, actions and key preview are Qt children and go
// with the window.
TF_Preview::~TF_Preview() = default;

// Creates an action owned by the window and registers it twice, in the popup menu for display and
// on the window for its shortcut. Needs PopupMenu1 to be set.
QAction* TF_Preview::addMenuItem(const QString& name, const QString& caption, const QKeySequence& shortcut)
{
    auto* item = new QAction(caption, this);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    item->setShortcutContext(Qt::WindowShortcut);
    PopupMenu1->addAction(item);
    addAction(item); // the shortcut works wherever the focus is in the window
    return item;
}

void TF_Preview::Execute(report::Report& Report)
{
    // Must come before exec, because the focus reaching the page field during the showing starts
    // generate on whatever report the viewer holds.
    ppViewer1->setReport(&Report);
    // Adds the maximised flag and keeps the other state bits.
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
    // Drops the borrowed pointer, since the caller is free to destroy the report once this method
    // returns.
    ppViewer1->setReport(nullptr);
}

void TF_Preview::showEvent(QShowEvent* event)
{
    ModuleWindow::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They must not reset Executed in the middle of a showing, or the next focus on the
    // page field would generate the report again.
    if (!event->spontaneous())
        ui::dispatch([this] { FormShow(); });
}

void TF_Preview::FormShow()
{
    // The same window object can be shown again with another report, which then needs its own
    // generation.
    Executed = false;
    // The viewer already starts at page width: the list only shows it.
    AdrockComboBox1->setCurrentIndex(0);
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses of the page field are handled. The handler's work does not influence the
    // return value, so the key is not swallowed on its account.
    if (watched == NumEdit1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        ui::dispatch([&] { NumEdit1KeyDown(key->key(), key->modifiers()); });
    }
    return QDialog::eventFilter(watched, event);
}

// The page field is not touched here; it follows through pageChanged and ppViewer1PageChange, as
// with the other three page buttons.
void TF_Preview::SpeedButton3Click()
{
    ppViewer1->firstPage();
}

void TF_Preview::SpeedButton4Click()
{
    ppViewer1->priorPage();
}

void TF_Preview::SpeedButton5Click()
{
    ppViewer1->nextPage();
}

void TF_Preview::SpeedButton6Click()
{
    ppViewer1->lastPage();
}

void TF_Preview::NumEdit1Enter()
{
    // The field gets the focus many times in one showing, for example after each zoom choice, but
    // the report is to be generated just once.
    if (Executed)
        return;
    ppViewer1->generate();
    // Set only after generate returns, so if it throws, the next focus on the field tries again.
    Executed = true;
}

// Sends the field's number to the viewer, both when the focus leaves the field and when Enter is
// pressed in it.
void TF_Preview::NumEdit1Exit()
{
    // The value as the regional settings write it, read back as a whole number.
    QString text = db::Value::numberText(NumEdit1->Value());
    // Affects only the wording of the error. With a comma as separator 2.5 becomes "2,5", and
    // toInt refuses either form, while 12 has no point and passes unchanged.
    text.replace(QLatin1Char('.'), platform::FormatSettings::instance().decimalSeparator);
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok)
        throw platform::Error(QString::fromUtf8("'%1' não é um valor inteiro válido").arg(text));
    ppViewer1->gotoPage(page);
}

void TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift)
{
    report::PageViewer& v = *ppViewer1;
    // Masks out other bits such as the keypad flag, so Ctrl+End on the numeric keypad counts too.
    // Ctrl+Shift+End does not, and scrolls within the page.
    const bool ctrlOnly =
        (shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier)) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: NumEdit1Exit(); break;
    case Qt::Key_PageUp:
        // At the top edge the key turns back a page and shows its lower end, so reading continues
        // upwards. The range is read after the page change, when the viewer already stands on the
        // other page.
        if (v.verticalPosition() == 0) {
            v.priorPage();
            v.setVerticalPosition(v.verticalRange() - v.clientHeight());
        } else {
            v.setVerticalPosition(v.verticalPosition() - 10 * v.increment());
        }
        break;
    case Qt::Key_PageDown:
        // The lowest position is the range minus the visible height. With a range of 1200, a
        // height of 800 and an increment of 8, the key moves from 0 to 80, and at exactly 400 it
        // turns to the top of the next page.
        if (v.verticalPosition() == v.verticalRange() - v.clientHeight()) {
            v.nextPage();
            v.setVerticalPosition(0);
        } else {
            v.setVerticalPosition(v.verticalPosition() + 10 * v.increment());
        }
        break;
    case Qt::Key_End:
        if (ctrlOnly)
            v.lastPage();
        else
            v.setVerticalPosition(v.verticalRange() - v.clientHeight());
        break;
    case Qt::Key_Home:
        if (ctrlOnly)
            v.firstPage();
        else
            v.setVerticalPosition(0);
        break;
    case Qt::Key_Left: v.setHorizontalPosition(v.horizontalPosition() - v.increment()); break;
    case Qt::Key_Right: v.setHorizontalPosition(v.horizontalPosition() + v.increment()); break;
    case Qt::Key_Up: v.setVerticalPosition(v.verticalPosition() - v.increment()); break;
    case Qt::Key_Down: v.setVerticalPosition(v.verticalPosition() + v.increment()); break;
    default: break;
    }
}

void TF_Preview::ppViewer1PageChange()
{
    // Does not loop back to the viewer, because only Enter or leaving the field calls gotoPage.
    NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange()
{
    L_Status->setText(ppViewer1->statusText());
}

void TF_Preview::AdrockComboBox1Change()
{
    using Zoom = report::PageViewer::ZoomSetting;
    // Chooses by caption and not by index, so entries can be reordered, apart from the first one.
    const QString text = AdrockComboBox1->currentText();
    if (text == QString::fromUtf8("Largura da Página"))
        ppViewer1->setZoomSetting(Zoom::PageWidth);
    else if (text == QString::fromUtf8("Página Inteira"))
        ppViewer1->setZoomSetting(Zoom::WholePage);
    else if (text == QStringLiteral("Tamanho Normal"))
        ppViewer1->setZoomPercentage(100);
    else if (text == QStringLiteral("10%"))
        ppViewer1->setZoomPercentage(10);
    else if (text == QStringLiteral("25%"))
        ppViewer1->setZoomPercentage(25);
    else if (text == QStringLiteral("50%"))
        ppViewer1->setZoomPercentage(50);
    else if (text == QStringLiteral("75%"))
        ppViewer1->setZoomPercentage(75);
    else if (text == QStringLiteral("100%"))
        ppViewer1->setZoomPercentage(100);
    else if (text == QStringLiteral("150%"))
        ppViewer1->setZoomPercentage(150);
    // Returns to the page field so that the arrow and page keys scroll the report again. Executed
    // keeps this focus change from generating anew.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::B_ImprimeClick()
{
    ppViewer1->print();
}

void TF_Preview::B_SairClick()
{
    // Closing ends the exec call in Execute, which then detaches the report.
    close();
}

void TF_Preview::Imprime1Click()
{
    // Goes through the button, so a disabled button also blocks the menu item and Ctrl+P, as
    // click() does nothing then.
    B_Imprime->click();
}

void TF_Preview::Irparapgina1Click()
{
    // Leaves the current page alone; the jump follows when the user presses Enter or leaves the
    // field.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::Zoom1Click()
{
    AdrockComboBox1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::Sair1Click()
{
    B_Sair->click();
}

// Searches the application's windows by type and object name, so the name set in the constructor
// must stay the same. The window is found even with a parent, because its Qt::Window flag makes it
// top-level. The result is null if none exists, and it is not the caller's to delete.
TF_Preview* F_Preview()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<TF_Preview*>(w);
            preview && preview->objectName() == QStringLiteral("F_Preview"))
            return preview;
    return nullptr;
}
