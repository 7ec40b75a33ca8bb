#pragma once
// The frame the lookup dialogs share: the white tool bar with "&OK" and "&Cancela", the dialog's
// query on Data_Base, and the two pop-up menus whose items carry the dialog's keys. Every handler
// runs through the module's dispatch.
#include <functional>

#include <QDialog>
#include <QKeySequence>
#include <QList>

#include "lookup/pg_style.h"

class QAction;
class QGridLayout;
class QHBoxLayout;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace db {
class Query;
class Value;
} // namespace db
namespace ui {
class DataGrid;
}

namespace lookup {

class LookupDialog : public QDialog {
    Q_OBJECT
public:
    ~LookupDialog() override;

    // The dialog's query on the alias Data_Base; open only while the dialog is.
    db::Query* const Query;

    QWidget* const Panel_ToolBar;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;

    void B_OKClick();
    void B_CancelaClick();

    // The search predicate for an operator and a value (see search.h).
    QString Predicado(const QString& operador, const QString& valor) const;

    // PopupMenu1: search (F3), "OK" (Enter) and "Cancela" (Escape); PopupMenu2, on the search
    // area: Enter searches and moves to the grid.
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;

protected:
    LookupDialog(const QString& name, QWidget* parent);

    // A flat navy button appended to the tool bar.
    QToolButton* addToolButton(const QString& name, const QString& caption, const QString& hint = {});
    // B_Localiza, "&Localizar": disabled until a word is typed into the search box.
    QToolButton* addLocalizaButton();
    // Closes the tool bar with the invisible "&Tabela" button.
    QToolButton* endToolBar();
    // The layout under the tool bar.
    QVBoxLayout* body() const { return body_; }
    // The grid layout of a search panel.
    static QGridLayout* searchPanelLayout(QWidget* panel);
    // Shows the search button, the search panel and the search item for pgWordSearch, hides them
    // otherwise; true when shown.
    bool showSearchControls(pgStyle style, QToolButton* searchButton, QWidget* panel);

    // The system's two wordings of the menus: "&Pesquisar" (F3) and "&Localizar" (Enter in the
    // search area); or "&Localizar" (F3) with a separator after it, and "Localizar".
    enum class MenuWording { Pesquisar, Localizar };
    // Makes both menus and their items and gives back PopupMenu2's item (named searchAreaItem).
    // PopupMenu1 pops up on scope and alsoShownOn (if any); its keys work while the focus is in
    // scope, the dialog itself or only its grid. PopupMenu2 pops up on the search area, where its
    // Enter item searches and then moves the focus to the grid; where scope is the dialog, the
    // window's "OK" stands aside while the focus is in the search area.
    QAction* addPopupMenus(QWidget* scope, QWidget* alsoShownOn, QWidget* searchArea, const QString& searchAreaItem,
                           MenuWording wording, QWidget* grid, std::function<void()> search);

    // A read-only grid with bold clickable titles and the row indicator.
    ui::DataGrid* createGrid(const QString& name, QWidget* parent);
    // The grid DBGrid1 filling the body under the search area: a title click goes to titleClick,
    // a double click accepts the dialog.
    ui::DataGrid* addGrid(std::function<void(int column)> titleClick);
    // Runs the dialog modally and closes the query afterwards; field resultField (1-based) of the
    // row accepted, Null when the user cancels.
    db::Value pickField(int resultField);
    // After the query has (re)opened: reads the rows of about one screen (32 at least), sizes the columns to
    // their titles and those rows when fit is set, and makes the query's current row the grid's
    // current cell.
    static void showRows(ui::DataGrid* grid, bool fit = true);

    // The window's show handler.
    virtual void FormShow() {}
    void showEvent(QShowEvent* event) override;

private:
    QMenu* addPopupMenu(const QString& name, QWidget* attachedTo);
    static void attachPopupMenu(QMenu* menu, QWidget* attachedTo);
    // A menu item whose keys work while the focus is in scope (the whole window for the dialog
    // itself).
    QAction* addMenuItem(QMenu* menu, const QString& name, const QString& text, const QList<QKeySequence>& keys,
                         QWidget* scope, std::function<void()> handler);
    // Enter belongs to the menu of the control that has the focus before the window's menu: while
    // the focus is inside scope, the window's Enter item stands aside.
    void giveEnterTo(QWidget* scope, QAction* windowEnterItem);
    void updateEnterItems();

    QHBoxLayout* toolBar_;
    QVBoxLayout* body_;
    struct EnterScope {
        QWidget* scope;
        QAction* windowItem;
    };
    QList<EnterScope> enterScopes_;
};

} // namespace lookup
