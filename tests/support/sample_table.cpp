/*
 * Fills T by a recursive query, names running against the ids: of 3 rows, ID 1 gets n0003 and
 * price 0.5.
 */
#include "sample_table.h"

SampleTable::SampleTable(int rows)
    : ScratchDatabase(
        QStringLiteral("sample.db"),
        {QStringLiteral("CREATE TABLE T (ID NUMBER, NAME VARCHAR2(20), PRICE NUMBER)"),
         QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                        "INSERT INTO T SELECT i, 'n' || substr('000' || (%1 + 1 - i), -4), i * 0.5 FROM c")
             .arg(rows)})
{}
