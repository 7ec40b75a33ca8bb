/*
 * Walks a vector of rows with an index, answering reads outside the data with a default Value.
 */
#include "platform/report/memory_row_source.h"

namespace report {

MemoryRowSource::MemoryRowSource(QStringList fields, std::vector<Row> rows)
    : fields_(std::move(fields)), rows_(std::move(rows))
{}

void MemoryRowSource::append(Row row)
{
    rows_.push_back(std::move(row));
}

void MemoryRowSource::next()
{
    // Stopping at the size lets a row appended after the end become the current one.
    if (current_ < rows_.size())
        ++current_;
}

db::Value MemoryRowSource::value(int index) const
{
    if (eof() || index < 0)
        return {};
    const Row& row = rows_[current_];
    return size_t(index) < row.size() ? row[size_t(index)] : db::Value();
}

} // namespace report
