#include "platform/db/sqlite_dialect.h"

namespace db::sqlite {

Translation translate(const QString& oracleSql)
{
    Translation t;
    t.statements.push_back(oracleSql);
    return t;
}

} // namespace db::sqlite
