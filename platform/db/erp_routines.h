#pragma once
// The ERP's routines on the embedded engine: the functions that stand in for the ERP's packages
// and procedures (company of the session, error messages, the posting inconsistencies, company
// permissions, roles), reading and writing the ERP's tables.
#include <span>

#include "platform/db/engine_function.h"

namespace db::sqlite {

// In the order they are installed; they share the connection's session with the engine's own
// functions (its user, for the company permissions).
std::span<const EngineFunction> erpRoutines();

} // namespace db::sqlite
