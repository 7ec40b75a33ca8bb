/*
 * Ties a table view to a query so that the view's current row and the query's cursor stay the
 * same. A move made in the grid goes through the selection model, which first writes the open
 * editor, then moves the query, and only then changes the current cell. A move made in the query
 * arrives by signal and sets the current cell directly, with `syncing_` raised so that it is not
 * sent back. At most one editor is tracked, and its first typed character puts the query's row
 * into edit state.
 */
#include "platform/ui/data_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include "platform/db/query.h"
#include "platform/ui/module_application.h"
#include "platform/ui/query_model.h"

namespace ui {

// The grid's current row is the query's cursor: changing it first moves the cursor, and a
// refused move leaves everything where it was. The selection stays on the current cell.
class CursorSelectionModel : public QItemSelectionModel {
public:
    CursorSelectionModel(QAbstractItemModel* model, DataGrid* grid) : QItemSelectionModel(model, grid), grid_(grid) {}

    // While `syncing_` is set the query has already moved, so neither the editor nor the cursor is
    // touched. Writing the editor comes before the move because the text belongs to the row being
    // left.
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        // The open editor's text goes into the row first; text the field refuses keeps the cell.
        if (index.isValid() && index != currentIndex() && !grid_->syncing_
            && (!grid_->commitEditor() || !grid_->moveQueryTo(index.row())))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

    // A view may still ask to select the clicked cell after its move was refused. With the current
    // cell in row 2, a selection in row 5 is replaced by the current cell, so the highlight does
    // not part from the cursor.
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override
    {
        const QModelIndex current = currentIndex();
        // Commands that only clear or deselect pass through unchanged.
        if (current.isValid() && (command & (Select | Toggle))) {
            for (const QItemSelectionRange& range : selection) {
                if (range.top() != current.row() || range.bottom() != current.row()) {
                    QItemSelectionModel::select(QItemSelection(current, current), ClearAndSelect);
                    return;
                }
            }
        }
        QItemSelectionModel::select(selection, command);
    }
    using QItemSelectionModel::select;

private:
    DataGrid* grid_;
};

// Cell editors are line edits; the grid hears when one opens, is typed into and goes.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
        // The grid must know the editor before it is used, as commitEditor and followQuery act on
        // the one registered here.
        grid_->editorCreated(editor, index);
        return editor;
    }

    // An editor that loses the focus to its own grid is left to the grid, which writes it when
    // the current cell changes (and keeps it when its text is refused).
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Returning false lets the editor have the event but skips the base filter, which would
        // write and close the editor. When the focus goes to another widget or leaves the
        // application, the base filter does its usual work.
        if (event->type() == QEvent::FocusOut) {
            const QWidget* now = QApplication::focusWidget();
            if (now && (now == grid_ || grid_->isAncestorOf(now)))
                return false;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // The grid forgets the editor first, so it keeps no pointer to a widget that is going
        // away.
        grid_->editorDestroyed(editor);
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    DataGrid* grid_;
};

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new QueryModel(this))
{
    setModel(model_);
    // setModel makes a selection model of its own, so the replacement must come after it. The view
    // does not delete the one it gives up, hence the delete.
    QItemSelectionModel* defaultSelection = selectionModel();
    setSelectionModel(new CursorSelectionModel(model_, this));
    delete defaultSelection;
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(SelectItems);
    setSelectionMode(SingleSelection);
    setTabKeyNavigation(true);
    setEditTriggers(AnyKeyPressed | DoubleClicked | EditKeyPressed);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultSectionSize(64);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::refreshColumns);
    ui::connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
}

DataGrid::~DataGrid()
{
    // The application's focus signal would otherwise still reach this object while its widget
    // base tears its children down (and moves the focus), after this part is gone.
    if (qApp)
        QObject::disconnect(qApp, nullptr, this, nullptr);
}

void DataGrid::setQuery(db::Query* query)
{
    // The old query is still asked for here, so it must be alive when another one, or null, is
    // set.
    if (db::Query* old = model_->query())
        disconnect(old, nullptr, this, nullptr);
    model_->setQuery(query);
    if (query) {
        connect(query, &db::Query::currentChanged, this, &DataGrid::followQuery);
        // The signal tells only of later moves; the present position is taken over by hand.
        followQuery(query->recNo());
    }
}

db::Query* DataGrid::query() const
{
    return model_->query();
}

void DataGrid::setColumns(std::vector<GridColumn> columns)
{
    model_->setColumns(std::move(columns));
    // Puts the current cell back on the query's row under the new columns, with the remembered
    // column cut to their number.
    if (db::Query* q = query())
        followQuery(q->recNo());
}

int DataGrid::columnCount() const
{
    return model_->columnCount();
}

QString DataGrid::fieldName(int column) const
{
    return model_->fieldName(column);
}

void DataGrid::refreshColumns()
{
    const auto& columns = model_->columns();
    for (int c = 0; c < int(columns.size()); ++c) {
        const db::Field* f = model_->field(c);
        // Either the column or its field can hide it; without a field, the column alone decides. A
        // width of 0 or less leaves the present width.
        setColumnHidden(c, !columns[size_t(c)].visible || (f && !f->visible()));
        if (columns[size_t(c)].width > 0)
            setColumnWidth(c, columns[size_t(c)].width);
    }
}

void DataGrid::setSelectedIndex(int column)
{
    if (column < 0 || column >= model_->columnCount())
        return;
    // Remembered even when no cell is current, so that followQuery uses it once there is a row.
    selectedIndex_ = column;
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.column() != column)
        selectionModel()->setCurrentIndex(model_->index(current.row(), column), QItemSelectionModel::ClearAndSelect);
}

void DataGrid::selectNextColumn()
{
    const int n = model_->columnCount();
    int column = selectedIndex_;
    // Wraps past the last column and skips hidden ones: from column 3 of 4, with column 0 hidden,
    // it stops at 1. When all are hidden, n steps lead back to the start and nothing changes.
    for (int i = 0; i < n; ++i) {
        column = (column + 1) % n;
        if (!isColumnHidden(column))
            break;
    }
    setSelectedIndex(column);
}

void DataGrid::setReadOnly(bool readOnly)
{
    model_->setReadOnly(readOnly);
    setEditTriggers(readOnly ? NoEditTriggers : EditTriggers(AnyKeyPressed | DoubleClicked | EditKeyPressed));
}

bool DataGrid::isReadOnly() const
{
    return model_->isReadOnly();
}

void DataGrid::setRowIndicator(bool on)
{
    verticalHeader()->setVisible(on);
}

// Returns true when no editor is left in the way. A refused text keeps its editor open with the
// focus in it, and callers must then give up what they were about to do.
bool DataGrid::commitEditor()
{
    if (!editor_)
        return true;
    QLineEdit* editor = editor_;
    // When the editor's cell has gone from the model, there is nowhere to write and the editor is
    // just closed.
    if (editorIndex_.isValid() && !model_->setData(editorIndex_, editor->text())) {
        editor->setFocus();
        return false;
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

bool DataGrid::moveQueryTo(int row)
{
    db::Query* q = query();
    // True here means that nothing stands against the change: a move within the same row needs no
    // move of the query.
    if (syncing_ || !q || !q->active() || row == q->recNo())
        return true;
    bool moved = false;
    dispatch([&] {
        q->moveTo(row); // posts the pending edit first
        // Reached only when moveTo returns, so an exception from it leaves `moved` false.
        moved = true;
    });
    // commitEditor has already closed the editor and the current cell stays, so no change of cell
    // would open it again.
    if (!moved)
        openEditorIfWanted();
    return moved;
}

void DataGrid::followQuery(int row)
{
    QScopedValueRollback guard(syncing_, true);
    // An editor on the row the query is now at stays open; on another row it is closed without
    // writing its text here.
    if (editor_ && editorIndex_.row() != row)
        closeEditor(editor_, QAbstractItemDelegate::NoHint);
    // Leaving here when there are no columns also keeps the clamp below valid, whose upper bound
    // would be -1.
    if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0) {
        selectionModel()->clear();
        return;
    }
    // A remembered column 5 with only 3 columns becomes 2.
    const int column = std::clamp(selectedIndex_, 0, model_->columnCount() - 1);
    selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::ClearAndSelect);
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        selectedIndex_ = current.column();
    openEditorIfWanted();
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const db::Query* q = query();
    // Editing is possible only in the row the query is at.
    if (!q || !q->active() || index.row() != q->recNo())
        return false;
    return QTableView::edit(index, trigger, event);
}

void DataGrid::keyboardSearch(const QString&)
{
    // Typed text edits the cell or is ignored; it never moves the cursor.
}

void DataGrid::openEditorIfWanted()
{
    // The focus is required so that a change of row in a grid the user is not in opens no editor.
    if (!alwaysShowEditor_ || editor_ || state() == EditingState || !hasFocus())
        return;
    const QModelIndex current = currentIndex();
    // This form of edit ends in the override above, so its check of the row holds here too.
    if (model_->isEditable(current))
        QTableView::edit(current);
}

void DataGrid::editorCreated(QLineEdit* editor, const QModelIndex& index)
{
    editor_ = editor;
    // Kept as a persistent index, which follows the cell when rows are inserted or removed before
    // it.
    editorIndex_ = index;
    // textEdited comes only from the user's typing; filling the editor with the cell's value does
    // not start an edit.
    ui::connect(editor, &QLineEdit::textEdited, editor, [this] { editorTyped(); });
}

void DataGrid::editorDestroyed(QWidget* editor)
{
    // Compared first, so that the end of an earlier editor does not clear a newer one.
    if (editor_ == editor) {
        editor_ = nullptr;
        editorIndex_ = QPersistentModelIndex();
    }
}

// The first key typed into a cell puts the row in edit state. On an empty data set that is an
// insert, which the data set may refuse: the editor then goes.
void DataGrid::editorTyped()
{
    db::Query* q = query();
    // A row already modified needs no second edit call, so later keys return here.
    if (!q || !q->active() || q->modified())
        return;
    try {
        q->edit();
    } catch (...) {
        // Closed without writing, since the row did not enter edit state; the error then goes on
        // to the caller.
        if (editor_)
            closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
        throw;
    }
}

// Tells a new row nobody has filled from one worth keeping: a single field that is not null makes
// it the latter.
bool DataGrid::insertionPending() const
{
    db::Query* q = query();
    if (!q || q->state() != db::Query::State::Insert)
        return false;
    for (int i = 0; i < q->fieldCount(); ++i)
        if (!q->field(i).isNull())
            return false;
    return true;
}

void DataGrid::cancelEmptyInsert()
{
    if (insertionPending())
        query()->cancel();
}

void DataGrid::focusChanged(QWidget* old, QWidget* now)
{
    const auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    // The editor is a child of the grid, so moving between the two is no exit. No focus widget at
    // all counts as outside.
    if (cancelOnExit_ && inside(old) && !inside(now)) {
        // Written first, so that text still in the editor fills its field before the row is judged
        // empty.
        commitEditor();
        cancelEmptyInsert();
    }
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    db::Query* q = query();
    const bool canInsert = q && q->active() && !model_->isReadOnly();
    if (canInsert && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Insert) {
            event->accept();
            if (commitEditor())
                dispatch([&] { q->insert(); });
            return;
        }
        if (event->key() == Qt::Key_Down) {
            const QModelIndex current = currentIndex();
            // More rows are fetched before the last one is taken for the end. With 50 rows loaded
            // and the current one at 49, a fetch that brings more leaves Down an ordinary move.
            if (model_->canFetchMore({}) && current.row() >= model_->rowCount() - 1)
                model_->fetchMore({});
            // In an empty grid the current row is -1 and so is the row count less one, so Down
            // adds the first row.
            if (current.row() >= model_->rowCount() - 1) {
                event->accept();
                // A new row still empty is not followed by another, however often Down is pressed.
                if (!insertionPending() && commitEditor())
                    dispatch([&] { q->append(); });
                return;
            }
        }
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Gaining the focus changes no current cell, so the editor has to be asked for here.
    openEditorIfWanted();
}

} // namespace ui
