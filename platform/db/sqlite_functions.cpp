#include <sqlite3.h>

#include "platform/db/sqlite_dialect.h"

namespace db::sqlite {

void installFunctions(sqlite3*) {}

} // namespace db::sqlite
