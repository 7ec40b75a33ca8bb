#pragma once
// An A4 report over rows held in memory for the preview tests and the screenshot: a title and
// column headings on every page, products grouped by line with a weight sum per line and over
// the report, and the page number with the print date at the foot of each page.
#include <memory>

#include "platform/report/report.h"

namespace fixtures {

// `lines` product lines of `perLine` products each; 40 products fill about one page.
std::unique_ptr<report::Report> stockReport(int lines, int perLine);

} // namespace fixtures
