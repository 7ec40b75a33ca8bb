// Statement composition of the lookup dialogs: the lines each operation leaves, and the composed
// statements run on an in-memory SQLite database to show that they stay valid and that a search
// word never escapes its literal.
#include <memory>
#include <optional>
#include <vector>

#include <QTest>

#include <sqlite3.h>

#include "lookup/columns.h"
#include "lookup/markers.h"
#include "lookup/search.h"
#include "lookup/sql_text.h"
#include "lookup/text_ordering.h"
#include "platform/errors.h"

using namespace lookup;

namespace {

// One user action on a lookup dialog: a search or a click on a column title.
struct Step {
    SearchRequest search; // used when field is empty
    QString field;
};
using Steps = std::vector<Step>;

// Leaves field empty, which is how sections() recognises a search.
Step searchStep(const QString& column, const QString& mode, const QString& word, CaseOption option)
{
    return {SearchRequest{column, mode, word, option}, {}};
}

// The field must not be empty, or sections() would replay the step as a search with an empty
// request.
Step titleClick(const QString& field)
{
    return {{}, field};
}

// The marker texts are written out here, not taken from the library, so a change to what it writes
// into a statement shows up as a failed comparison.
const QString WM = QStringLiteral("/* Clausula WHERE */");
const QString OM = QStringLiteral("/* Clausula ORDER BY */");
const QString kCompanies = QStringLiteral("SELECT CODIGO, NOME FROM EMPRESA");

// Decodes UTF-8 explicitly, which the accented literals need. Rows may also stream a plain literal
// into a QString column, where Qt Test does the conversion.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// "0110..." -> one flag per grid column
std::vector<bool> flags(const char* text)
{
    std::vector<bool> out;
    // Any character other than '1' counts as false: "0110" gives false, true, true, false.
    for (const char* c = text; *c; ++c)
        out.push_back(*c == '1');
    return out;
}

// An in-memory database that runs composed statements the way the dialogs send them: the lines
// joined with line breaks, one statement, case-sensitive LIKE, and a quoted name that is not a
// column is an error (not a string).
class ScratchDb {
public:
    // An empty error means that the statement ran to its end. If a step fails midway, codes still
    // holds the rows read before it, so the tests check error as well as codes.
    struct Result {
        QString error;
        QList<qint64> codes; // first column of every row
    };

    ScratchDb()
    {
        sqlite3* raw = nullptr;
        sqlite3_open(":memory:", &raw);
        // The handle is owned from here on, so it is closed however the rest of the setup goes.
        db_.reset(raw);
        // By default SQLite reads a double-quoted name it does not know as a string. A wrongly
        // quoted column would then compare a constant and the statement would still run; with both
        // settings off it fails to prepare.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(raw, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        // SQLite's LIKE ignores the case of ASCII letters by default, which would hide the
        // difference between the case options: 'abc%' would find "ABC Carnes" even without
        // Upper().
        exec("PRAGMA case_sensitive_like = ON");
        // The column names carry the awkward cases: a blank and an accent in one, a double quote
        // in the other, whose real name is NOME"CURTO.
        exec("CREATE TABLE EMPRESA (CODIGO INTEGER, \"Razão Social\" TEXT, \"NOME\"\"CURTO\" TEXT)");
        // Each row serves a case: 1 and 2 differ in the case of "abc", 3 holds an apostrophe, 4
        // accented letters, 5 a NULL name and 6 a literal percent sign. Expected code lists in the
        // data functions depend on these values, so a changed or added row means going through
        // them again.
        exec("INSERT INTO EMPRESA VALUES (1, 'ABC Carnes', 'abc'), (2, 'abc Frios', 'frios'),"
             " (3, 'D''AVILA Alimentos', 'davila'), (4, 'Ação Rural', 'acao'), (5, NULL, 'nulo'),"
             " (6, 'Xyz 100%', 'xyz')");
    }

    // Works in three stages: prepare the first statement in the text, refuse if anything follows
    // it, then bind the optional word and step through the rows. Nothing is executed before the
    // check for a second statement.
    Result run(const QStringList& lines, const std::optional<BoundParameter>& parameter = {}) const
    {
        Result result;
        const QByteArray sql = lines.join(QLatin1Char('\n')).toUtf8();
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        // The length is that of the UTF-8 bytes, not of the QString, which is shorter as soon as
        // an accent occurs. Only the first statement is compiled, and tail is set to the place
        // where it ends.
        if (sqlite3_prepare_v2(db_.get(), sql.constData(), int(sql.size()), &raw, &tail) != SQLITE_OK) {
            result.error = QString::fromUtf8(sqlite3_errmsg(db_.get()));
            return result;
        }
        // Finalizes the statement on every return below. An open statement would also keep
        // sqlite3_close from closing the database.
        const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt(raw, sqlite3_finalize);
        // A word that broke out of its literal and started a second statement leaves text behind
        // tail. SQLite would silently ignore that text here, so it is reported as an error.
        if (tail != sql.constData() + sql.size()) {
            result.error = QStringLiteral("more than one statement");
            return result;
        }
        if (parameter) {
            // SQLite counts the colon as part of a parameter's name, while BoundParameter holds
            // the name without it.
            const QByteArray name = (QLatin1Char(':') + parameter->name).toUtf8();
            const QByteArray value = parameter->value.toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy. The local value is gone at the end
            // of this block, before the first step reads the parameter.
            sqlite3_bind_text(raw, sqlite3_bind_parameter_index(raw, name.constData()), value.constData(),
                              int(value.size()), SQLITE_TRANSIENT);
        }
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
            result.codes << sqlite3_column_int64(raw, 0);
        // The loop ends on any code other than a row, so a failure during execution has to be told
        // apart from the normal end.
        if (rc != SQLITE_DONE)
            result.error = QString::fromUtf8(sqlite3_errmsg(db_.get()));
        return result;
    }

    // The table starts with six rows, and a test that still finds six knows that no injected
    // statement removed any. If the query fails, for instance because the table is gone, value(0)
    // yields 0 and the comparison fails too.
    qint64 companyCount() const { return run({QStringLiteral("SELECT COUNT(*) FROM EMPRESA")}).codes.value(0); }

private:
    // On failure QCOMPARE marks the test as failed and returns from this helper only, so the
    // constructor goes on with its next statement.
    void exec(const char* sql) { QCOMPARE(sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK); }

    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, sqlite3_close};
};

} // namespace

// Qt Test stores column values by meta type, so the types that Qt does not know are declared here.
// The macro specialises a Qt template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(lookup::CaseOption)
Q_DECLARE_METATYPE(lookup::WordSearchMode)
Q_DECLARE_METATYPE(std::vector<bool>)

class TestLookupCompose : public QObject {
    Q_OBJECT

private slots:
    // Each test is paired with a _data function that fills its rows. Several slots have the same
    // name as the library function they test and hide it inside the class, which is why those
    // calls are written with lookup:: in front.
    void whereLine_data();
    void whereLine();
    void sections_data();
    void sections();
    void reportSearch_data();
    void reportSearch();
    void textOrdering_data();
    void textOrdering();
    void textOrderingRecovery();
    void consultOrdering_data();
    void consultOrdering();
    void singleRowReadsAtMostTwoRows_data();
    void singleRowReadsAtMostTwoRows();
    void rowIdColumns_data();
    void rowIdColumns();
    void reportColumns_data();
    void reportColumns();
    void wordSearchParameter_data();
    void wordSearchParameter();
    void searchOnDatabase_data();
    void searchOnDatabase();
    void orderingOnDatabase_data();
    void orderingOnDatabase();
    void boundWordOnDatabase_data();
    void boundWordOnDatabase();
};

// Every expected line ends with a blank, which is part of the composed text and is compared like
// the rest.
void TestLookupCompose::whereLine_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("word");
    QTest::addColumn<CaseOption>("option");
    QTest::addColumn<QString>("expected");

    const auto M = CaseOption::Maiusculas;
    const auto N = CaseOption::Minusculas;
    const auto I = CaseOption::Identico;
    // With Maiusculas both sides are folded: the column through Upper() and the word before it
    // enters the literal, so "abc" becomes '%ABC%'.
    QTest::newRow("Contendo, Maiusculas") << "NOME"
                                          << "Contendo"
                                          << "abc" << M << "WHERE Upper(\"NOME\") LIKE '%ABC%' ";
    // Identico leaves the column without a function and the word in its own case; blanks around
    // the word are still removed.
    QTest::newRow("Iniciado trims blanks") << "NOME"
                                           << "Iniciado"
                                           << "  x " << I << "WHERE \"NOME\" LIKE 'x%' ";
    QTest::newRow("control characters trimmed") << "NOME"
                                                << "Finalizado"
                                                << "\t ab\r\n"
                                                << M << "WHERE Upper(\"NOME\") LIKE '%AB' ";
    QTest::newRow("quote doubled") << "NOME"
                                   << "="
                                   << "D'AVILA" << I << "WHERE \"NOME\" = 'D''AVILA' ";
    // SQLite's built-in Upper() changes only a to z. The word is folded by the same rule, so
    // "ação" becomes "AçãO" and agrees with what Upper() makes of a stored "ação"; a full Unicode
    // upper-casing to "AÇÃO" would find nothing there.
    QTest::newRow("only a to z upper-cased")
        << "NOME"
        << "Contendo" << u("ação") << M << u("WHERE Upper(\"NOME\") LIKE '%AçãO%' ");
    // The same rule downwards: Á stays as it is while "GUA Doce" becomes "gua doce".
    QTest::newRow("only A to Z lower-cased")
        << "NOME"
        << "Contendo" << u("ÁGUA Doce") << N << u("WHERE Lower(\"NOME\") LIKE '%Água doce%' ");
    QTest::newRow("case option, not the word, decides") << "NOME"
                                                        << "Iniciado"
                                                        << "abc" << I << "WHERE \"NOME\" LIKE 'abc%' ";
    // An empty word still gives a condition. For Contendo it is '%%', which accepts any text that
    // is not NULL; for = in the next row it is '', which accepts only empty text.
    QTest::newRow("empty word, Contendo") << "NOME"
                                          << "Contendo"
                                          << "" << M << "WHERE Upper(\"NOME\") LIKE '%%' ";
    QTest::newRow("empty word, =") << "NOME"
                                   << "="
                                   << "" << M << "WHERE Upper(\"NOME\") = '' ";
    // A mode that is an operator goes into the line as it stands, without percent signs, and the
    // word remains a quoted text even when it looks like a number.
    QTest::newRow("comparison operator") << "VALOR"
                                         << ">="
                                         << " 10 " << I << "WHERE \"VALOR\" >= '10' ";
    // Percent and underscore from the word are not escaped, so they work as wildcards between the
    // two that Contendo adds.
    QTest::newRow("LIKE wildcards typed stay") << "NOME"
                                               << "Contendo"
                                               << "10%_" << I << "WHERE \"NOME\" LIKE '%10%_%' ";
    // Column names are protected by the matching rule for identifiers: the double quote inside the
    // name is doubled, just as an apostrophe is doubled inside a word.
    QTest::newRow("column name with a double quote") << "NO\"ME"
                                                     << "="
                                                     << "x" << M << "WHERE Upper(\"NO\"\"ME\") = 'X' ";
    // Every apostrophe in the word is doubled, so the literal closes only at the final one.
    // Semicolons, comment marks and the OR stay ordinary characters inside it.
    QTest::newRow("word full of SQL stays one literal")
        << "NOME"
        << "Contendo"
        << "x'; DELETE FROM T; -- /* */ ' OR '1'='1" << I
        << "WHERE \"NOME\" LIKE '%x''; DELETE FROM T; -- /* */ '' OR ''1''=''1%' ";
}

void TestLookupCompose::whereLine()
{
    QFETCH(QString, column);
    QFETCH(QString, mode);
    QFETCH(QString, word);
    QFETCH(CaseOption, option);
    QFETCH(QString, expected);
    // The braces build a SearchRequest in the order column, mode, word, option.
    QCOMPARE(lookup::whereLine({column, mode, word, option}), expected);
}

void TestLookupCompose::sections_data()
{
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QStringList>("expected");

    const QStringList wrapped = wrapStatement(kCompanies);
    // The wrapped statement becomes a sub-query on lines of its own, so the outer WHERE and ORDER
    // BY can be added without looking into the caller's SQL.
    const QStringList head{QStringLiteral("SELECT * FROM ("), kCompanies, QStringLiteral(")")};
    const auto M = CaseOption::Maiusculas;

    // With no steps, only the two markers follow the sub-query. They are SQL comments, so the
    // statement is valid before any search or ordering has been added.
    QTest::newRow("wrapped statement") << wrapped << Steps{} << (head + QStringList{WM, OM});
    QTest::newRow("company lookup, abc and Enter")
        << wrapped << Steps{searchStep(u("Razão Social"), u("Iniciado"), u("abc"), M)}
        << (head + QStringList{WM, u("WHERE Upper(\"Razão Social\") LIKE 'ABC%' "), OM});
    // Each operation replaces only the line under its own marker. The second search takes the
    // place of the first, and the ordering set between them survives.
    QTest::newRow("two searches around an ordering keep one of each")
        << wrapped
        << Steps{searchStep(u("NOME"), u("Contendo"), u("abc"), M), titleClick(u("CODIGO")),
                 searchStep(u("NOME"), u("="), u("x"), CaseOption::Identico)}
        << (head + QStringList{WM, u("WHERE \"NOME\" = 'x' "), OM, u("ORDER BY \"CODIGO\"")});
    QTest::newRow("ordering, search, ordering")
        << wrapped
        << Steps{titleClick(u("NOME")), searchStep(u("NOME"), u("Contendo"), u("abc"), M), titleClick(u("CODIGO"))}
        << (head + QStringList{WM, u("WHERE Upper(\"NOME\") LIKE '%ABC%' "), OM, u("ORDER BY \"CODIGO\"")});
    // The initial order column is set before any search, and the search must leave it in place.
    // The empty word with Iniciado leaves just '%' as the pattern.
    QTest::newRow("initial order column trimmed and quoted")
        << wrapStatement(kCompanies, u("  Razão Social ")) << Steps{searchStep(u("NOME"), u("Iniciado"), u(""), M)}
        << (head + QStringList{WM, u("WHERE Upper(\"NOME\") LIKE '%' "), OM, u("ORDER BY \"Razão Social\"")});
    // The initial order occupies the same section as a title click, so the click replaces it
    // instead of adding a second ORDER BY.
    QTest::newRow("title click replaces the initial order")
        << wrapStatement(kCompanies, u("A\"B")) << Steps{titleClick(u("CODIGO"))}
        << (head + QStringList{WM, OM, u("ORDER BY \"CODIGO\"")});
    QTest::newRow("ordering quotes the field name")
        << wrapped << Steps{titleClick(u("A\"B"))} << (head + QStringList{WM, OM, u("ORDER BY \"A\"\"B\"")});
}

void TestLookupCompose::sections()
{
    QFETCH(QStringList, start);
    QFETCH(Steps, steps);
    QFETCH(QStringList, expected);
    QStringList lines = start;
    for (const Step& step : steps)
        lines = step.field.isEmpty() ? applySearch(lines, step.search) : applyMarkerOrdering(lines, step.field);
    QCOMPARE(lines, expected);
}

void TestLookupCompose::reportSearch_data()
{
    QTest::addColumn<QString>("activeColumn");
    QTest::addColumn<bool>("ativos");
    QTest::addColumn<bool>("inativos");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("lastLine");

    // The active-flag condition is the last line of the statement. With both boxes ticked that
    // line is still added but empty, with neither ticked the search is refused, and without an
    // active-flag column no line is added, so the ORDER BY marker comes last.
    QTest::newRow("active only") << "ATIVO" << true << false << false << " AND ATIVO = 1 ";
    QTest::newRow("inactive only") << "ATIVO" << false << true << false << " AND ATIVO = 0 ";
    QTest::newRow("both") << "ATIVO" << true << true << false << "";
    QTest::newRow("neither") << "ATIVO" << false << false << true << "";
    QTest::newRow("no active-flag column") << "" << false << false << false << OM;
}

void TestLookupCompose::reportSearch()
{
    QFETCH(QString, activeColumn);
    QFETCH(bool, ativos);
    QFETCH(bool, inativos);
    QFETCH(bool, refused);
    QFETCH(QString, lastLine);

    // The inner statement brings an alias with accents and an ORDER BY of its own; both have to
    // pass through unchanged inside the sub-query.
    const QString warehouses = u("SELECT CODIGO, DESCRICAO AS \"Descrição\", ATIVO FROM ALMOXARIFADO ORDER BY CODIGO");
    const SearchRequest search{u("Descrição"), u("Contendo"), u(""), CaseOption::Maiusculas};
    const auto lines = reportSearchStatement(warehouses, search, {activeColumn, ativos, inativos});
    // A refusal is returned as an empty optional, so the lines may be looked at only after this
    // check.
    QCOMPARE(!lines.has_value(), refused);
    if (refused)
        return;
    // The six lines common to all accepted rows. The empty search word still produces its '%%'
    // condition, which matters because the flag line begins with AND and needs a WHERE before it.
    const QStringList filtered{
        u("SELECT T.*  FROM ("), warehouses, u(") T "), WM, u("WHERE Upper(\"Descrição\") LIKE '%%' "), OM};
    QCOMPARE(lines->mid(0, filtered.size()), filtered);
    // Six lines without an active-flag column, seven with one. Checking the size as well as the
    // last line shows that nothing else was slipped in between.
    QCOMPARE(lines->size(), activeColumn.isEmpty() ? filtered.size() : filtered.size() + 1);
    QCOMPARE(lines->last(), lastLine);
}

// The clicks of a row are applied in turn to the text, and only the text carries over. A repeated
// click on the same column therefore finds its previous direction in the statement itself.
void TestLookupCompose::textOrdering_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("expected");

    const QStringList plain{u("select * from t")};
    QTest::newRow("first click ascending")
        << plain << QStringList{u("A")} << u("select * from t\r\n order by \"A\" ASC /* ORDER ASC */");
    // The old ordering is replaced, not added to. Each further click leaves one more blank before
    // "order by": one after the first, two after the second, three after the third. The expected
    // texts include these blanks.
    QTest::newRow("second click descending")
        << plain << QStringList{u("A"), u("A")} << u("select * from t\r\n  order by \"A\" DESC /* ORDER DESC */");
    QTest::newRow("third click ascending") << plain << QStringList{u("A"), u("A"), u("A")}
                                           << u("select * from t\r\n   order by \"A\" ASC /* ORDER ASC */");
    QTest::newRow("another column ascending")
        << plain << QStringList{u("A"), u("B")} << u("select * from t\r\n  order by \"B\" ASC /* ORDER ASC */");
    // When the statement already ends in exactly the ordering to be added, without a direction,
    // the click takes it away and adds nothing, so only the line break remains.
    QTest::newRow("identical ORDER BY removed")
        << QStringList{u("select * from t"), u("order by \"A\"")} << QStringList{u("A")} << u("select * from t\r\n");
    // The statement's own ordering by y gives way to the new one, while the filter between the
    // query and that ordering is kept.
    QTest::newRow("filter kept, own order replaced")
        << QStringList{u("select * from t"), u("where x = 1"), u("order by y")} << QStringList{u("A")}
        << u("select * from t\r\n where x = 1 order by \"A\" ASC /* ORDER ASC */");
    // The first where found is the one inside the sub-query. The statement may be split there, as
    // the extra blank before it shows, but everything after it must be kept, closing bracket and
    // alias included.
    QTest::newRow("first where inside a sub-query")
        << QStringList{u("select * from (select a from t where b = 1) x")} << QStringList{u("A")}
        << u("select * from (select a from t  where b = 1) x order by \"A\" ASC /* ORDER ASC */");
    // Keywords are recognised in any case; the where that is found is written back in lower case,
    // and the rest of the text keeps its own.
    QTest::newRow("keywords in any case, quoted name")
        << QStringList{u("SELECT * FROM T WHERE X = 1 ORDER BY Y")} << QStringList{u("A\"B")}
        << u("SELECT * FROM T  where X = 1 order by \"A\"\"B\" ASC /* ORDER ASC */");
    // Here "order by" appears before the where and belongs to the sub-query. Cutting the text at
    // that point would lose the closing bracket and the filter.
    QTest::newRow("sub-query order before the filter keeps the filter")
        << QStringList{u("select * from (select a from t order by a) where a > 1")} << QStringList{u("A")}
        << u("select * from (select a from t order by a)  where a > 1 order by \"A\" ASC /* ORDER ASC */");
}

void TestLookupCompose::textOrdering()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, clicks);
    QFETCH(QString, expected);
    for (const QString& field : clicks) {
        const TextOrdering ordering = composeTextOrdering(lines, field);
        // The original lines of every click are those passed to it, not those of the first click,
        // so a failed statement can be taken back by one step.
        QCOMPARE(ordering.original, lines);
        lines = ordering.lines;
    }
    // The result is a single entry with the line breaks inside it, even when the input had several
    // lines.
    QCOMPARE(lines, QStringList{expected});
}

void TestLookupCompose::textOrderingRecovery()
{
    const QStringList lines{u("select * from t"), u("where x = :P")};
    // No database is involved: recovery is handed the composed ordering and has to give back the
    // lines from before the click, with the :P parameter intact, together with the message for the
    // user.
    const TextOrderingRecovery recovery = recoverTextOrdering(composeTextOrdering(lines, u("A")));
    QCOMPARE(recovery.lines, lines);
    QCOMPARE(recovery.message, u("Erro no filtro!"));
}

void TestLookupCompose::consultOrdering_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("expected");

    const QString s = u("select * from t");
    // A statement without markers gets both of them plus the ordering, so the WHERE marker is
    // present although there is no filter yet.
    QTest::newRow("no markers: three lines appended")
        << QStringList{s} << QStringList{u("A")} << QStringList{s, WM, OM, u("ORDER BY \"A\"")};
    // The second click finds the markers left by the first and changes the last line only; the
    // statement does not grow again.
    QTest::newRow("second click replaces the ordering")
        << QStringList{s} << QStringList{u("A"), u("B\"C")} << QStringList{s, WM, OM, u("ORDER BY \"B\"\"C\"")};
    // A marker in the very first line has no statement before it and is treated as absent, so a
    // full set is appended and the first line stays where it is.
    QTest::newRow("marker on the first line counts as none")
        << QStringList{OM, s} << QStringList{u("A")} << QStringList{OM, s, WM, OM, u("ORDER BY \"A\"")};
    // A filter already standing between the markers is not touched when the ordering below it is
    // replaced.
    QTest::newRow("filter section kept") << QStringList{s, WM, u("where x = 1"), OM, u("ORDER BY \"Z\"")}
                                         << QStringList{u("A")}
                                         << QStringList{s, WM, u("where x = 1"), OM, u("ORDER BY \"A\"")};
}

void TestLookupCompose::consultOrdering()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, expected);
    for (const QString& field : clicks)
        lines = applyConsultOrdering(lines, field);
    QCOMPARE(lines, expected);
}

void TestLookupCompose::singleRowReadsAtMostTwoRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("no row") << 0 << false;
    QTest::newRow("one row") << 1 << true;
    QTest::newRow("two rows") << 2 << false;
    QTest::newRow("a hundred thousand rows") << 100000 << false;
}

void TestLookupCompose::singleRowReadsAtMostTwoRows()
{
    QFETCH(int, rows);
    QFETCH(bool, accepted);
    // Stays at -1 if the function never asks for a row, which also satisfies the limit below.
    int furthest = -1;
    // The callback answers whether the row with this zero-based index exists and notes the highest
    // index asked for. It stands in for fetching from a query.
    const bool single = isSingleRowResult([&](int row) {
        furthest = std::max(furthest, row);
        return row < rows;
    });
    QCOMPARE(single, accepted);
    // Rows 0 and 1 are enough to tell one row from several. Asking further would make a lookup
    // with a hundred thousand hits read them without need.
    QVERIFY(furthest <= 1);
}

void TestLookupCompose::rowIdColumns_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("defaultField");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("hidden");

    // The default field is counted from 1 over all fields, while current counts from 0 over the
    // entries without ROWID. Here 2 means NOME, which is entry 1; in the next row 2 means CODIGO,
    // which is entry 0 because the ROWID before it is left out.
    QTest::newRow("ROWID last") << QStringList{u("CODIGO"), u("NOME"), u("ROWID")} << 2
                                << QStringList{u("CODIGO"), u("NOME")} << 1 << QList<int>{2};
    QTest::newRow("ROWID before the default") << QStringList{u("RowId"), u("CODIGO"), u("NOME")} << 2
                                              << QStringList{u("CODIGO"), u("NOME")} << 0 << QList<int>{0};
    // When the default names the ROWID column itself, the selector moves on to the field after it,
    // NOME.
    QTest::newRow("default is ROWID") << QStringList{u("CODIGO"), u("rowid"), u("NOME")} << 2
                                      << QStringList{u("CODIGO"), u("NOME")} << 1 << QList<int>{1};
    // The name has to match as a whole, so ROWID_X stays in the list. A default beyond the last
    // field gives -1, meaning no entry is selected.
    QTest::newRow("no ROWID, default out of range")
        << QStringList{u("CODIGO"), u("ROWID_X")} << 5 << QStringList{u("CODIGO"), u("ROWID_X")} << -1 << QList<int>{};
}

void TestLookupCompose::rowIdColumns()
{
    QFETCH(QStringList, fields);
    QFETCH(int, defaultField);
    QFETCH(QStringList, entries);
    QFETCH(int, current);
    QFETCH(QList<int>, hidden);

    const ColumnSelector selector = singleChoiceColumnSelector(fields, defaultField);
    QCOMPARE(selector.entries, entries);
    QCOMPARE(selector.current, current);
    // Qualified because the slot of the same name hides the function. The result holds zero-based
    // field positions and is copied into a QList to compare it with the row's value.
    const std::vector<int> columns = lookup::rowIdColumns(fields);
    QCOMPARE(QList<int>(columns.begin(), columns.end()), hidden);
}

void TestLookupCompose::reportColumns_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("gridColumns");
    QTest::addColumn<std::vector<bool>>("visible");
    QTest::addColumn<bool>("autoWidth");

    // In a single-choice layout the fields start at grid column 1 and column 0 stays hidden. The
    // active flag has a grid column, 3, but is neither shown nor offered for searching.
    QTest::newRow("warehouse, single choice")
        << u("select codigo, descricao, ativo from almoxarifado")
        << QStringList{u("CODIGO"), u("DESCRICAO"), u("ATIVO")} << false << QStringList{u("CODIGO"), u("DESCRICAO")}
        << 1 << QList<int>{1, 2, 3} << flags("01100000000") << true;
    // With multiple selection the first field, SEL, takes grid column 0 and is shown, so the other
    // fields follow from 1. SEL is not offered for searching, and the ATIVO field in column 4
    // stays hidden.
    QTest::newRow("multiple selection") << u("select 0 sel, codigo, nome, unidade, ativo from t")
                                        << QStringList{u("SEL"), u("CODIGO"), u("NOME"), u("UNIDADE"), u("ATIVO")}
                                        << true << QStringList{u("CODIGO"), u("NOME"), u("UNIDADE")} << 1
                                        << QList<int>{0, 1, 2, 3, 4} << flags("11110000000") << false;
    // The flag is looked for in the SQL text, and "negativo" contains it. No field is called
    // ATIVO, though, so both fields remain visible and searchable.
    QTest::newRow("ATIVO inside another word turns the filter on")
        << u("select codigo, negativo from t") << QStringList{u("CODIGO"), u("NEGATIVO")} << false
        << QStringList{u("CODIGO"), u("NEGATIVO")} << 1 << QList<int>{1, 2} << flags("01100000000") << true;
    QTest::newRow("no active flag") << u("select codigo, nome from t") << QStringList{u("CODIGO"), u("NOME")} << false
                                    << QStringList{u("CODIGO"), u("NOME")} << 1 << QList<int>{1, 2}
                                    << flags("01100000000") << true;
    // Ten fields fill grid columns 1 to 10, but only 1 to 9 are shown. The tenth, J, can still be
    // chosen as the search column.
    QTest::newRow("ten data columns: the tenth is never shown")
        << u("select * from t")
        << QStringList{u("A"), u("B"), u("C"), u("D"), u("E"), u("F"), u("G"), u("H"), u("I"), u("J")} << false
        << QStringList{u("A"), u("B"), u("C"), u("D"), u("E"), u("F"), u("G"), u("H"), u("I"), u("J")} << 1
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << flags("01111111110") << false;
}

void TestLookupCompose::reportColumns()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, fields);
    QFETCH(bool, multiple);
    QFETCH(QStringList, entries);
    QFETCH(int, current);
    QFETCH(QList<int>, gridColumns);
    QFETCH(std::vector<bool>, visible);
    QFETCH(bool, autoWidth);

    // The final 2 is the default field for every row, counted from 1 over the fields, so current
    // is 1 throughout.
    const ReportColumns layout = lookup::reportColumns(fields, activeFlagColumn(sql, {}), multiple, 2);
    QCOMPARE(layout.selector.entries, entries);
    QCOMPARE(layout.selector.current, current);
    QCOMPARE(QList<int>(layout.gridColumn.begin(), layout.gridColumn.end()), gridColumns);
    QCOMPARE(layout.visible, visible);
    QCOMPARE(layout.autoWidth, autoWidth);

    // A to L makes twelve fields, one more than the eleven flags of the grid. The check runs with
    // every row and so covers both single and multiple selection.
    QStringList tooMany;
    for (char c = 'A'; c <= 'L'; ++c)
        tooMany << QString(QLatin1Char(c));
    QVERIFY_THROWS_EXCEPTION(platform::Error, lookup::reportColumns(tooMany, {}, multiple, 2));
}

void TestLookupCompose::wordSearchParameter_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<WordSearchMode>("mode");
    QTest::addColumn<QString>("value");

    // The percent signs are part of the bound value, not of the SQL text, and the word is trimmed
    // and upper-cased first: "  ab " becomes "AB%".
    QTest::newRow("Iniciado por, upper-cased and trimmed") << "  ab " << WordSearchMode::IniciadoPor << "AB%";
    QTest::newRow("empty, Conteudo") << "" << WordSearchMode::Conteudo << "%%";
    QTest::newRow("empty, Finalizado por") << "" << WordSearchMode::FinalizadoPor << "%";
    // A bound value is not SQL text, so the apostrophe is not doubled here; doubling it would
    // search for two of them. The á again stays as it is.
    QTest::newRow("quotes stay in the value") << u("d'ávila") << WordSearchMode::Conteudo << u("%D'áVILA%");
}

void TestLookupCompose::wordSearchParameter()
{
    QFETCH(QString, word);
    QFETCH(WordSearchMode, mode);
    QFETCH(QString, value);
    const BoundCondition condition = wordSearchCondition(u("Razão Social"), word, mode);
    // The condition is the same whatever the word and the mode, since both act only on the
    // parameter's value. The colon stands in the text but not in the parameter's name.
    QCOMPARE(condition.text, u("Upper(\"Razão Social\") LIKE :WordSearch"));
    QCOMPARE(condition.parameter.name, u("WordSearch"));
    QCOMPARE(condition.parameter.value, value);
    // The stand-alone function has to give the same value as the condition built from it, so
    // callers that write their own condition search alike.
    QCOMPARE(lookup::wordSearchParameter(word, mode).value, value);
}

void TestLookupCompose::searchOnDatabase_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("word");
    QTest::addColumn<CaseOption>("option");
    QTest::addColumn<QList<qint64>>("codes");

    const auto M = CaseOption::Maiusculas;
    const auto I = CaseOption::Identico;
    const QString name = u("Razão Social");
    // The pattern is 'ABC%' against the upper-cased name, so "ABC Carnes" and "abc Frios" both
    // match.
    QTest::newRow("Iniciado abc, Maiusculas") << name << "Iniciado"
                                              << "abc" << M << QList<qint64>{1, 2};
    QTest::newRow("D'AVILA") << name << "Contendo"
                             << "  d'avila " << M << QList<qint64>{3};
    QTest::newRow("Minusculas") << name << "Finalizado"
                                << "FRIOS" << CaseOption::Minusculas << QList<qint64>{2};
    // Comparing NULL with LIKE gives NULL, not true, so company 5 drops out even though '%%'
    // accepts any text.
    QTest::newRow("empty word, Contendo: every non-NULL") << name << "Contendo"
                                                          << "" << M << QList<qint64>{1, 2, 3, 4, 6};
    QTest::newRow("empty word, =: none") << name << "="
                                         << "" << M << QList<qint64>{};
    QTest::newRow("column with a double quote") << u("NOME\"CURTO") << "="
                                                << "davila" << I << QList<qint64>{3};
    // The pattern becomes '%0%', where the typed percent sign acts as a wildcard. "Xyz 100%" is
    // the only name with a 0 in it.
    QTest::newRow("percent typed keeps its meaning") << name << "Finalizado"
                                                     << "0%" << I << QList<qint64>{6};
    // Had the apostrophe ended the literal, the OR would be true for every row and six codes would
    // come back. As plain text it matches none.
    QTest::newRow("always-true condition") << name << "Contendo"
                                           << "abc' OR '1'='1" << I << QList<qint64>{};
    QTest::newRow("second statement") << name << "="
                                      << "'; DELETE FROM EMPRESA; --" << I << QList<qint64>{};
    QTest::newRow("comment markers") << name << "Iniciado"
                                     << "*/ OR 1=1 /* -- " << M << QList<qint64>{};
    // The operator <> turns the test round: a word that stays one literal differs from every name,
    // so all rows with a name come back and only the NULL one is missing.
    QTest::newRow("double quotes") << name << "<>"
                                   << "x\" OR \"1\"=\"1" << I << QList<qint64>{1, 2, 3, 4, 6};
}

void TestLookupCompose::searchOnDatabase()
{
    QFETCH(QString, column);
    QFETCH(QString, mode);
    QFETCH(QString, word);
    QFETCH(CaseOption, option);
    QFETCH(QList<qint64>, codes);

    const ScratchDb db;
    const QString companies = u("SELECT CODIGO, \"Razão Social\", \"NOME\"\"CURTO\" FROM EMPRESA\nORDER BY CODIGO");
    // The ordering is added before the search, which also shows that the search leaves it alone.
    // It makes the row order definite, as the comparison of the codes depends on it.
    const QStringList lines =
        applySearch(applyMarkerOrdering(wrapStatement(companies), u("CODIGO")), {column, mode, word, option});
    const ScratchDb::Result result = db.run(lines);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.codes, codes);
    QCOMPARE(db.companyCount(), qint64(6));

    // The multi-choice dialog's statement, with its active-flag line, runs as well.
    const auto report = reportSearchStatement(companies, {column, mode, word, option}, {u("CODIGO"), true, true});
    // Both flags are set, so the flag line is empty and filters nothing; the same codes are
    // expected as above. It also means that the search is not refused and the optional holds a
    // value.
    QCOMPARE(db.run(*report).codes, codes);
}

void TestLookupCompose::orderingOnDatabase_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<qint64>>("codes");

    // Company 5 is left out because its name is NULL, which keeps the place of NULLs in the
    // ordering out of the expected lists.
    const QStringList filtered{u("SELECT CODIGO, \"Razão Social\" FROM EMPRESA"), u("WHERE CODIGO <> 5")};
    const QString name = u("Razão Social");
    // SQLite compares bytes by default, so capitals come before small letters: ABC, Ação, D'AVILA,
    // Xyz and last abc. The ç sorts after B because its UTF-8 bytes are higher.
    QTest::newRow("ascending") << filtered << QStringList{name} << QList<qint64>{1, 4, 3, 6, 2};
    QTest::newRow("descending") << filtered << QStringList{name, name} << QList<qint64>{2, 6, 3, 4, 1};
    QTest::newRow("ascending again") << filtered << QStringList{name, name, name} << QList<qint64>{1, 4, 3, 6, 2};
    // A click on a different column starts again with ascending order; the one on the name before
    // it leaves no trace.
    QTest::newRow("other column") << filtered << QStringList{name, u("CODIGO")} << QList<qint64>{1, 2, 3, 4, 6};
    // Codes 1 to 4 pass the inner filter, and two clicks sort their names downwards: abc, D'AVILA,
    // Ação, ABC.
    QTest::newRow("where inside a sub-query")
        << QStringList{u("SELECT * FROM (SELECT CODIGO, \"Razão Social\" FROM EMPRESA WHERE CODIGO < 5) X")}
        << QStringList{name, name} << QList<qint64>{2, 3, 4, 1};
    // Had the outer filter been lost along with the inner ordering, codes 3, 2 and 1 would appear
    // as well.
    QTest::newRow("sub-query ordered before the filter")
        << QStringList{u("SELECT * FROM (SELECT CODIGO FROM EMPRESA ORDER BY CODIGO) WHERE CODIGO > 3")}
        << QStringList{u("CODIGO"), u("CODIGO")} << QList<qint64>{6, 5, 4};
}

void TestLookupCompose::orderingOnDatabase()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, clicks);
    QFETCH(QList<qint64>, codes);

    const ScratchDb db;
    for (const QString& field : clicks) {
        lines = composeTextOrdering(lines, field).lines;
        // Each statement on the way is run, not only the last, so a click that leaves invalid SQL
        // is caught even if the next one would repair it.
        QCOMPARE(db.run(lines).error, QString());
    }
    QCOMPARE(db.run(lines).codes, codes);
}

void TestLookupCompose::boundWordOnDatabase_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<WordSearchMode>("mode");
    QTest::addColumn<QList<qint64>>("codes");

    // The word is trimmed and upper-cased to "%RIOS%", which is found in "ABC FRIOS".
    QTest::newRow("Conteudo") << " rios " << WordSearchMode::Conteudo << QList<qint64>{2};
    QTest::newRow("Iniciado por, quote") << "d'a" << WordSearchMode::IniciadoPor << QList<qint64>{3};
    // The word reaches the database only as a value, so its apostrophe and semicolon have no
    // meaning there and it simply matches no name.
    QTest::newRow("word full of SQL") << "' OR 1=1; DROP TABLE EMPRESA; --" << WordSearchMode::Conteudo
                                      << QList<qint64>{};
}

void TestLookupCompose::boundWordOnDatabase()
{
    QFETCH(QString, word);
    QFETCH(WordSearchMode, mode);
    QFETCH(QList<qint64>, codes);

    const ScratchDb db;
    const BoundCondition condition = wordSearchCondition(u("Razão Social"), word, mode);
    // The condition text comes without a WHERE, so the caller supplies it. The parameter has to be
    // passed along: an unbound :WordSearch counts as NULL in SQLite and would match nothing.
    const ScratchDb::Result result = db.run(
        {u("SELECT CODIGO FROM EMPRESA"), u("WHERE ") + condition.text, u("ORDER BY CODIGO")}, condition.parameter);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.codes, codes);
    // Shows that the table is still there with its six rows after the word that contains a DROP
    // TABLE.
    QCOMPARE(db.companyCount(), qint64(6));
}

QTEST_GUILESS_MAIN(TestLookupCompose)
#include "tst_lookup_compose.moc"
