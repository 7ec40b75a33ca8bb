/*
 * Builds the frame shared by the lookup dialogs: the tool bar with OK and Cancela, the popup menus
 * with their shortcuts, the grid and the query behind it. A derived constructor adds its buttons,
 * ends the tool bar, fills the body and then adds the menus, which need the finished search area
 * and grid. Showing the window leads to FormShow, and accepting or rejecting ends exec. Enter can
 * mean OK or search, and the position of the focus decides which.
 */
#include "lookup/lookup_dialog.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "lookup/lookup_query.h"
#include "lookup/search.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/fonts.h"
#include "platform/ui/module_application.h"
#include "platform/ui/query_model.h"

namespace lookup {

namespace {

QWidget* makeToolBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("Panel_ToolBar"));
    bar->setFixedHeight(37);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, ui::colors::white());
    bar->setPalette(palette);
    return bar;
}

// Null is outside every scope, so with no focus widget in the window OK keeps the Enter key.
bool inside(const QWidget* scope, const QWidget* w)
{
    return w && (w == scope || scope->isAncestorOf(w));
}

// Qt treats the main Enter key and the one on the number pad as two keys.
QList<QKeySequence> enterKeys()
{
    return {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
}

} // namespace

// Widgets and query are children of the dialog and are deleted with it. toolBar_ has to exist
// before the first addToolButton, and body_ stays empty for the derived class to fill.
LookupDialog::LookupDialog(const QString& name, QWidget* parent)
    : QDialog(parent), Query(new db::Query(QStringLiteral("Data_Base"), this)), Panel_ToolBar(makeToolBar(this))
{
    setObjectName(name);
    Query->setObjectName(QStringLiteral("Query"));
    setFont(ui::layoutFont(QStringLiteral("MS Sans Serif"), 8));

    auto* outer = new QVBoxLayout(Panel_ToolBar);
    outer->setContentsMargins(0, 5, 0, 0);
    outer->setSpacing(0);
    toolBar_ = new QHBoxLayout;
    toolBar_->setContentsMargins(2, 0, 2, 0);
    toolBar_->setSpacing(1);
    outer->addLayout(toolBar_);
    outer->addStretch();
    auto* rule = new QFrame(Panel_ToolBar);
    rule->setObjectName(QStringLiteral("Bevel_Panel"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setFixedHeight(3);
    outer->addWidget(rule);

    B_OK = addToolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    ui::connect(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    ui::connect(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(Panel_ToolBar);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    main->addLayout(body_, 1);

    ui::connect(qApp, &QApplication::focusChanged, this, [this] { updateEnterItems(); });
}

LookupDialog::~LookupDialog()
{
    // The application's focus signal would otherwise still reach this object while its widget
    // base tears its children down (and moves the focus), after this part is gone.
    if (qApp)
        QObject::disconnect(qApp, nullptr, this, nullptr);
}

void LookupDialog::B_OKClick()
{
    accept();
}

void LookupDialog::B_CancelaClick()
{
    reject();
}

QString LookupDialog::Predicado(const QString& operador, const QString& valor) const
{
    return lookup::Predicado(operador, valor);
}

QToolButton* LookupDialog::addToolButton(const QString& name, const QString& caption, const QString& hint)
{
    auto* button = new QToolButton(Panel_ToolBar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(70, 26);
    button->setFont(ui::layoutFont(QStringLiteral("MS Sans Serif"), 8, true));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, ui::colors::navy());
    button->setPalette(palette);
    toolBar_->addWidget(button);
    return button;
}

QToolButton* LookupDialog::addLocalizaButton()
{
    QToolButton* button = addToolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                        QStringLiteral("Localiza um registro"));
    // Stays disabled until the derived dialog finds a word to search for.
    button->setEnabled(false);
    return button;
}

QGridLayout* LookupDialog::searchPanelLayout(QWidget* panel)
{
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setVerticalSpacing(2);
    return layout;
}

// Needs Pesquisar1, so addPopupMenus must have run. The menu item is disabled together with the
// hidden controls, or F3 would still start a search the user has no fields for.
bool LookupDialog::showSearchControls(pgStyle style, QToolButton* searchButton, QWidget* panel)
{
    const bool wordSearch = style == pgWordSearch;
    searchButton->setVisible(wordSearch);
    panel->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    return wordSearch;
}

// The stretch pushes the buttons to the left; a button added after this call would land on the far
// right.
QToolButton* LookupDialog::endToolBar()
{
    QToolButton* tabela = addToolButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    tabela->setVisible(false);
    toolBar_->addStretch();
    return tabela;
}

// The same search handler serves two items, F3 in scope and Enter in the search area. The wording
// changes captions and the separator, not the keys.
QAction* LookupDialog::addPopupMenus(QWidget* scope, QWidget* alsoShownOn, QWidget* searchArea,
                                     const QString& searchAreaItem, MenuWording wording, QWidget* grid,
                                     std::function<void()> search)
{
    const bool pesquisar = wording == MenuWording::Pesquisar;
    PopupMenu1 = addPopupMenu(QStringLiteral("PopupMenu1"), scope);
    if (alsoShownOn)
        attachPopupMenu(PopupMenu1, alsoShownOn);
    Pesquisar1 = addMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"),
                             pesquisar ? QStringLiteral("&Pesquisar") : QStringLiteral("&Localizar"),
                             {QKeySequence(Qt::Key_F3)}, scope, search);
    if (!pesquisar)
        PopupMenu1->addSeparator();
    OK1 = addMenuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), enterKeys(), scope,
                      [this] { B_OKClick(); });
    Cancela1 = addMenuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                           {QKeySequence(Qt::Key_Escape)}, scope, [this] { B_CancelaClick(); });

    PopupMenu2 = addPopupMenu(QStringLiteral("PopupMenu2"), searchArea);
    // Enter in the search area searches and moves the focus to the grid; where OK1 covers the
    // whole window, that turns it back on, so a second Enter accepts the row.
    QAction* item =
        addMenuItem(PopupMenu2, searchAreaItem, pesquisar ? QStringLiteral("&Localizar") : QStringLiteral("Localizar"),
                    enterKeys(), searchArea, [search, grid] {
                        search();
                        grid->setFocus();
                    });
    // Where OK works only in the grid, the search area's Enter has no rival.
    if (scope == this)
        giveEnterTo(searchArea, OK1);
    return item;
}

QMenu* LookupDialog::addPopupMenu(const QString& name, QWidget* attachedTo)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    attachPopupMenu(menu, attachedTo);
    return menu;
}

void LookupDialog::attachPopupMenu(QMenu* menu, QWidget* attachedTo)
{
    // The custom policy replaces the widget's own context menu, such as the edit menu of a line
    // edit, with a signal.
    attachedTo->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in its viewport's coordinates.
    auto* area = qobject_cast<QAbstractScrollArea*>(attachedTo);
    QWidget* origin = area ? area->viewport() : attachedTo;
    connect(attachedTo, &QWidget::customContextMenuRequested, menu,
            [menu, origin](const QPoint& at) { menu->popup(origin->mapToGlobal(at)); });
}

QAction* LookupDialog::addMenuItem(QMenu* menu, const QString& name, const QString& text,
                                   const QList<QKeySequence>& keys, QWidget* scope, std::function<void()> handler)
{
    // The menu owns the action, and menu and scope both list it: the menu to show it, scope to
    // make its shortcut work while the menu is closed.
    auto* item = new QAction(text, menu);
    item->setObjectName(name);
    item->setShortcuts(keys);
    item->setShortcutContext(scope == this ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
    scope->addAction(item);
    menu->addAction(item);
    ui::connect(item, &QAction::triggered, this, std::move(handler));
    return item;
}

void LookupDialog::giveEnterTo(QWidget* scope, QAction* windowEnterItem)
{
    enterScopes_.append({scope, windowEnterItem});
    updateEnterItems();
}

// Qt triggers neither of two enabled actions whose equal shortcuts are both in reach, so OK is
// switched off while the focus is inside the search area and on again outside it.
void LookupDialog::updateEnterItems()
{
    // This is the dialog's own focus child, which is remembered while another window is active.
    const QWidget* focus = focusWidget();
    for (const EnterScope& s : enterScopes_)
        s.windowItem->setEnabled(!inside(s.scope, focus));
}

ui::DataGrid* LookupDialog::createGrid(const QString& name, QWidget* parent)
{
    auto* grid = new ui::DataGrid(parent);
    grid->setObjectName(name);
    grid->setReadOnly(true);
    grid->setRowIndicator(true);
    grid->setQuery(Query);
    grid->horizontalHeader()->setFont(ui::layoutFont(QStringLiteral("MS Sans Serif"), 8, true));
    grid->horizontalHeader()->setHighlightSections(true);
    grid->horizontalHeader()->setSectionsMovable(false);
    return grid;
}

ui::DataGrid* LookupDialog::addGrid(std::function<void(int column)> titleClick)
{
    ui::DataGrid* grid = createGrid(QStringLiteral("DBGrid1"), this);
    body()->addWidget(grid, 1);
    ui::connect(grid, &ui::DataGrid::titleClicked, this, std::move(titleClick));
    ui::connect(grid, &ui::DataGrid::doubleClicked, this, [this] { B_OKClick(); });
    return grid;
}

db::Value LookupDialog::pickField(int resultField)
{
    // resultField counts from 1 and the query from 0, so 3 reads field 2. The value is read before
    // the query closes; after a cancel it stays Null.
    db::Value result;
    if (exec() == QDialog::Accepted)
        result = currentValue(*Query, resultField - 1);
    Query->close();
    return result;
}

void LookupDialog::showRows(ui::DataGrid* grid, bool fit)
{
    db::Query* q = grid->query();
    if (!q || !q->active())
        return;
    // A grid not laid out yet (the dialog opens after this) has a viewport of no height: the
    // columns are then measured over the first rows read, never over the first row alone.
    const int screen = grid->viewport()->height() / std::max(1, grid->verticalHeader()->defaultSectionSize()) + 1;
    // A viewport 700 high with rows of 20 gives 36 rows; one of 300 gives 16, raised to 32. With
    // 10 rows read already, 22 more are then fetched.
    const int wanted = std::max(screen, 32);
    if (q->fetchedCount() < wanted)
        q->fetchMore(wanted - q->fetchedCount());
    if (fit)
        grid->resizeColumnsToContents();
    if (q->recNo() < 0 || q->recNo() >= grid->model()->rowCount())
        return;
    int column = 0;
    // Puts the current cell in a visible column: with column 0 hidden, as in the report lookup
    // without marks, it takes column 1. The search stops at the last column even if that is
    // hidden.
    while (column < grid->columnCount() - 1 && grid->isColumnHidden(column))
        ++column;
    grid->selectionModel()->setCurrentIndex(grid->model()->index(q->recNo(), column),
                                            QItemSelectionModel::ClearAndSelect);
}

void LookupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored; FormShow is not repeated then, so the user's search stays.
    if (!event->spontaneous())
        ui::dispatch([this] { FormShow(); });
    // The focus need not have changed yet, so the Enter items are also set here.
    updateEnterItems();
}

} // namespace lookup
