#pragma once
// Small reports shared by the report tests.
#include <memory>

#include <QStringList>

#include "platform/report/report.h"

namespace fixtures {

// A 100 x 80 mm sheet with 5 mm margins: a 10 mm page header, an 8 mm page footer with the page
// number and the print date, one group on LINHA (6 mm header and footer, the footer summing
// QTD), 5 mm details and a 6 mm summary with the sum of QTD over the whole report.
// The body has 52 mm per page.
std::unique_ptr<report::Report> groupedReport(const std::vector<std::vector<db::Value>>& rows);

// Rows of LINHA, DESCRICAO, QTD: `groups` groups of `perGroup` rows.
std::vector<std::vector<db::Value>> groupedRows(int groups, int perGroup);

// "PH GH D D GF PF": the kinds of the bands on a page, in order (a continued band gets "+").
QString bandKinds(const report::Page& page);

// The fixed print time of the fixtures.
QDateTime printTime();

} // namespace fixtures
