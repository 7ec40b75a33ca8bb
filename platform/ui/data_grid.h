#pragma once
// The data grid of the module's windows: a table view bound to a query. Rows are fetched as the
// view scrolls; the grid's current row follows the query's cursor and moving it moves the
// cursor (which posts a pending edit: a refusal keeps the row). Typing edits the current row
// through the query's cached edits; the Insert key inserts a row and moving down past the last
// row appends one, both through the query's before-insert event. A click on a column title
// raises titleClicked.
#include <vector>

#include <QPointer>
#include <QTableView>

#include "platform/ui/grid_column.h"

namespace db {
class Query;
}

#include <QLineEdit>

namespace ui {

class QueryModel;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // The data set whose rows the grid shows (none: an empty grid).
    void setQuery(db::Query* query);
    db::Query* query() const;
    QueryModel* queryModel() const { return model_; }

    // Persistent columns; without them the grid shows every field of the query.
    void setColumns(std::vector<GridColumn> columns);
    int columnCount() const;
    // The field name of a column, as the query reports it.
    QString fieldName(int column) const;
    // Hides the columns that are not visible or whose field is not (call it after changing a
    // field's visibility on an open query); applies the persistent widths.
    void refreshColumns();

    // The selected column: the column of the current cell.
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int column);
    // The next visible column, wrapping from the last to the first.
    void selectNextColumn();

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // The cell editor opens whenever the grid has the focus on an editable cell.
    void setAlwaysShowEditor(bool on) { alwaysShowEditor_ = on; }
    // Leaving the grid cancels an insert into which nothing was typed.
    void setCancelOnExit(bool on) { cancelOnExit_ = on; }
    // The row indicator column (current row, edit and insert marks).
    void setRowIndicator(bool on);

    // The open cell editor, if any.
    QLineEdit* cellEditor() const { return editor_; }

signals:
    void titleClicked(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    friend class CursorSelectionModel;
    friend class GridDelegate;
    // Called before the current row changes: moves the query, which posts a pending edit.
    // False keeps the row.
    bool moveQueryTo(int row);
    void followQuery(int row);
    // Writes the open editor's text into the current row and closes the editor; false when the
    // text was refused (the editor stays).
    bool commitEditor();
    void editorCreated(QLineEdit* editor, const QModelIndex& index);
    void editorDestroyed(QWidget* editor);
    void editorTyped();
    void focusChanged(QWidget* old, QWidget* now);
    void keyboardSearch(const QString& search) override;
    void openEditorIfWanted();
    bool insertionPending() const;
    void cancelEmptyInsert();

    QueryModel* model_;
    QPointer<QLineEdit> editor_;
    QPersistentModelIndex editorIndex_;
    int selectedIndex_ = 0;
    bool syncing_ = false;
    bool alwaysShowEditor_ = false;
    bool cancelOnExit_ = true;
};

} // namespace ui
