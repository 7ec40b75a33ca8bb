#pragma once
// Whether a lookup dialog shows its search controls.
enum pgStyle { pgSingle, pgWordSearch };
