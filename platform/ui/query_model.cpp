/*
 * Presents the fetched rows of a query as a table and turns the query's signals into Qt's model
 * notifications. rows_ and current_ record what the view has been told, which can lag behind the
 * query, so the row handlers update them between the begin and end calls. Reads go from the view
 * through queryRow and field to the query; edits go from setData through parseText into the field,
 * inside dispatch. While rows are being reset, inserted or removed, announcing_ makes canFetchMore
 * refuse.
 */
#include "platform/ui/query_model.h"

#include <QScopedValueRollback>

#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/ui/display_text.h"
#include "platform/ui/module_application.h"

namespace ui {

namespace {

// The row indicator of the current row: browsing, editing, inserting.
QString indicator(db::Query::State state)
{
    switch (state) {
    case db::Query::State::Edit: return QStringLiteral("I");
    case db::Query::State::Insert: return QStringLiteral("*");
    default: return QString::fromUtf8("\u25B6");
    }
}

bool isNumeric(db::FieldType type)
{
    return type == db::FieldType::Integer || type == db::FieldType::Float || type == db::FieldType::Bcd;
}

platform::Error invalidValue(const QString& text, const char* what)
{
    return platform::Error(QStringLiteral("'%1' não é %2.").arg(text, QString::fromUtf8(what)));
}

} // namespace

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent)
{}

void QueryModel::setQuery(db::Query* query)
{
    // The previous query's connections go first, so that its later signals cannot change a table
    // that now shows another query.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    query_ = query;
    if (query) {
        connections_ = {
            connect(query, &db::Query::opened, this, &QueryModel::reset),
            connect(query, &db::Query::closed, this, &QueryModel::reset),
            connect(query, &db::Query::rowsFetched, this, &QueryModel::onRowsFetched),
            connect(query, &db::Query::rowInserted, this, &QueryModel::onRowInserted),
            connect(query, &db::Query::rowRemoved, this, &QueryModel::onRowRemoved),
            connect(query, &db::Query::rowChanged, this, &QueryModel::onRowChanged),
            connect(query, &db::Query::currentChanged, this, &QueryModel::onCurrentChanged),
            connect(query, &db::Query::stateChanged, this, &QueryModel::onStateChanged),
            connect(query, &QObject::destroyed, this,
                    [this] {
                        // When destroyed is emitted the db::Query part of the object has already
                        // been torn down, so reset must find a null pointer and report an empty
                        // table instead of asking active().
                        query_ = nullptr;
                        reset();
                    }),
        };
    }
    reset();
}

void QueryModel::setColumns(std::vector<GridColumn> columns)
{
    persistent_ = !columns.empty();
    columns_ = std::move(columns);
    reset();
}

void QueryModel::reset()
{
    const QScopedValueRollback announcing(announcing_, true);
    beginResetModel();
    // The view rereads everything after a reset, so no row shift may outlive it.
    pendingInsert_ = pendingRemove_ = -1;
    const bool open = query_ && query_->active();
    rows_ = open ? query_->fetchedCount() : 0;
    current_ = open ? query_->recNo() : -1;
    // Generated columns are rebuilt from the open query and vanish when it closes; persistent ones
    // stay, even without a query behind them.
    if (!persistent_) {
        columns_.clear();
        if (open) {
            for (int i = 0; i < query_->fieldCount(); ++i)
                columns_.emplace_back(query_->field(i).name());
        }
    }
    endResetModel();
}

db::Field* QueryModel::field(int column) const
{
    if (!query_ || !query_->active() || column < 0 || column >= int(columns_.size()))
        return nullptr;
    // Looked up by name on each call, so a persistent column still finds its field when the query
    // is reopened with its fields in another order.
    return query_->findField(columns_[size_t(column)].fieldName);
}

QString QueryModel::fieldName(int column) const
{
    if (column < 0 || column >= int(columns_.size()))
        return {};
    if (const db::Field* f = field(column))
        return f->name();
    return columns_[size_t(column)].fieldName;
}

bool QueryModel::isEditable(const QModelIndex& index) const
{
    if (readOnly_ || !index.isValid() || columns_[size_t(index.column())].readOnly)
        return false;
    const db::Field* f = field(index.column());
    return f && f->type() != db::FieldType::Blob;
}

// Maps a row the view knows to the query's row while a begin call runs, when the query has already
// changed but rows_ has not. With a row inserted at 3, view row 2 stays 2 and view row 3 reads
// query row 4. With row 3 removed, view row 3 gives -1, as its data is gone, and view row 4 reads
// query row 3.
int QueryModel::queryRow(int row) const
{
    if (pendingInsert_ >= 0 && row >= pendingInsert_)
        return row + 1;
    if (pendingRemove_ >= 0 && row >= pendingRemove_)
        return row == pendingRemove_ ? -1 : row - 1;
    return row;
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_)
        return {};
    const db::Field* f = field(index.column());
    if (!f)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const int row = queryRow(index.row());
        return row < 0 ? QString() : displayText(query_->valueAt(row, f->index()), f->type());
    }
    case Qt::TextAlignmentRole:
        // As an int, which the delegates read: a flags type would register a meta type from inside
        // the module, which Qt keeps after the module is unloaded, and a host that loads the module
        // again would read it from freed memory.
        return int((isNumeric(f->type()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= int(columns_.size()))
            return {};
        // The heading is the column's own title, then the field's display name, then the bare
        // field name when no field is found.
        const GridColumn& c = columns_[size_t(section)];
        if (!c.title.isEmpty())
            return c.title;
        const db::Field* f = field(section);
        return f ? f->displayName() : c.fieldName;
    }
    if (query_ && section == current_ && section >= 0)
        return indicator(query_->state());
    return QString();
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (isEditable(index))
        f |= Qt::ItemIsEditable;
    return f;
}

bool QueryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // isEditable must be tested before recNo: it is true only when field found an open query, so
    // query_ is not null from there on.
    if (role != Qt::EditRole || !isEditable(index) || index.row() != query_->recNo())
        return false;
    // Set only at the two successful ends of the lambda, so an error on the way leaves the result
    // false.
    bool written = false;
    dispatch([&] {
        db::Query& q = *query_;
        db::Field& f = *field(index.column());
        const QString text = value.toString();
        // Closing a cell editor without typing must not start an edit. Once the query is modified
        // the comparison is skipped and the text is written even when it is the same.
        if (!q.modified()) {
            if (text == displayText(f.value(), f.type())) {
                written = true; // nothing was typed
                return;
            }
            q.edit();
        }
        f.setValue(parseText(text, f.type()));
        written = true;
    });
    return written;
}

bool QueryModel::canFetchMore(const QModelIndex& parent) const
{
    return !announcing_ && !parent.isValid() && query_ && query_->active() && !query_->fetchedAll();
}

void QueryModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        dispatch([&] { query_->fetchMore(fetchBatch_); });
}

void QueryModel::onRowsFetched(int first, int last)
{
    // With 64 rows known, a batch 64 to 127 is appended and rows_ becomes 128; a batch that starts
    // anywhere else, or is empty, causes a reset.
    if (first != rows_ || last < first) { // not the tail the view knows: start over
        reset();
        return;
    }
    const QScopedValueRollback announcing(announcing_, true);
    beginInsertRows({}, first, last);
    rows_ = last + 1;
    endInsertRows();
}

void QueryModel::onRowInserted(int row)
{
    const QScopedValueRollback announcing(announcing_, true);
    {
        // Listeners to the begin signal may still read cells by their old numbers. The shift ends
        // with this block, before rows_ counts the new row, because from then on view and query
        // number the rows alike.
        QScopedValueRollback shift(pendingInsert_, row);
        beginInsertRows({}, row, row);
    }
    ++rows_;
    // Keeps the indicator on the same record: with row 5 current, an insertion at 2 makes it 6.
    if (current_ >= row)
        ++current_;
    endInsertRows();
}

void QueryModel::onRowRemoved(int row)
{
    const QScopedValueRollback announcing(announcing_, true);
    {
        QScopedValueRollback shift(pendingRemove_, row);
        beginRemoveRows({}, row, row);
    }
    --rows_;
    // With row 5 current, removing row 2 makes it 4, while removing row 5 itself leaves no current
    // row until the query reports one.
    if (current_ > row)
        --current_;
    else if (current_ == row)
        current_ = -1;
    endRemoveRows();
}

void QueryModel::onRowChanged(int row)
{
    if (row >= 0 && row < rows_ && !columns_.empty())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void QueryModel::onCurrentChanged(int row)
{
    const int old = current_;
    current_ = row;
    // The indicator leaves one header cell and enters another, so both are repainted; when the row
    // is unchanged, one signal is enough.
    if (old >= 0 && old < rows_)
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < rows_ && row != old)
        emit headerDataChanged(Qt::Vertical, row, row);
}

void QueryModel::onStateChanged()
{
    if (current_ >= 0 && current_ < rows_)
        emit headerDataChanged(Qt::Vertical, current_, current_);
}

QString QueryModel::displayText(const db::Value& value, db::FieldType type)
{
    return ui::displayText(value, type);
}

db::Value QueryModel::parseText(const QString& text, db::FieldType type)
{
    // The trimmed copy serves the blank test and the parsed types; the default branch keeps the
    // text as typed, outer spaces included.
    const QString t = text.trimmed();
    if (t.isEmpty() && type != db::FieldType::String)
        return {};
    const platform::FormatSettings& fmt = platform::FormatSettings::instance();
    switch (type) {
    case db::FieldType::Float:
    case db::FieldType::Bcd: {
        // Only the regional decimal separator counts; a point is no decimal point on a comma
        // machine.
        QString c = t;
        if (fmt.decimalSeparator != QLatin1Char('.')) {
            if (c.contains(QLatin1Char('.')))
                throw invalidValue(text, "um valor numérico válido");
            c.replace(fmt.decimalSeparator, QLatin1Char('.'));
        }
        bool ok = false;
        const double v = c.toDouble(&ok);
        if (!ok)
            throw invalidValue(text, "um valor numérico válido");
        return db::Value(v);
    }
    case db::FieldType::Integer: {
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        if (!ok)
            throw invalidValue(text, "um número inteiro válido");
        return db::Value(std::int64_t(v));
    }
    case db::FieldType::DateTime: {
        const QString dateFormat = QStringLiteral("dd") + fmt.dateSeparator + QStringLiteral("MM") + fmt.dateSeparator
                                   + QStringLiteral("yyyy");
        // fromString must match the whole text, so the forms are tried in turn: with "/" and ":"
        // as separators, "05/03/2024 14:30" fails the first two and matches the last. A date alone
        // gets midnight as its time.
        for (const QString& f :
             {dateFormat, dateFormat + QStringLiteral(" HH:mm:ss"), dateFormat + QStringLiteral(" HH:mm")}) {
            QString withTimeSeparator = f;
            withTimeSeparator.replace(QLatin1Char(':'), fmt.timeSeparator);
            const QDateTime d = QDateTime::fromString(t, withTimeSeparator);
            if (d.isValid())
                return db::Value(db::DateTime::fromQDateTime(d));
        }
        throw invalidValue(text, "uma data válida");
    }
    default: return db::Value(text);
    }
}

} // namespace ui
