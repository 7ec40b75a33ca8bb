#pragma once
// The query component: a statement held as text lines, named parameters, a cursor that fetches
// rows on demand, fields, and edits cached in memory only, with the data-set events. The rows
// fetched are kept, unless the query reads forward only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QStringList>

#include "platform/db/connection.h"

namespace db {

class Database;
class Query;

enum class FieldType { Unknown, String, Integer, Float, Bcd, DateTime, Blob };

class Field {
public:
    QString name() const { return name_; }
    QString displayName() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
    void setDisplayLabel(const QString& label) { displayLabel_ = label; }
    FieldType type() const { return type_; }
    int index() const { return index_; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    // The value of the current row (of the edit buffer while editing or inserting).
    Value value() const;
    bool isNull() const { return value().isNull(); }
    QString asString() const { return value().toString(); }
    double asFloat() const { return value().toDouble(); }
    std::int64_t asInteger() const { return value().toInteger(); }
    DateTime asDateTime() const { return value().toDateTime(); }
    QByteArray asBytes() const { return value().toBytes(); }

    // Only in edit or insert state; the value is converted to the field's type.
    void setValue(const Value& v);
    void clear() { setValue(Value()); }

private:
    friend class Query;
    Query* query_ = nullptr;
    int index_ = 0;
    QString name_;
    QString displayLabel_;
    FieldType type_ = FieldType::Unknown;
    bool visible_ = true;
};

// Converts a value to what a field of the type holds (numbers to text, day numbers to dates...).
Value coerce(const Value& v, FieldType type);

class Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class RowStatus { Unmodified, Modified, Inserted };

    explicit Query(const QString& databaseAlias = QStringLiteral("Data_Base"), QObject* parent = nullptr);
    ~Query() override;

    // Statement text, one line each; changing it closes the query.
    const QStringList& sql() const { return sql_; }
    void setSql(const QStringList& lines);
    void addSql(const QString& line);
    void clearSql();
    QString sqlText() const { return sql_.join(QLatin1Char('\n')); }

    // Parameters by name (without the colon, case-insensitive); created on first use.
    Value& param(const QString& name);
    void setParam(const QString& name, const Value& v) { param(name) = v; }
    void setFloat(const QString& name, double v) { param(name) = Value(v); }
    void setText(const QString& name, const QString& v) { param(name) = Value(v); }
    const Params& params() const { return params_; }
    void clearParams() { params_.clear(); }

    // Declares a field's type (and label) before opening; it wins over what the engine reports.
    void defineField(const QString& name, FieldType type, const QString& displayLabel = {});
    void clearFieldDefinitions() { definitions_.clear(); }

    // Forward only: the query holds its current row alone and drops it when the cursor moves on,
    // so reading a result of any size takes the memory of one row (a report over a million
    // labels). first() runs the statement again, with the parameters as they are then, once a
    // row has been dropped (right after open() it only stays on the first row). What needs
    // another row than the current one is refused with DbError: prior(), last(), moveTo(),
    // locate(), recordCount(), fetchMore(), fetchAll() and the cached edits. Fields, their
    // definitions and types, the engines' waits and the data set's place on its database are those
    // of any query. Changing it closes the query.
    void setForwardOnly(bool forwardOnly);
    bool forwardOnly() const { return forwardOnly_; }

    void open();
    void close();
    void execSql();
    bool active() const { return state_ != State::Inactive; }
    State state() const { return state_; }

    // Cursor. Rows are fetched from the engine as the cursor moves past what has been read.
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row); // 0-based; clamps to the rows there are
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty();
    int recNo() const { return current_ < 0 ? -1 : dropped_ + current_; } // 0-based, -1 when empty
    bool locate(const QString& fieldName, const Value& v);

    // The rows fetched and held (forward only: at most the current one).
    int fetchedCount() const { return int(rows_.size()); }
    bool fetchedAll() const { return !cursor_; }
    bool fetchMore(int count); // false when nothing more came
    void fetchAll();
    int recordCount(); // fetches every row

    int fieldCount() const { return int(fields_.size()); }
    Field& field(int i);
    Field& fieldByName(const QString& name); // DbError when missing
    Field* findField(const QString& name);
    // A held row's value by its 0-based number in the result (as recNo()); Null for a row not held.
    const Value& valueAt(int row, int column) const;
    RowStatus rowStatus(int row) const { return rows_.at(size_t(row - dropped_)).status; }

    // Cached edits: kept in memory, never written to the database.
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void remove();
    bool modified() const { return state_ == State::Edit || state_ == State::Insert; }

    // Data-set events. A handler refuses the operation by throwing platform::SilentAbort.
    std::function<void(Query&)> beforeInsert;
    std::function<void(Query&)> beforeDelete;
    std::function<void(Query&)> beforePost;
    std::function<void(Query&)> afterPost;
    std::function<void(Query&)> afterOpen;

    Database& database() const;

signals:
    void opened();
    void closed();
    void rowsFetched(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentChanged(int row);
    void stateChanged();

private:
    friend class Field;
    struct Row {
        std::vector<Value> values;
        RowStatus status = RowStatus::Unmodified;
    };
    Value& bufferValue(int column);
    const Value& currentValue(int column) const;
    void setCurrent(int row);
    void checkActive(const char* what) const;
    void checkBrowse();
    void refuseForwardOnly(const char* what) const;
    bool readRow(Row& row);
    bool fetchOne();
    void runAgain();
    void startInsert(int at);

    QString alias_;
    QStringList sql_;
    Params params_;
    struct Definition {
        FieldType type;
        QString label;
    };
    std::map<QString, Definition> definitions_; // upper-case name
    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<Row> rows_;
    std::unique_ptr<Cursor> cursor_;
    std::optional<Row> buffer_; // edit or insert buffer
    int insertAt_ = -1;
    int current_ = -1; // index in rows_
    int dropped_ = 0;  // rows read and dropped before rows_ (forward only)
    bool forwardOnly_ = false;
    bool eof_ = true;
    bool bof_ = true;
    State state_ = State::Inactive;
    Database* database_ = nullptr;
};

} // namespace db
