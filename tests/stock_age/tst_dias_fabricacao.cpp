// The age bracket table without a window: seeding, LINHA numbering, the overlap check, refused
// inserts and deletes, the list the edits are checked against, and the atomic storing.
#include <sqlite3.h>

#include <QtTest>

#include "fixture.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "stock_age/dias_fabricacao.h"
#include "stock_age/relatorio.h"

using namespace stock_age;

namespace {

// One call of the message callback handed to DiasFabricacao, kept so that a test can check the
// kind, the wording and the number of messages.
struct Mensagem {
    TipoMensagem tipo;
    QString texto;
};

// The table's rows as text, in a stable order, to compare before and after.
QStringList tabela()
{
    db::Query q;
    // Sorting by the bounds instead of NUMERO_COLUNA keeps the order defined for freshly seeded
    // rows, whose column number is still null.
    q.setSql({QStringLiteral("SELECT NUMERO_COLUNA, DESCRICAO, VALOR_INICIAL, VALOR_FINAL"),
              QStringLiteral("  FROM KORVO_VEN.PARAM_REL_IDADE_ESTOQUE"),
              QStringLiteral(" ORDER BY VALOR_INICIAL, VALOR_FINAL, DESCRICAO")});
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        // A null becomes the word "null", so a cleared bracket reads "3|null|null|null" and cannot
        // be mistaken for one with empty text.
        for (int i = 0; i < q.fieldCount(); ++i)
            row << (q.field(i).isNull() ? QStringLiteral("null") : q.field(i).asString());
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// QtTest calls init and cleanup around each test function and each data row, so every case starts
// with an empty bracket table. Tests edit through the data set owned by dias_ and compare it with
// the table itself, which tabela() reads through a separate query.
class TestDiasFabricacao : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::Database> db_;
    // Filled by the callback installed in init; an empty vector after an action means the user was
    // told nothing.
    std::vector<Mensagem> mensagens_;
    std::unique_ptr<DiasFabricacao> dias_;

    // This is the data set that GravarDiasFabricacao stores, so edits made through it are the ones
    // that reach the table.
    db::Query& q() { return dias_->Q_DiasFabricacao(); }

    // Writes to the table without going through dias_. Tests call it before abrir, so the table
    // already has rows and the defaults are not seeded.
    void inserir(const char* sql) { db_->database().execute(QString::fromUtf8(sql)); }

    // Puts bracket linha in edit with new bounds (an empty optional clears the value).
    void editar(int linha, std::optional<double> a, std::optional<double> b)
    {
        // A failed QVERIFY returns from this helper only; the calling test is marked as failed but
        // carries on.
        QVERIFY(q().locate(QStringLiteral("LINHA"), db::Value(linha)));
        // The row is left in edit on purpose: the caller decides whether to post it, cancel it or
        // let another operation post it.
        q().edit();
        q().fieldByName(QStringLiteral("VALOR_INICIAL")).setValue(a ? db::Value(*a) : db::Value());
        q().fieldByName(QStringLiteral("VALOR_FINAL")).setValue(b ? db::Value(*b) : db::Value());
    }

    // Reads the current row, so the caller must have positioned the data set first.
    QString descricao() { return q().fieldByName(QStringLiteral("DESCRICAO")).asString(); }

private slots:
    void init()
    {
        db_ = std::make_unique<fixture::Database>();
        mensagens_.clear();
        // Recording the message in place of showing it lets the tests run without a window.
        dias_ = std::make_unique<DiasFabricacao>([this](TipoMensagem tipo, const QString& texto) {
            mensagens_.push_back({tipo, texto});
        });
    }
    void cleanup()
    {
        // dias_ goes first because its data set works on the connection that db_ owns.
        dias_.reset();
        db_.reset();
    }

    void seedsTheDefaultsOnAnEmptyTable()
    {
        QCOMPARE(dias_->Q_DiasFabricacao().objectName(), QStringLiteral("Q_DiasFabricacao"));
        dias_->abrir();
        QCOMPARE(q().recordCount(), 6);
        const QStringList descricoes{QStringLiteral("1 - 15"),  QStringLiteral("16 - 25"),
                                     QStringLiteral("26 - 35"), QStringLiteral("36 - 45"),
                                     QStringLiteral("46 - 65"), QStringLiteral("Acima de 65 Dias")};
        // The last bracket runs to 9999 but is headed "Acima de 65 Dias", the one default heading
        // not made from its bounds.
        const double bounds[6][2] = {{1, 15}, {16, 25}, {26, 35}, {36, 45}, {46, 65}, {66, 9999}};
        int i = 0;
        for (q().first(); !q().eof(); q().next(), ++i) {
            QCOMPARE(q().fieldByName(QStringLiteral("LINHA")).asInteger(), i + 1);
            QCOMPARE(descricao(), descricoes[i]);
            QCOMPARE(q().fieldByName(QStringLiteral("VALOR_INICIAL")).asFloat(), bounds[i][0]);
            QCOMPARE(q().fieldByName(QStringLiteral("VALOR_FINAL")).asFloat(), bounds[i][1]);
        }
        // Committed: another connection sees them, without column numbers.
        sqlite3* other = nullptr;
        // A second connection sees only committed rows, so it would count 0 if the seeding were
        // still inside an open transaction.
        QCOMPARE(sqlite3_open_v2(db_->file().toUtf8().constData(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        // COUNT(*) counts rows while COUNT(NUMERO_COLUNA) skips nulls, so 6 and 0 together mean
        // six rows, none of them numbered.
        QCOMPARE(sqlite3_prepare_v2(other, "SELECT COUNT(*), COUNT(NUMERO_COLUNA) FROM PARAM_REL_IDADE_ESTOQUE", -1,
                                    &stmt, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
        // Both counts are copied out before the statement is finalized, and compared only after
        // the close, since a failed QCOMPARE returns at once and would leave the handle open.
        const int rows = sqlite3_column_int(stmt, 0);
        const int numbered = sqlite3_column_int(stmt, 1);
        sqlite3_finalize(stmt);
        sqlite3_close(other);
        QCOMPARE(rows, 6);
        QCOMPARE(numbered, 0);
        QVERIFY(!db_->database().inTransaction());

        const TListaValores* lista = dias_->listaValores();
        QVERIFY(lista);
        QCOMPARE(lista->count(), 6);
        // Entries are keyed by the bracket number as text while positions count from 0: key "6" is
        // at 5 and key "3" at 2.
        QCOMPARE(lista->at(5).chave, QStringLiteral("6"));
        QCOMPARE(*lista->at(5).valores, (TValoresDiasFabricacao{66, 9999}));
        QCOMPARE(lista->indexOf(QStringLiteral("3")), 2);

        // A table with rows is not seeded again.
        dias_->fechar();
        // The list exists only while the data set is open, so a pointer obtained earlier must not
        // be kept across fechar.
        QVERIFY(!dias_->listaValores());
        dias_->abrir();
        // A second seeding would make this 12.
        QCOMPARE(db_->count(QStringLiteral("KORVO_VEN.PARAM_REL_IDADE_ESTOQUE")), 6);
    }

    void numbersByFirstDayAndStoresTheNumbers()
    {
        // The rows go in with first days 30, 0 and 10, so insertion order cannot pass for the
        // expected numbering a, b, c.
        inserir("INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE (DESCRICAO, VALOR_INICIAL, VALOR_FINAL)"
                " VALUES ('c', 30, 40)");
        inserir("INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE (DESCRICAO, VALOR_INICIAL, VALOR_FINAL)"
                " VALUES ('a', 0, 9)");
        inserir("INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE (DESCRICAO, VALOR_INICIAL, VALOR_FINAL)"
                " VALUES ('b', 10, 29)");
        dias_->abrir();
        QStringList order;
        for (q().first(); !q().eof(); q().next())
            order << q().fieldByName(QStringLiteral("LINHA")).asString() + descricao();
        QCOMPARE(order, (QStringList{QStringLiteral("1a"), QStringLiteral("2b"), QStringLiteral("3c")}));

        // Storing writes each row's LINHA into NUMERO_COLUNA, which was null until now.
        dias_->GravarDiasFabricacao();
        QCOMPARE(tabela(),
                 (QStringList{QStringLiteral("1|a|0|9"), QStringLiteral("2|b|10|29"), QStringLiteral("3|c|30|40")}));
        // Stored numbers win over the first day from now on.
        editar(1, 50, 60);
        q().post();
        dias_->GravarDiasFabricacao();
        QVERIFY(q().locate(QStringLiteral("LINHA"), db::Value(1)));
        // Bracket 1 now starts at 50, after the brackets starting at 10 and 30, yet it keeps
        // number 1 and, with recNo counting from 0, the first position.
        QCOMPARE(q().fieldByName(QStringLiteral("VALOR_INICIAL")).asFloat(), 50.0);
        QCOMPARE(q().recNo(), 0);
    }

    // Each row gives a bracket, its new bounds, whether the post is refused and the heading
    // expected at the end. For a refused edit that is the old heading, because the edit is
    // cancelled.
    void overlapCheck_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<double>("inicial");
        QTest::addColumn<double>("final_");
        QTest::addColumn<bool>("recusado");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("first day inside bracket 1") << 2 << 10.0 << 20.0 << true << QStringLiteral("16 - 25");
        QTest::newRow("last day inside bracket 3") << 2 << 16.0 << 30.0 << true << QStringLiteral("16 - 25");
        // Only the two bounds are tested against the other brackets. Neither 16 nor 10000 lies
        // inside one, so the edit passes although it encloses brackets 3 to 6.
        QTest::newRow("enclosing brackets 3 to 6") << 2 << 16.0 << 10000.0 << false << QStringLiteral("16 - 10000");
        // Both days lie within bracket 2 itself, which is left out of the comparison, and their
        // order is not checked.
        QTest::newRow("first day after last day") << 2 << 25.0 << 16.0 << false << QStringLiteral("25 - 16");
        QTest::newRow("last bracket gets a new heading") << 6 << 70.0 << 9000.0 << false << QStringLiteral("70 - 9000");
        QTest::newRow("own bounds are left out") << 3 << 26.0 << 35.0 << false << QStringLiteral("26 - 35");
        QTest::newRow("negative days pass") << 1 << -10.0 << -1.0 << false << QStringLiteral("-10 - -1");
    }
    void overlapCheck()
    {
        QFETCH(int, linha);
        QFETCH(double, inicial);
        QFETCH(double, final_);
        QFETCH(bool, recusado);
        QFETCH(QString, titulo);
        dias_->abrir();
        const QStringList antes = tabela();
        editar(linha, inicial, final_);
        if (recusado) {
            // A refusal reports through the callback and then throws SilentAbort; the row stays in
            // edit with the typed values, so the user can correct them.
            QVERIFY_THROWS_EXCEPTION(platform::SilentAbort, q().post());
            QCOMPARE(q().state(), db::Query::State::Edit);
            QCOMPARE(q().fieldByName(QStringLiteral("VALOR_INICIAL")).asFloat(), inicial);
            QCOMPARE(mensagens_.size(), size_t(1));
            QCOMPARE(mensagens_[0].tipo, TipoMensagem::Aviso);
            QCOMPARE(mensagens_[0].texto, QStringLiteral("Operação não Permitida! Faixa Cadastrada."));
            // Moving to another row posts, and is refused the same way.
            QVERIFY_THROWS_EXCEPTION(platform::SilentAbort, q().next());
            // Drops the typed bounds, which brings back the original heading compared below.
            q().cancel();
        } else {
            q().post();
            QVERIFY(mensagens_.empty());
            QVERIFY(q().locate(QStringLiteral("LINHA"), db::Value(linha)));
            // A successful post also updates the list, so later edits are checked against these
            // new bounds.
            const TListaValores& lista = *dias_->listaValores();
            QCOMPARE(*lista.at(lista.indexOf(QString::number(linha))).valores,
                     (TValoresDiasFabricacao{inicial, final_}));
        }
        QVERIFY(q().locate(QStringLiteral("LINHA"), db::Value(linha)));
        QCOMPARE(descricao(), titulo);
        QCOMPARE(tabela(), antes); // edits stay in the data set
    }

    // Shrinking bracket 1 to 1-10 frees day 11 for bracket 2. Checked against the bounds as they
    // were opened, 1-15, the second edit would be refused.
    void checkedAgainstTheListAsPosted()
    {
        dias_->abrir();
        editar(1, 1, 10);
        q().post();
        editar(2, 11, 25); // 11 was in bracket 1 before its post
        q().post();
        QVERIFY(mensagens_.empty());
        // lerFaixas returns six brackets indexed by LINHA - 1, so faixas[0] is bracket 1.
        const auto faixas = lerFaixas(q());
        QCOMPARE(faixas[0], (TValoresDiasFabricacao{1, 10}));
        QCOMPARE(faixas[1], (TValoresDiasFabricacao{11, 25}));
        // Not stored: gone when the data set is opened again.
        dias_->fechar();
        dias_->abrir();
        QCOMPARE(lerFaixas(q())[1], (TValoresDiasFabricacao{16, 25}));
    }

    void clearingBothValuesClearsTheHeading()
    {
        dias_->abrir();
        editar(3, std::nullopt, std::nullopt);
        q().post();
        QVERIFY(q().locate(QStringLiteral("LINHA"), db::Value(3)));
        QVERIFY(descricao().isEmpty());
        // Null bounds are read as 0 for the report, while the table keeps them as null and the row
        // keeps its number.
        QCOMPARE(lerFaixas(q())[2], (TValoresDiasFabricacao{0, 0}));
        dias_->GravarDiasFabricacao();
        QVERIFY(tabela().contains(QStringLiteral("3|null|null|null")));
    }

    void insertRefusedSilently()
    {
        dias_->abrir();
        // Both ways of adding a row throw before the data set leaves Browse, and unlike a refused
        // delete they give no message.
        QVERIFY_THROWS_EXCEPTION(platform::SilentAbort, q().insert());
        QVERIFY_THROWS_EXCEPTION(platform::SilentAbort, q().append());
        QCOMPARE(q().recordCount(), 6);
        QCOMPARE(q().state(), db::Query::State::Browse);
        QVERIFY(mensagens_.empty());
    }

    void deleteRefusedWithError()
    {
        dias_->abrir();
        q().first();
        // The exception is the same silent one as for inserts; what the user learns comes from the
        // Erro message recorded below.
        QVERIFY_THROWS_EXCEPTION(platform::SilentAbort, q().remove());
        QCOMPARE(q().recordCount(), 6);
        QCOMPARE(mensagens_.size(), size_t(1));
        QCOMPARE(mensagens_[0].tipo, TipoMensagem::Erro);
        QCOMPARE(mensagens_[0].texto, QStringLiteral("Atenção! Não é possível excluir os registros existentes, "
                                                     "somente será possível alterá-los."));
    }

    void storingWritesEveryRow()
    {
        dias_->abrir();
        editar(6, 66, 120);
        // The pending edit is posted by the storing itself.
        dias_->GravarDiasFabricacao();
        // Only bracket 6 was edited, so only its heading is rebuilt from the bounds; the other
        // five rows are written back unchanged, now with their numbers.
        QCOMPARE(tabela(), (QStringList{QStringLiteral("1|1 - 15|1|15"), QStringLiteral("2|16 - 25|16|25"),
                                        QStringLiteral("3|26 - 35|26|35"), QStringLiteral("4|36 - 45|36|45"),
                                        QStringLiteral("5|46 - 65|46|65"), QStringLiteral("6|66 - 120|66|120")}));
        QVERIFY(!db_->database().inTransaction());
        // Storing leaves the data set open and browsing, so the caller can go on without calling
        // abrir.
        QVERIFY(q().active());
        QCOMPARE(q().state(), db::Query::State::Browse);
        QCOMPARE(lerFaixas(q())[5], (TValoresDiasFabricacao{66, 120}));
    }

    void storingRefusedEditTouchesNothing()
    {
        dias_->abrir();
        const QStringList antes = tabela();
        // Day 10 lies in bracket 1 (1-15), so the post that storing makes first is refused before
        // the table is touched.
        editar(2, 10, 20);
        QVERIFY_THROWS_EXCEPTION(platform::SilentAbort, dias_->GravarDiasFabricacao());
        QCOMPARE(mensagens_.size(), size_t(1));
        QCOMPARE(tabela(), antes);
        QCOMPARE(q().state(), db::Query::State::Edit);
    }

    void storingThatFailsHalfWayChangesNothing()
    {
        dias_->abrir();
        // Numbers the rows first, so that the snapshot below has the same form as a completed
        // storing and any leftover of the failed one would show up as a difference.
        dias_->GravarDiasFabricacao(); // numbered rows
        const QStringList antes = tabela();
        editar(6, 66, 500);
        q().post();
        // The third insert of a storing fails.
        db_->raw("CREATE TRIGGER FALHA_TERCEIRA BEFORE INSERT ON PARAM_REL_IDADE_ESTOQUE"
                 " WHEN (SELECT COUNT(*) FROM PARAM_REL_IDADE_ESTOQUE) >= 2"
                 " BEGIN SELECT RAISE(ABORT, 'falha simulada'); END");
        // The exception is caught by hand because its text matters: it shows that the trigger
        // caused the failure and not some other error.
        try {
            dias_->GravarDiasFabricacao();
            QFAIL("the storing did not fail");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("falha simulada")), qPrintable(e.message()));
        }
        QVERIFY(!db_->database().inTransaction());
        // Equal content means the whole storing was rolled back, including the rows written before
        // the third insert.
        QCOMPARE(tabela(), antes);
        // The user's edits are still there to store again.
        QCOMPARE(lerFaixas(q())[5], (TValoresDiasFabricacao{66, 500}));
        db_->raw("DROP TRIGGER FALHA_TERCEIRA");
        // Nothing is edited again here: this storing succeeds with the values still held in the
        // data set since the failed attempt.
        dias_->GravarDiasFabricacao();
        QVERIFY(tabela().contains(QStringLiteral("6|66 - 500|66|500")));
    }

    void bracketsForTheRun()
    {
        // Five numbered rows and one above six: bracket 6 binds 0 to 0, row 7 feeds nothing.
        for (const char* sql : {
                 "INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE VALUES (2, 'b', 10, 19)",
                 "INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE VALUES (1, 'a', 0, 9)",
                 "INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE VALUES (3, 'c', 20, 29)",
                 "INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE VALUES (4, 'd', 30, 39)",
                 "INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE VALUES (5, 'e', 40, NULL)",
                 "INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE VALUES (7, 'g', 60, 69)",
             })
            inserir(sql);
        dias_->abrir();
        QCOMPARE(q().recordCount(), 6);
        const auto faixas = lerFaixas(q());
        // Bracket 5 has a null last day, giving {40, 0}. No row is numbered 6, so the last entry
        // stays {0, 0} and is not filled from row 7.
        const std::array<TValoresDiasFabricacao, 6> esperadas{{{0, 9}, {10, 19}, {20, 29}, {30, 39}, {40, 0}, {0, 0}}};
        QCOMPARE(faixas, esperadas);
        // A pending edit is posted, with its check, when the run reads the brackets.
        editar(2, 5, 19);
        // First day 5 lies in bracket 1 (0-9), so the implied post throws and no brackets are
        // returned.
        QVERIFY_THROWS_EXCEPTION(platform::SilentAbort, lerFaixas(q()));
        q().cancel();
        dias_->GravarDiasFabricacao();
        QCOMPARE(tabela().size(), 6);
        // The stored number 7 is kept; closing the gap would have turned it into 6.
        QVERIFY(tabela().contains(QStringLiteral("7|g|60|69")));
    }

    // A handle opened read-only (a snapshot the host hands over): the default brackets are kept
    // in memory, nothing is written; with rows in the table, those rows.
    void readOnlyHandleUsesTheDefaultsInMemory()
    {
        // This test opens the handle and closes it itself at the end; the database component only
        // borrows it in between.
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open_v2(db_->file().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // The fixture's writable connection is closed first, so everything that follows runs on
        // the read-only handle.
        db_->database().close();
        db_->database().adopt(QStringLiteral("Default"), QStringLiteral("SQLITE"), raw);
        dias_->abrir();
        QCOMPARE(q().recordCount(), 6);
        QStringList linhas;
        for (q().first(); !q().eof(); q().next())
            linhas << QStringLiteral("%1|%2|%3|%4")
                          .arg(q().fieldByName(QStringLiteral("LINHA")).asInteger())
                          .arg(descricao())
                          .arg(q().fieldByName(QStringLiteral("VALOR_INICIAL")).asFloat())
                          .arg(q().fieldByName(QStringLiteral("VALOR_FINAL")).asFloat());
        // The headings and bounds match the seeded defaults, so the report works the same whether
        // or not the brackets could be written.
        QCOMPARE(linhas,
                 (QStringList{QStringLiteral("1|1 - 15|1|15"), QStringLiteral("2|16 - 25|16|25"),
                              QStringLiteral("3|26 - 35|26|35"), QStringLiteral("4|36 - 45|36|45"),
                              QStringLiteral("5|46 - 65|46|65"), QStringLiteral("6|Acima de 65 Dias|66|9999")}));
        QCOMPARE(dias_->listaValores()->count(), 6);
        // The table is still empty, so the six rows above exist only in the data set.
        QVERIFY(tabela().isEmpty());
        // The order matters: sqlite3_close refuses a handle that still has unfinalized statements,
        // so the data set and the component let go of it first.
        dias_->fechar();
        db_->database().close();
        sqlite3_close(raw);
    }
};

// Runs the tests under a QCoreApplication, which needs no display.
QTEST_GUILESS_MAIN(TestDiasFabricacao)
#include "tst_dias_fabricacao.moc"
