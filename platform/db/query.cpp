#include "platform/db/query.h"

#include <cmath>

#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace db {

namespace {

FieldType typeFromDeclaration(const QString& decl)
{
    if (decl.isEmpty())
        return FieldType::Unknown;
    if (decl.contains(QLatin1String("CHAR")) || decl.contains(QLatin1String("CLOB"))
        || decl.contains(QLatin1String("TEXT")))
        return FieldType::String;
    if (decl.startsWith(QLatin1String("DATE")) || decl.startsWith(QLatin1String("TIMESTAMP")))
        return FieldType::DateTime;
    if (decl.contains(QLatin1String("BLOB")) || decl.contains(QLatin1String("RAW")))
        return FieldType::Blob;
    // The ERP's numbers are floating point for the module, whole or not.
    return FieldType::Float;
}

FieldType typeFromValue(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Integer:
    case Value::Type::Float: return FieldType::Float;
    case Value::Type::Text: return FieldType::String;
    case Value::Type::DateTime: return FieldType::DateTime;
    case Value::Type::Blob: return FieldType::Blob;
    case Value::Type::Null: break;
    }
    return FieldType::Unknown;
}

const Value kNull;

} // namespace

Value coerce(const Value& v, FieldType type)
{
    if (v.isNull())
        return v;
    switch (type) {
    case FieldType::String: return v.type() == Value::Type::Text ? v : Value(v.toString());
    case FieldType::Integer: return Value(v.toInteger());
    case FieldType::Float:
    case FieldType::Bcd: return v.type() == Value::Type::Float ? v : Value(v.toDouble());
    case FieldType::DateTime: return Value(v.toDateTime());
    case FieldType::Blob: return Value(v.toBytes());
    case FieldType::Unknown: break;
    }
    return v;
}

// ---- Field -------------------------------------------------------------------------------

Value Field::value() const
{
    return query_->currentValue(index_);
}

void Field::setValue(const Value& v)
{
    query_->bufferValue(index_) = coerce(v, type_);
    emit query_->rowChanged(query_->current_);
}

// ---- Query -------------------------------------------------------------------------------

Query::Query(const QString& databaseAlias, QObject* parent) : QObject(parent), alias_(databaseAlias)
{}

Query::~Query()
{
    if (database_)
        database_->detach(this);
}

Database& Query::database() const
{
    return Database::byAlias(alias_);
}

void Query::setSql(const QStringList& lines)
{
    close();
    sql_ = lines;
}

void Query::addSql(const QString& line)
{
    close();
    sql_.append(line);
}

void Query::clearSql()
{
    close();
    sql_.clear();
}

Value& Query::param(const QString& name)
{
    QString bare = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    for (Param& p : params_)
        if (p.name.compare(bare, Qt::CaseInsensitive) == 0)
            return p.value;
    params_.push_back({bare, Value()});
    return params_.back().value;
}

void Query::defineField(const QString& name, FieldType type, const QString& displayLabel)
{
    definitions_[name.toUpper()] = {type, displayLabel};
}

void Query::setForwardOnly(bool forwardOnly)
{
    if (forwardOnly == forwardOnly_)
        return;
    close();
    forwardOnly_ = forwardOnly;
}

void Query::open()
{
    if (active())
        return;
    Database& db = Database::byAlias(alias_);
    std::unique_ptr<Cursor> cursor = db.connection().query(sqlText(), params_);

    fields_.clear();
    const auto& columns = cursor->columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        auto f = std::make_unique<Field>();
        f->query_ = this;
        f->index_ = int(i);
        f->name_ = columns[i].name;
        f->type_ = typeFromDeclaration(columns[i].declaredType);
        if (auto it = definitions_.find(f->name_.toUpper()); it != definitions_.end()) {
            f->type_ = it->second.type;
            f->displayLabel_ = it->second.label;
        }
        fields_.push_back(std::move(f));
    }
    rows_.clear();
    dropped_ = 0;
    buffer_.reset();
    cursor_ = std::move(cursor);
    database_ = &db;
    db.attach(this);
    state_ = State::Browse;
    try {
        fetchOne();
    } catch (...) {
        close();
        throw;
    }
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    emit opened();
    emit stateChanged();
    emit currentChanged(current_);
    if (afterOpen)
        afterOpen(*this);
}

void Query::close()
{
    if (!active())
        return;
    state_ = State::Inactive;
    cursor_.reset();
    rows_.clear();
    dropped_ = 0;
    buffer_.reset();
    fields_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    if (database_)
        database_->detach(this);
    database_ = nullptr;
    emit closed();
    emit stateChanged();
}

void Query::execSql()
{
    close();
    Database::byAlias(alias_).connection().execute(sqlText(), params_);
}

// Reads the cursor's next row, its values converted to the fields' types.
bool Query::readRow(Row& row)
{
    if (!cursor_)
        return false;
    if (!cursor_->next(row.values)) {
        cursor_.reset();
        return false;
    }
    for (size_t i = 0; i < fields_.size(); ++i) {
        Field& f = *fields_[i];
        if (f.type_ == FieldType::Unknown)
            f.type_ = typeFromValue(row.values[i]);
        row.values[i] = coerce(row.values[i], f.type_);
    }
    return true;
}

bool Query::fetchOne()
{
    Row row;
    if (!readRow(row))
        return false;
    rows_.push_back(std::move(row));
    return true;
}

// A forward-only query back at its start: the statement runs again on the same connection, the
// fields stay as they are. A failure closes the query, as one in open() does.
void Query::runAgain()
{
    cursor_.reset(); // the engine's statement or server cursor goes before the next one comes
    rows_.clear();
    dropped_ = 0;
    current_ = -1;
    try {
        cursor_ = database_->connection().query(sqlText(), params_);
        if (cursor_->columns().size() != fields_.size())
            throw DbError(QStringLiteral("The statement gave %1 columns when run again instead of %2")
                              .arg(cursor_->columns().size())
                              .arg(fields_.size()));
        fetchOne();
    } catch (...) {
        close();
        throw;
    }
}

void Query::refuseForwardOnly(const char* what) const
{
    if (forwardOnly_)
        throw DbError(QStringLiteral("Cannot %1 a forward-only dataset: it holds only its current row")
                          .arg(QString::fromLatin1(what)));
}

bool Query::fetchMore(int count)
{
    refuseForwardOnly("fetch ahead in");
    const int before = fetchedCount();
    for (int i = 0; i < count && fetchOne(); ++i) {}
    if (fetchedCount() > before) {
        emit rowsFetched(before, fetchedCount() - 1);
        return true;
    }
    return false;
}

void Query::fetchAll()
{
    refuseForwardOnly("fetch every row of");
    const int before = fetchedCount();
    while (fetchOne()) {}
    if (fetchedCount() > before)
        emit rowsFetched(before, fetchedCount() - 1);
}

int Query::recordCount()
{
    checkActive("count the records of");
    refuseForwardOnly("count the records of");
    fetchAll();
    return fetchedCount();
}

bool Query::isEmpty()
{
    if (!active())
        return true;
    if (rows_.empty() && !forwardOnly_) // forward only: open() read the first row, if any
        fetchMore(1);
    return rows_.empty();
}

Field& Query::field(int i)
{
    if (i < 0 || i >= fieldCount())
        throw DbError(QStringLiteral("Field index out of range: %1").arg(i));
    return *fields_[size_t(i)];
}

Field* Query::findField(const QString& name)
{
    for (auto& f : fields_)
        if (f->name_.compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field& Query::fieldByName(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    throw DbError(QStringLiteral("Field '%1' not found").arg(name));
}

const Value& Query::valueAt(int row, int column) const
{
    const int held = row - dropped_;
    if (held == current_ && buffer_)
        return buffer_->values.at(size_t(column));
    if (held < 0 || held >= fetchedCount())
        return kNull;
    return rows_[size_t(held)].values.at(size_t(column));
}

const Value& Query::currentValue(int column) const
{
    return valueAt(recNo(), column);
}

Value& Query::bufferValue(int column)
{
    if (!buffer_)
        throw DbError(QStringLiteral("Dataset not in edit or insert mode"));
    return buffer_->values.at(size_t(column));
}

void Query::checkActive(const char* what) const
{
    if (!active())
        throw DbError(QStringLiteral("Cannot %1 a closed dataset").arg(QString::fromLatin1(what)));
}

// Moving the cursor first posts a pending edit, which runs the before-post check.
void Query::checkBrowse()
{
    checkActive("move in");
    if (modified())
        post();
}

void Query::setCurrent(int row)
{
    if (row != current_) {
        current_ = row;
        emit currentChanged(row);
    }
}

void Query::first()
{
    checkBrowse();
    if (forwardOnly_) {
        const int before = recNo();
        if (dropped_ > 0)
            runAgain();
        current_ = rows_.empty() ? -1 : 0;
        bof_ = true;
        eof_ = rows_.empty();
        if (recNo() != before)
            emit currentChanged(recNo());
        return;
    }
    if (rows_.empty())
        fetchMore(1);
    setCurrent(rows_.empty() ? -1 : 0);
    bof_ = true;
    eof_ = rows_.empty();
}

void Query::next()
{
    checkBrowse();
    if (forwardOnly_) {
        Row row;
        if (!rows_.empty() && readRow(row)) {
            rows_.front() = std::move(row);
            ++dropped_;
            bof_ = false;
            eof_ = false;
            emit currentChanged(recNo());
        } else {
            eof_ = true;
        }
        return;
    }
    if (current_ + 1 < fetchedCount() || fetchMore(1)) {
        setCurrent(current_ + 1);
        bof_ = false;
        eof_ = false;
    } else {
        eof_ = true;
    }
}

void Query::prior()
{
    checkBrowse();
    refuseForwardOnly("move back in");
    if (current_ > 0) {
        setCurrent(current_ - 1);
        bof_ = false;
    } else {
        bof_ = true;
    }
    eof_ = rows_.empty();
}

void Query::last()
{
    checkBrowse();
    refuseForwardOnly("go to the last row of");
    fetchAll();
    setCurrent(fetchedCount() - 1);
    eof_ = true;
    bof_ = rows_.empty();
}

void Query::moveTo(int row)
{
    checkBrowse();
    refuseForwardOnly("move to a row of");
    while (row >= fetchedCount() && fetchMore(64)) {}
    if (rows_.empty()) {
        setCurrent(-1);
        eof_ = bof_ = true;
        return;
    }
    row = std::clamp(row, 0, fetchedCount() - 1);
    setCurrent(row);
    bof_ = row == 0;
    eof_ = false;
}

bool Query::locate(const QString& fieldName, const Value& v)
{
    checkBrowse();
    refuseForwardOnly("locate a row in");
    const int column = fieldByName(fieldName).index();
    auto same = [&](const Value& a) {
        if (a.isNull() || v.isNull())
            return a.isNull() && v.isNull();
        if (a.isNumber() && v.isNumber())
            return a.toDouble() == v.toDouble();
        return a.toString() == v.toString();
    };
    for (int row = 0; row < fetchedCount() || fetchMore(64); ++row) {
        if (same(rows_[size_t(row)].values[size_t(column)])) {
            setCurrent(row);
            bof_ = eof_ = false;
            return true;
        }
    }
    return false;
}

void Query::edit()
{
    checkActive("edit");
    refuseForwardOnly("edit");
    if (modified())
        return;
    if (isEmpty()) {
        insert();
        return;
    }
    buffer_ = rows_[size_t(current_)];
    state_ = State::Edit;
    emit stateChanged();
}

void Query::insert()
{
    checkBrowse();
    refuseForwardOnly("insert into");
    if (beforeInsert)
        beforeInsert(*this);
    startInsert(std::max(current_, 0));
}

void Query::append()
{
    checkBrowse();
    refuseForwardOnly("append to");
    fetchAll();
    if (beforeInsert)
        beforeInsert(*this);
    startInsert(fetchedCount());
}

// Puts an empty row at position at and edits it; cancel takes it out again.
void Query::startInsert(int at)
{
    Row row;
    row.values.resize(fields_.size());
    row.status = RowStatus::Inserted;
    rows_.insert(rows_.begin() + at, row);
    emit rowInserted(at);
    buffer_ = row;
    current_ = at;
    eof_ = bof_ = false;
    state_ = State::Insert;
    emit currentChanged(at);
    emit stateChanged();
}

void Query::post()
{
    checkActive("post to");
    if (!modified())
        return;
    if (beforePost)
        beforePost(*this); // a refusal leaves the row in edit
    Row& row = rows_[size_t(current_)];
    const RowStatus status = state_ == State::Insert             ? RowStatus::Inserted
                             : row.status == RowStatus::Inserted ? RowStatus::Inserted
                                                                 : RowStatus::Modified;
    row.values = std::move(buffer_->values);
    row.status = status;
    buffer_.reset();
    state_ = State::Browse;
    emit rowChanged(current_);
    emit stateChanged();
    if (afterPost)
        afterPost(*this);
}

void Query::cancel()
{
    if (!modified())
        return;
    const bool inserting = state_ == State::Insert;
    buffer_.reset();
    state_ = State::Browse;
    if (inserting) {
        const int at = current_;
        rows_.erase(rows_.begin() + at);
        emit rowRemoved(at);
        current_ = std::min(at, fetchedCount() - 1);
        eof_ = rows_.empty();
        emit currentChanged(current_);
    } else {
        emit rowChanged(current_);
    }
    emit stateChanged();
}

void Query::remove()
{
    checkActive("delete from");
    refuseForwardOnly("delete from");
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (isEmpty())
        throw DbError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (beforeDelete)
        beforeDelete(*this);
    buffer_.reset();
    state_ = State::Browse;
    const int at = current_;
    rows_.erase(rows_.begin() + at);
    emit rowRemoved(at);
    if (at >= fetchedCount())
        fetchMore(1);
    current_ = std::min(at, fetchedCount() - 1);
    eof_ = rows_.empty();
    emit currentChanged(current_);
    emit stateChanged();
}

} // namespace db
