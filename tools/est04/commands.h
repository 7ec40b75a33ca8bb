/*
 * Ties each command name to the function that runs it and to the texts that describe it, and fixes
 * the exit codes. The program's dispatcher looks the first argument up in the table and hands the
 * remaining ones to the row's function, whose result it returns; after a UsageError it prints the
 * same row's usage text. The help command walks the same table from top to bottom, so the order of
 * the rows is the order the user sees.
 */
#pragma once
// The subcommands of est04. Each command is a function in its own source file that takes the
// arguments after its name and returns the exit code; it throws UsageError (command_args.h) for
// bad arguments and platform::Error for anything else that fails, and main() turns both into a
// message on standard error. To add a command, write its file and add a row to the table.
#include <QStringList>

#include "report_options.h"

namespace est04 {

// Returned by a command function that ran to its end; the two other codes are mostly produced in
// dispatch() from what a command throws.
inline constexpr int exitOk = 0;
// For an exception other than UsageError: the arguments were accepted as a command line, but the
// work failed.
inline constexpr int exitFailure = 1;
// For a missing or unknown command name as well as for a UsageError, so a calling script can tell
// a wrong call from failed work.
inline constexpr int exitUsage = 2;

// A plain aggregate that the table fills by position: changing the order of the members means
// changing every row. The texts are pointers to string literals, so nothing here is owned or
// freed.
struct Command {
    // Compared whole and case-sensitively with the first argument; the first row that matches
    // wins, so a name must appear once.
    const char* name;
    // Passed through shownUsage() before it is shown, which translates value names such as FILE
    // and leaves option names alone. An empty text means the command has no arguments to show.
    const char* usage;   // the arguments, as "help" shows them
    // Holds the untranslated text, looked up with Text::tr() at the moment it is printed. The help
    // splits it at each line break and indents the pieces, so a break at the very end would add a
    // blank line.
    const char* summary; // what it does, one or more lines
    // Gets the arguments without the command's name: "est04 rows --db x" calls rowsCommand with
    // "--db" and "x". Exceptions may leave it, because dispatch() catches those derived from
    // std::exception.
    int (*run)(const QStringList& args);
};

// Declared ahead of the table because its rows take the addresses of these functions.
int initDbCommand(const QStringList& args);
int demoDbCommand(const QStringList& args);
int upgradeDbCommand(const QStringList& args);
int helpCommand(const QStringList& args);
int rowsCommand(const QStringList& args);
int labelsCommand(const QStringList& args);
int pdfCommand(const QStringList& args);
int xlsxCommand(const QStringList& args);

// QT_TRANSLATE_NOOP leaves the literal unchanged and only marks it for the translation tools. Its
// context must stay "est04", the one Text uses, and the wording is the lookup key: a summary
// edited here without its catalogue entry appears untranslated. The EST04_ names in the usage
// texts must expand to string literals, as they are joined to their neighbours at compile time.
inline constexpr Command commands[] = {
    {"init-db", "FILE|postgresql://...",
     QT_TRANSLATE_NOOP("est04",
                       "Creates FILE as an empty ERP database holding every object the module uses; or makes those\n"
                       "objects in the PostgreSQL database the connection string names (created by the server's\n"
                       "administrator; the password belongs in ~/.pgpass)."),
     initDbCommand},
    {"demo-db", "FILE|postgresql://... [--labels N] [--shipped N] [--seed S]",
     QT_TRANSLATE_NOOP("est04",
                       "Creates FILE as an ERP database with invented demo data: N labels in stock (default 3000),\n"
                       "N shipped labels in the history (default four times the stock), random seed S (default 1)."),
     demoDbCommand},
    {"upgrade-db", "FILE|postgresql://...",
     QT_TRANSLATE_NOOP("est04",
                       "Brings the module's objects in the database up to this version's, keeping every row, in one\n"
                       "transaction: one line per step, nothing changed when a step fails. Run it once per database\n"
                       "after installing a new version (on a server, as the login that owns the objects); a database\n"
                       "that is up to date is left as it is."),
     upgradeDbCommand},
    {"rows", "--db FILE|postgresql://... " EST04_REPORT_FILTERS,
     QT_TRANSLATE_NOOP(
         "est04", "Writes the stock-age report's rows as CSV, run as the report window runs it. Defaults: every\n"
                  "company, warehouse, line and product, 5 days to expire, --tipos tendal,desossa,miudos,subproduto,\n"
                  "expired labels listed, mode idade. The brackets come from the bracket table, which gets the\n"
                  "default brackets when it is empty."),
     rowsCommand},
    {"labels", "--db FILE|postgresql://... " EST04_LABEL_FILTERS,
     QT_TRANSLATE_NOOP(
         "est04", "Writes the labels to ship first as CSV, one row per box in stock: those the report's filters\n"
                  "select that expire within --dias-vencer days (expired ones too, unless --sem-vencidas), by\n"
                  "warehouse, line, product, expiry date, production date and label. Same filters and defaults\n"
                  "as rows; a label without an expiry date is never listed. Instead, exactly the labels the\n"
                  "report counts in one of its figures: --faixa K those in bracket K (1 to 6) of the mode --modo,\n"
                  "--vencidas its expired ones, --a-vencer those within --dias-vencer days."),
     labelsCommand},
    {"pdf",
     "--db FILE|postgresql://... " EST04_REPORT_FILTERS_ETIQUETAS " [--empresa-atual N] [--grafico] --out FILE.pdf",
     QT_TRANSLATE_NOOP(
         "est04", "Writes the printed stock-age report to FILE.pdf, laid out as the report window prints it: the\n"
                  "same filters and defaults as rows. The header shows the product with its description (a code\n"
                  "that names no product, in the line when one is given, is refused) and the logo of the current\n"
                  "company N (default 1). --grafico adds a chart page after the summary, as the window's check box\n"
                  "\"Imprimir gráfico\" does: the totals, expired and about-to-expire figures, the average days and\n"
                  "the kilograms per bracket by product line. --modo etiquetas writes the printed label list\n"
                  "instead, as the window's option \"Etiquetas por Vencimento\" prints it: the labels that labels\n"
                  "lists, by warehouse and product, with their totals (no --grafico). The file is replaced only\n"
                  "once it is complete."),
     pdfCommand},
    {"xlsx", "--db FILE|postgresql://... " EST04_REPORT_FILTERS_ETIQUETAS " [--grafico] --out FILE.xlsx",
     QT_TRANSLATE_NOOP(
         "est04", "Writes the stock-age report's rows to FILE.xlsx as the report windows export a query: the sheet\n"
                  "\"Relatório\" with the column names and the rows, then an empty sheet. --grafico adds the sheet\n"
                  "\"Quilos por Faixa\" (the kilograms per bracket and product line, with totals) and the chart\n"
                  "sheet \"Gráfico\" drawn from it: a column per bracket stacked by line, as the chart page.\n"
                  "--modo etiquetas writes the rows that labels writes instead, with its columns (no --grafico).\n"
                  "Same filters and defaults as rows; the file is replaced only once it is complete."),
     xlsxCommand},
    {"help", "", QT_TRANSLATE_NOOP("est04", "Lists the commands."), helpCommand},
};

} // namespace est04
