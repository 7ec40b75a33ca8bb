#pragma once
// Rows held in memory: for reports over computed data and for tests.
#include <vector>

#include <QStringList>

#include "platform/report/row_source.h"

namespace report {

class MemoryRowSource : public RowSource {
public:
    using Row = std::vector<db::Value>;

    explicit MemoryRowSource(QStringList fields, std::vector<Row> rows = {});

    void append(Row row); // a row shorter than the field list reads Null in the missing fields

    void first() override { current_ = 0; }
    void next() override;
    bool eof() const override { return current_ >= rows_.size(); }
    int fieldCount() const override { return int(fields_.size()); }
    QString fieldName(int index) const override { return fields_.at(index); }
    db::Value value(int index) const override;

    size_t rowCount() const { return rows_.size(); }

private:
    QStringList fields_;
    std::vector<Row> rows_;
    size_t current_ = 0;
};

} // namespace report
