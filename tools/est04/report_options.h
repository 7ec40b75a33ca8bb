#pragma once
// The options that choose a run of the stock-age report, shared by every command that runs it
// (rows, pdf, xlsx): one reading, so the commands cannot drift apart.
#include <functional>

#include <QStringList>

#include "command_args.h"
#include "platform/finished_file.h"
#include "stock_age/filtros_relatorio.h"

// The filters as "help" shows them, after "--db FILE".
#define EST04_REPORT_FILTERS                                                                                           \
    "[--empresa N] [--almoxarifado N] [--linha CODIGO_LINHA] [--produto CODIGO_PRODUTO] [--dias-vencer N] "            \
    "[--tipos LIST] [--sem-vencidas] [--modo idade|validade]"
// The same for the commands that also write the label list (pdf, xlsx).
#define EST04_REPORT_FILTERS_ETIQUETAS                                                                                 \
    "[--empresa N] [--almoxarifado N] [--linha CODIGO_LINHA] [--produto CODIGO_PRODUTO] [--dias-vencer N] "            \
    "[--tipos LIST] [--sem-vencidas] [--modo idade|validade|etiquetas]"
// The filters of the label list, with the report figure whose labels it lists.
#define EST04_LABEL_FILTERS                                                                                            \
    "[--empresa N] [--almoxarifado N] [--linha CODIGO_LINHA] [--produto CODIGO_PRODUTO] [--dias-vencer N] "            \
    "[--tipos LIST] [--sem-vencidas] [--modo idade|validade] [--faixa K | --vencidas | --a-vencer]"

namespace est04 {

struct ReportOptions {
    QString database; // --db
    stock_age::FiltrosRelatorio filtros;
    bool etiquetas = false; // --modo etiquetas: the label list instead of the report
};

// Which modes --modo takes: the report's two (the label list's own command reads them for its
// brackets), or the label list's as well.
enum class Modes { Report, ReportOrLabels };

// The names of the report's options that take a value, and of its flags (without "--").
QStringList reportValueOptions();
QStringList reportFlags();

// The label list's selection of one of the report's figures: --faixa K (a value) and the flags
// --vencidas and --a-vencer.
QStringList labelSelectionValueOptions();
QStringList labelSelectionFlags();
// Reads them into the filters (SelecaoEtiquetas); UsageError for a bracket outside 1 to 6 or two
// selections at once.
void readLabelSelection(const CommandArgs& args, stock_age::FiltrosRelatorio& filtros);

// Reads --db and the filters; UsageError for a missing --db, a positional argument or a value
// that is not what its option takes. The defaults are the report window's.
ReportOptions readReportOptions(const CommandArgs& args, Modes modes = Modes::Report);

// --out FILE of the commands that write a file: UsageError when it is missing, platform::Error
// when the rules of finished files refuse it (checked before the database is touched).
QString readOutput(const CommandArgs& args);
// The rules --out is written under: never over the --db file.
platform::FileRules outputRules(const CommandArgs& args);

// A whole number of the filters as it was typed, in full ("-999999999", never "-1e+09").
QString wholeNumber(double value);

// Runs a command's report, a line code that names no line failing with a message that says so.
void runReport(const std::function<void()>& run);

} // namespace est04
