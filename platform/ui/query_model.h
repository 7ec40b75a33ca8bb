#pragma once
// The table model of a data grid: the rows of a query, fetched from the engine as the view
// scrolls (canFetchMore / fetchMore), its fields or a set of persistent columns as columns, and
// edits written through the query's cached edits (and so through its events).
#include <vector>

#include <QAbstractTableModel>
#include <QPointer>

#include "platform/db/query.h"
#include "platform/ui/grid_column.h"

namespace ui {

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject* parent = nullptr);

    void setQuery(db::Query* query);
    db::Query* query() const { return query_; }

    // Persistent columns; an empty list gives one column per field of the open query.
    void setColumns(std::vector<GridColumn> columns);
    bool hasPersistentColumns() const { return persistent_; }
    const std::vector<GridColumn>& columns() const { return columns_; }
    // The field a column shows; null when the query is closed or has no such field.
    db::Field* field(int column) const;
    QString fieldName(int column) const;

    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }
    bool isEditable(const QModelIndex& index) const;

    // How many rows one fetchMore asks the engine for.
    void setFetchBatch(int rows) { fetchBatch_ = rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edits the query's current row only: puts the query in edit state when the text differs
    // from what the cell shows, then sets the field. Errors go through the module's dispatch;
    // the result is false then.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The text of a value in a cell (numbers with the regional decimal separator, dates in the
    // short date format, with the time when there is one).
    static QString displayText(const db::Value& value, db::FieldType type);
    // The value of a text typed into a cell of a field of the type; platform::Error when the
    // text is no value of that type. An empty text is Null.
    static db::Value parseText(const QString& text, db::FieldType type);

private:
    void reset();
    void onRowsFetched(int first, int last);
    void onRowInserted(int row);
    void onRowRemoved(int row);
    void onRowChanged(int row);
    void onCurrentChanged(int row);
    void onStateChanged();
    int queryRow(int row) const;

    QPointer<db::Query> query_;
    std::vector<GridColumn> columns_;
    bool persistent_ = false;
    bool readOnly_ = false;
    int rows_ = 0;
    int fetchBatch_ = 64;
    int current_ = -1;
    // While a row that the query has already inserted or removed is being announced, the rows
    // the view still knows are read through this shift.
    int pendingInsert_ = -1;
    // While a change is being announced no rows are fetched: a listener that asks for more then
    // is answered on its next request, so changes never nest.
    bool announcing_ = false;
    int pendingRemove_ = -1;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace ui
