#pragma once
// Whether a lookup dialog shows its search controls.
namespace lookup {

enum pgStyle { pgSingle, pgWordSearch };

} // namespace lookup
