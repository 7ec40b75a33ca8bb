/*
 * Works out, from field names alone, which result columns are shown, where each field goes in the
 * grid and which names the column selector offers. Nothing is kept between calls. Field names are
 * turned to upper case before they are compared, so the name they are compared with must already
 * be upper case. Entries leave a selector through removeEntry, which keeps the selected index
 * valid.
 */
#include "lookup/columns.h"

#include <algorithm>

#include "lookup/sql_text.h"
#include "platform/errors.h"

namespace lookup {

namespace {

int lastIndexNamed(const QStringList& entries, const QString& upperName)
{
    for (qsizetype i = entries.size() - 1; i >= 0; --i)
        if (asciiUpper(entries.at(i)) == upperName)
            return int(i);
    return -1;
}

int validIndex(const QStringList& entries, int index)
{
    return index >= 0 && index < entries.size() ? index : -1;
}

// Removes an entry and keeps the selection on the entry it was on; when that entry is the one
// removed, the entry that takes its place is selected (or the last one).
void removeEntry(ColumnSelector& selector, int index)
{
    if (index < 0 || index >= selector.entries.size())
        return;
    selector.entries.removeAt(index);
    // With A, B, C and C selected, removing A moves the selection from 2 to 1, still C; removing C
    // leaves B selected. An emptied list gives -1.
    if (selector.current > index)
        --selector.current;
    else if (selector.current == index)
        selector.current = validIndex(selector.entries, std::min(index, int(selector.entries.size()) - 1));
}

} // namespace

bool isRowIdField(const QString& fieldName)
{
    return asciiUpper(fieldName) == QLatin1String("ROWID");
}

std::vector<int> rowIdColumns(const QStringList& fieldNames)
{
    std::vector<int> columns;
    for (qsizetype i = 0; i < fieldNames.size(); ++i)
        if (isRowIdField(fieldNames.at(i)))
            columns.push_back(int(i));
    return columns;
}

ColumnSelector singleChoiceColumnSelector(const QStringList& fieldNames, int defaultField)
{
    // The default is selected before ROWID goes: CODIGO, ROWID, NOME with default 3 selects index
    // 2, and after the removal index 1, still NOME.
    ColumnSelector selector{fieldNames, validIndex(fieldNames, defaultField - 1)};
    removeEntry(selector, lastIndexNamed(fieldNames, QStringLiteral("ROWID")));
    return selector;
}

QString activeFlagColumn(const QString& sql, const QString& nomeCampoAtivo)
{
    if (!nomeCampoAtivo.isEmpty())
        return nomeCampoAtivo;
    const QString ativo = QStringLiteral("ATIVO");
    return asciiUpper(sql).contains(ativo) ? ativo : QString();
}

ReportColumns reportColumns(const QStringList& fieldNames, const QString& activeColumn, bool multipleSelection,
                            int defaultField)
{
    ReportColumns layout;
    const int firstColumn = multipleSelection ? kReportCheckBoxColumn : kReportCheckBoxColumn + 1;
    // Without marks column 0 is skipped, so ten fields fit; with marks SEL takes it and eleven
    // fit.
    if (fieldNames.size() + firstColumn > kReportGridColumns)
        throw platform::Error(QStringLiteral("The result has more columns than the grid"));

    int activeEntry = -1;
    int selEntry = -1;
    for (qsizetype i = 0; i < fieldNames.size(); ++i) {
        const QString upper = asciiUpper(fieldNames.at(i));
        if (!activeColumn.isEmpty() && upper == activeColumn)
            activeEntry = int(i);
        if (multipleSelection && upper == QLatin1String("SEL"))
            selEntry = int(i);
        layout.gridColumn.push_back(firstColumn + int(i));
    }

    layout.selector.entries = fieldNames;
    removeEntry(layout.selector, activeEntry);
    // Taking out the flag has shifted SEL down by one if it came later.
    if (selEntry > activeEntry && activeEntry >= 0)
        --selEntry;

    // The data columns shown are those bound to an entry still offered (the check-box position
    // counts in single choice, where it is not bound).
    const int shown = int(layout.selector.entries.size()) + (multipleSelection ? 0 : 1);
    // With marks, SEL, CODIGO, NOME, ATIVO leaves three entries without the flag, so columns 1 and
    // 2 are shown; without marks and SEL, two entries plus one give the same columns.
    layout.visible.assign(kReportGridColumns, false);
    layout.visible[kReportCheckBoxColumn] = multipleSelection;
    for (int column = 1; column < std::min(shown, kReportActiveColumn); ++column)
        layout.visible[size_t(column)] = true;

    layout.autoWidth = layout.selector.entries.size() <= 3;

    // SEL is removed only now, because the counts above include it.
    removeEntry(layout.selector, selEntry);
    layout.selector.current = validIndex(layout.selector.entries, defaultField - 1);
    return layout;
}

} // namespace lookup
