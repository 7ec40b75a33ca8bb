#pragma once
// The data pipeline over a query of the database layer. The query stays the caller's; the
// report moves its cursor, so rows are fetched from the database as pages are generated.
#include "platform/report/row_source.h"

namespace db {
class Query;
}

namespace report {

class QueryRowSource : public RowSource {
public:
    explicit QueryRowSource(db::Query& query);

    void first() override;
    void next() override;
    bool eof() const override;
    int fieldCount() const override;
    QString fieldName(int index) const override;
    int fieldIndex(const QString& name) const override;
    db::Value value(int index) const override;

    db::Query& query() const { return query_; }

private:
    db::Query& query_;
};

} // namespace report
