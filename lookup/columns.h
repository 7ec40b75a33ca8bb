#pragma once
// Which result columns the lookup dialogs show and offer in their column selector.
#include <vector>

#include <QString>
#include <QStringList>

namespace lookup {

// A column selector's entries and the entry selected (-1 for none).
struct ColumnSelector {
    QStringList entries;
    int current = -1;
};

// A field named ROWID (in any case) carries a row address that the single-choice dialog never
// shows nor offers for searching.
bool isRowIdField(const QString& fieldName);

// The columns, by position, that the single-choice dialog hides after every opening.
std::vector<int> rowIdColumns(const QStringList& fieldNames);

// The single-choice dialog's column selector: every field name, the entry at defaultField
// (1-based, counted over all fields) selected, then the last ROWID entry removed. The selection
// stays on the same column; when the default column is the ROWID column itself, the entry that
// took its place (or the last one) is selected.
ColumnSelector singleChoiceColumnSelector(const QStringList& fieldNames, int defaultField);

// The multi-choice dialog's grid: a check-box column, nine data columns and a hidden column for
// the active flag, bound to the statement's columns by position.
inline constexpr int kReportGridColumns = 11;
inline constexpr int kReportCheckBoxColumn = 0;
inline constexpr int kReportActiveColumn = 10;

// The active-flag column of the multi-choice dialog: the one the caller named, else ATIVO when
// the statement holds those letters anywhere, else none (empty).
QString activeFlagColumn(const QString& sql, const QString& nomeCampoAtivo);

struct ReportColumns {
    ColumnSelector selector;     // without the active-flag column and SEL
    std::vector<int> gridColumn; // the grid column each field is bound to, by field position
    std::vector<bool> visible;   // by grid column, kReportGridColumns entries
    bool autoWidth = true;       // columns share the grid's width; otherwise sized to content
};

// Lays out the multi-choice dialog's grid for a result. In multiple selection field 0 (SEL)
// goes to the check-box column, otherwise field 0 goes to the first data column. Throws
// platform::Error when the result has more columns than the grid.
ReportColumns reportColumns(const QStringList& fieldNames, const QString& activeColumn, bool multipleSelection,
                            int defaultField);

} // namespace lookup
