#pragma once
// The frame the lookup dialogs share: the white tool bar with "&OK" and "&Cancela", the dialog's
// query on Data_Base, context menus whose items carry the dialog's keys, and a test seam for the
// modal loop. Every handler runs through the module's dispatch.
#include <functional>

#include <QDialog>
#include <QKeySequence>
#include <QList>

class QAction;
class QHBoxLayout;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

namespace lookup {

class LookupDialog : public QDialog {
    Q_OBJECT
public:
    ~LookupDialog() override;

    // Test seam: while set, opening the dialog runs this in place of the modal loop. It gets the
    // dialog ready to be shown (its query open) and gives back QDialog::Accepted or Rejected.
    using ModalRunner = std::function<int(LookupDialog&)>;
    void setModalRunner(ModalRunner runner) { runner_ = std::move(runner); }

    // The dialog's query on the alias Data_Base; open only while the dialog is.
    db::Query* const Query;

    QWidget* const Panel_ToolBar;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;

    void B_OKClick();
    void B_CancelaClick();

protected:
    LookupDialog(const QString& name, QWidget* parent);

    // A flat navy button appended to the tool bar.
    QToolButton* addToolButton(const QString& name, const QString& caption, const QString& hint = {});
    // Closes the tool bar with the invisible "&Tabela" button.
    QToolButton* endToolBar();
    // The layout under the tool bar.
    QVBoxLayout* body() const { return body_; }

    // A context menu shown on the widgets it is attached to.
    QMenu* addPopupMenu(const QString& name, QWidget* attachedTo);
    static void attachPopupMenu(QMenu* menu, QWidget* attachedTo);
    // A menu item whose keys work while the focus is in scope (the whole window for the dialog
    // itself).
    QAction* addMenuItem(QMenu* menu, const QString& name, const QString& text, const QList<QKeySequence>& keys,
                         QWidget* scope, std::function<void()> handler);

    // Enter belongs to the menu of the control that has the focus before the window's menu: while
    // the focus is inside scope, the window's Enter item stands aside.
    void giveEnterTo(QWidget* scope, QAction* windowEnterItem);

    // A read-only grid with bold clickable titles and the row indicator.
    ui::DataGrid* createGrid(const QString& name, QWidget* parent);
    // After the query has (re)opened: reads the rows of about one screen, sizes the columns to
    // their titles and those rows when fit is set, and makes the query's current row the grid's
    // current cell.
    static void showRows(ui::DataGrid* grid, bool fit = true);

    // Runs the dialog modally; the result is QDialog::Accepted or Rejected. Under the test seam
    // the show handler runs and then the seam.
    int runModal();

    // The window's show handler.
    virtual void FormShow() {}
    void showEvent(QShowEvent* event) override;

    static QList<QKeySequence> enterKeys();

private:
    void updateEnterItems();

    QHBoxLayout* toolBar_;
    QVBoxLayout* body_;
    ModalRunner runner_;
    struct EnterScope {
        QWidget* scope;
        QAction* windowItem;
    };
    QList<EnterScope> enterScopes_;
};

} // namespace lookup
