// The ERP's SQL dialect on both engines: the module's statements, written for the ERP's database,
// run on a fresh database file and on the suite's PostgreSQL server (when one is set) and give
// what the ERP's database gives.
#include <sqlite3.h>

#include <memory>

#include <QCryptographicHash>
#include <QtTest>

#include "erpdb/pg_database.h"
#include "pg_server.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/drivers.h"
#include "platform/db/oracle_lexer.h"
#include "platform/db/pg_dialect.h"
#include "platform/db/sqlite_dialect.h"

namespace {

const QString kRolePassword = QStringLiteral("Segredo#1");

int today()
{
    return int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

// A small plant: four companies, three warehouses, two product lines whose codes sort
// differently as text and as numbers, four products, and labels around today. Written through
// the driver with bound values, so that both engines hold the same data.
void loadFixture(db::Connection& c)
{
    const QString salt = QStringLiteral("0f1e2d3c");
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash((salt + kRolePassword).toUtf8(), QCryptographicHash::Sha256).toHex());
    const QString longText = QStringLiteral("Conta ") + QString(294, QLatin1Char('x'));
    auto text = [](const char* s) { return db::Value(QString::fromUtf8(s)); };
    auto date = [](double offset) { return db::Value(db::DateTime{today() + offset}); };
    auto insert = [&](const char* sql, std::vector<db::Value> values) {
        db::Params params;
        for (size_t i = 0; i < values.size(); ++i)
            params.push_back({QStringLiteral("p%1").arg(i + 1), values[i]});
        c.execute(QString::fromUtf8(sql), params);
    };
    const char* empresa = "INSERT INTO KORVO_FIS.EMPRESA VALUES (:p1, :p2, :p3)";
    insert(empresa, {1, text("FRIGORIFICO ALFA LTDA"), db::Value(QByteArray::fromHex("424D3A00"))});
    insert(empresa, {5, text("Carnes do Vale"), {}});
    insert(empresa, {7, text("D'AVILA CARNES"), {}});
    insert(empresa, {120, text("GAMA ALIMENTOS"), {}});
    for (const auto& [user, company] :
         std::vector<std::pair<const char*, int>>{{"KORVO", 1}, {"KORVO", 5}, {"KORVO", 7}, {"OUTRO", 120}})
        insert("INSERT INTO KORVO.USUARIO_EMPRESA VALUES (:p1, :p2)", {text(user), company});
    const char* almoxarifado = "INSERT INTO KORVO_MAT.ALMOXARIFADO VALUES (:p1, :p2, :p3, :p4)";
    insert(almoxarifado, {10, text("CAMARA 1"), 1, 1});
    insert(almoxarifado, {11, text("CAMARA 2"), 1, 0});
    insert(almoxarifado, {20, text("EXPEDICAO"), 5, 1});
    insert("INSERT INTO KORVO_VEN.LINHA VALUES (:p1, :p2, :p3)", {1, text("10"), text("BOVINOS")});
    insert("INSERT INTO KORVO_VEN.LINHA VALUES (:p1, :p2, :p3)", {2, text("2"), text("SUINOS")});
    const char* produto = "INSERT INTO KORVO_VEN.PRODUTO VALUES (:p1, :p2, :p3, :p4, :p5)";
    insert(produto, {100, text("1001"), text("PICANHA"), 1, text("CCO")});
    insert(produto, {101, text("99"), text("COSTELA"), 1, text("CSO")});
    insert(produto, {200, text("2001"), text("PERNIL"), 2, text("MIU")});
    insert(produto, {201, text("2002"), text("BACON"), 2, text("SUB")});
    const char* etiqueta = "INSERT INTO KORVO.ETIQUETA VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10)";
    insert(etiqueta, {1, 100, 10, 10.5, date(-5 + 0.3), date(20), 0, 0, text("N"), 0});
    insert(etiqueta, {2, 100, 10, 20, date(-20), date(3.5), 0, 0, text("N"), 0});
    insert(etiqueta, {3, 100, 20, 5, date(-70), date(-1), 0, 0, text("N"), 0});
    insert(etiqueta, {4, 101, 10, 8, date(0.4), date(0), 0, 0, text("N"), 0});
    insert(etiqueta, {5, 200, 20, 12.25, date(-30), date(40), 0, 0, text("N"), 0});
    insert(etiqueta, {6, 200, 20, 7.75, date(-30.4), date(40), 0, 0, text("N"), 0});
    insert(etiqueta, {7, 201, 10, 3, date(-10), date(10), 1, 0, text("N"), 0});
    insert(etiqueta, {8, 201, 10, 4, date(-10), date(10), 0, 1, text("N"), 0});
    insert(etiqueta, {9, 201, 10, 6, date(-10), date(10), 0, 0, text("G"), 1});
    insert(etiqueta, {10, 201, 10, 2, date(-50), date(100), 0, 0, text("G"), 0});
    insert(etiqueta, {11, 201, 10, 9, date(-12), date(30), 0, 0, {}, 0});
    insert(etiqueta, {12, 201, 10, 2, date(-51), date(100), 0, 0, text("N"), 0});
    const char* mensagem = "INSERT INTO KORVO.ERRO_MENSAGEM VALUES (:p1, :p2)";
    insert(mensagem, {text("ORA-00001"), text("Registro já cadastrado.")});
    insert(mensagem, {text("ORA-02292"), text("Registro possui dependentes.")});
    const char* pendente = "INSERT INTO KORVO_FIS.INCONSISTENCIA_PENDENTE VALUES (:p1, :p2, :p3, :p4, :p5, :p6)";
    insert(pendente, {1, date(-2), text("CH2"), text("DUP"), text("DOC-1"), db::Value(longText)});
    insert(pendente, {1, date(-1), text("CH1"), text("NF"), text("DOC-2"), text("Conta inexistente")});
    insert("INSERT INTO KORVO.KORVO_ROLE VALUES (:p1, :p2, :p3)",
           {text("KORVO_USER"), db::Value(salt), db::Value(hash)});
}

// The host's session rows, written on the connection the test runs on: they belong to the
// database session that wrote them.
void loadSessionRows(db::Connection& c)
{
    struct Row {
        const char* name;
        const char* value;
        int order;
    };
    const Row rows[] = {{"*BDE*LANGUAGE", "2", 1},
                        {"*BDE*DEFAULT COMPANY", "5", 2},
                        {"*bde*LOWER", "x", 3},
                        {"OTHER", "y", 4},
                        {"*BDE*A*BDE*B", "z", 0}};
    for (const Row& r : rows)
        c.execute(QStringLiteral("INSERT INTO KORVO.KORVO_SESSION VALUES (:p1, :p2, :p3)"),
                  {{QStringLiteral("p1"), db::Value(QString::fromLatin1(r.name))},
                   {QStringLiteral("p2"), db::Value(QString::fromLatin1(r.value))},
                   {QStringLiteral("p3"), db::Value(r.order)}});
}

QString render(const db::Value& v)
{
    switch (v.type()) {
    case db::Value::Type::Null: return QStringLiteral("NULL");
    case db::Value::Type::Integer: return QString::number(v.toInteger());
    case db::Value::Type::Float:
    case db::Value::Type::DateTime: return QString::number(v.toDouble(), 'g', 15);
    case db::Value::Type::Text: return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    case db::Value::Type::Blob: return QStringLiteral("X'%1'").arg(QString::fromLatin1(v.toBytes().toHex().toUpper()));
    }
    return {};
}

db::Params toParams(const QVariantMap& map)
{
    db::Params params;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QVariant& v = it.value();
        db::Value value;
        if (v.typeId() == QMetaType::Double)
            value = db::Value(v.toDouble());
        else if (v.typeId() == QMetaType::Int)
            value = db::Value(v.toInt());
        else if (v.typeId() == QMetaType::QString)
            value = db::Value(v.toString());
        params.push_back({it.key(), value});
    }
    return params;
}

struct Result {
    QStringList columns;
    QStringList rows; // cells rendered and joined with " | "
};

Result run(db::Connection& connection, const QString& sql, const QVariantMap& params = {})
{
    auto cursor = connection.query(sql, toParams(params));
    Result r;
    for (const db::ColumnInfo& c : cursor->columns())
        r.columns << c.name;
    std::vector<db::Value> row;
    while (cursor->next(row)) {
        QStringList cells;
        for (const db::Value& v : row)
            cells << render(v);
        r.rows << cells.join(QLatin1String(" | "));
    }
    return r;
}

// Only the named columns of each row.
QStringList project(const Result& r, const QStringList& columns)
{
    QStringList rows;
    for (const QString& row : r.rows) {
        const QStringList cells = row.split(QLatin1String(" | "));
        QStringList picked;
        for (const QString& c : columns) {
            const qsizetype i = r.columns.indexOf(c);
            picked << (i < 0 ? QStringLiteral("<no column %1>").arg(c) : cells.value(i));
        }
        rows << picked.join(QLatin1String(" | "));
    }
    return rows;
}

// The stock-age statement as the module writes it for the ERP's database.
const char* const kStockAge = R"(SELECT R.*,
       CASE WHEN R.TOTAL_PESO > 0 THEN ROUND(R.PESO_DIAS_PRODUCAO / R.TOTAL_PESO, 2) ELSE 0 END MEDIA_DIAS,
       CASE WHEN SUM(R.TOTAL_PESO) OVER () > 0
            THEN ROUND(SUM(R.PESO_DIAS_PRODUCAO) OVER () / SUM(R.TOTAL_PESO) OVER (), 2) ELSE 0 END MEDIA_DIAS_GERAL,
       CASE WHEN SUM(R.TOTAL_PESO) OVER (PARTITION BY R.SEQUENCIAL_LINHA) > 0
            THEN ROUND(SUM(R.PESO_DIAS_PRODUCAO) OVER (PARTITION BY R.SEQUENCIAL_LINHA)
                       / SUM(R.TOTAL_PESO) OVER (PARTITION BY R.SEQUENCIAL_LINHA), 2) ELSE 0 END MEDIA_DIAS_LINHA
  FROM (SELECT G.SEQUENCIAL_LINHA, G.CODIGO_LINHA, G.DESCRICAO_LINHA,
               G.SEQUENCIAL_PRODUTO, G.CODIGO_PRODUTO, G.DESCRICAO_PRODUTO,
               SUM(DECODE(G.FAIXA, 1, G.CAIXAS - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, G.CAIXAS_VENCIDAS), 0)) CAIXAS_01A15,
               SUM(DECODE(G.FAIXA, 1, G.PESO - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, G.PESO_VENCIDAS), 0)) PESO_01A15,
               SUM(DECODE(G.FAIXA, 2, G.CAIXAS - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, G.CAIXAS_VENCIDAS), 0)) CAIXAS_16A25,
               SUM(DECODE(G.FAIXA, 2, G.PESO - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, G.PESO_VENCIDAS), 0)) PESO_16A25,
               SUM(DECODE(G.FAIXA, 3, G.CAIXAS - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, G.CAIXAS_VENCIDAS), 0)) CAIXAS_26A35,
               SUM(DECODE(G.FAIXA, 3, G.PESO - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, G.PESO_VENCIDAS), 0)) PESO_26A35,
               SUM(DECODE(G.FAIXA, 4, G.CAIXAS - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, G.CAIXAS_VENCIDAS), 0)) CAIXAS_36A45,
               SUM(DECODE(G.FAIXA, 4, G.PESO - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, G.PESO_VENCIDAS), 0)) PESO_36A45,
               SUM(DECODE(G.FAIXA, 5, G.CAIXAS - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, G.CAIXAS_VENCIDAS), 0)) CAIXAS_46A65,
               SUM(DECODE(G.FAIXA, 5, G.PESO - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, G.PESO_VENCIDAS), 0)) PESO_46A65,
               SUM(DECODE(G.FAIXA, 6, G.CAIXAS - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, G.CAIXAS_VENCIDAS), 0)) CAIXAS_66A,
               SUM(DECODE(G.FAIXA, 6, G.PESO - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, G.PESO_VENCIDAS), 0)) PESO_66A,
               SUM(DECODE(G.FAIXA, NULL, 0, G.CAIXAS))
                 - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, SUM(G.CAIXAS_VENCIDAS)) TOTAL_CAIXAS,
               SUM(DECODE(G.FAIXA, NULL, 0, G.PESO))
                 - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, SUM(G.PESO_VENCIDAS)) TOTAL_PESO,
               DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 0, 0, SUM(G.CAIXAS_VENCIDAS)) CAIXAS_VENCIDAS,
               DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 0, 0, SUM(G.PESO_VENCIDAS)) PESO_VENCIDAS,
               SUM(G.CAIXAS_A_VENCER) CAIXAS_A_VENCER,
               SUM(G.PESO_A_VENCER) PESO_A_VENCER,
               SUM(G.PESO_DIAS) PESO_DIAS_PRODUCAO,
               DECODE(:CODIGO_EMPRESA, 0, '<Todas>',
                      '(' || TO_CHAR(:CODIGO_EMPRESA, '09') || ') - '
                      || (SELECT E.RAZAO_SOCIAL FROM KORVO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA)) P_EMPRESA,
               DECODE(:LINHA, 0, '<Todas>', G.DESCRICAO_LINHA) P_LINHA,
               DECODE(:ALMOXARIFADO, 0, '<Todos>',
                      (SELECT A2.CODIGO_ALMOXARIFADO || ' - ' || A2.NOME
                         FROM KORVO_MAT.ALMOXARIFADO A2
                        WHERE A2.CODIGO_ALMOXARIFADO = :ALMOXARIFADO)) P_ALMOXARIFADO,
               SYSDATE P_DATA_ESTOQUE,
               USER USUARIO,
               'A ' || :DIAS_VENCER || ' dias de Vencer' P_DIAS_VENCER
          FROM (SELECT L.SEQUENCIAL_LINHA, L.CODIGO_LINHA, L.DESCRICAO_LINHA,
                       L.SEQUENCIAL_PRODUTO, L.CODIGO_PRODUTO, L.DESCRICAO_PRODUTO,
                       CASE WHEN L.DIAS BETWEEN :DIAS_INCIAL_01 AND :DIAS_FINAL_01 THEN 1
                            WHEN L.DIAS BETWEEN :DIAS_INCIAL_02 AND :DIAS_FINAL_02 THEN 2
                            WHEN L.DIAS BETWEEN :DIAS_INCIAL_03 AND :DIAS_FINAL_03 THEN 3
                            WHEN L.DIAS BETWEEN :DIAS_INCIAL_04 AND :DIAS_FINAL_04 THEN 4
                            WHEN L.DIAS BETWEEN :DIAS_INCIAL_05 AND :DIAS_FINAL_05 THEN 5
                            WHEN L.DIAS BETWEEN :DIAS_INCIAL_06 AND :DIAS_FINAL_06 THEN 6 END FAIXA,
                       L.DIAS,
                       COUNT(*) CAIXAS, SUM(L.PESO) PESO, L.DIAS * SUM(L.PESO) PESO_DIAS,
                       SUM(L.VENCIDA) CAIXAS_VENCIDAS, SUM(L.VENCIDA * L.PESO) PESO_VENCIDAS,
                       SUM(L.A_VENCER) CAIXAS_A_VENCER, SUM(L.A_VENCER * L.PESO) PESO_A_VENCER
                  FROM (SELECT V.SEQUENCIAL_LINHA, LI.CODIGO_LINHA,
                               LI.CODIGO_LINHA || '- ' || LI.DESCRICAO DESCRICAO_LINHA,
                               V.SEQUENCIAL_PRODUTO, V.CODIGO_PRODUTO, V.DESCRICAO_PRODUTO,
                               NVL(V.PESO, 0) PESO,
                               DECODE(:tipo_relatorio, 'I', TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO),
                                      TRUNC(V.DATA_VALIDADE) - TRUNC(SYSDATE)) DIAS,
                               CASE WHEN V.DATA_VALIDADE < TRUNC(SYSDATE) THEN 1 ELSE 0 END VENCIDA,
                               CASE WHEN V.DATA_VALIDADE BETWEEN TRUNC(SYSDATE) AND TRUNC(SYSDATE) + :DIAS_VENCER
                                    THEN 1 ELSE 0 END A_VENCER
                          FROM KORVO.V_POSICAO_ETIQUETA V, KORVO_MAT.ALMOXARIFADO A, KORVO_VEN.LINHA LI
                         WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
                           AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA
                           AND V.CANCELADO = 0
                           AND V.EXPEDIDO = 0
                           AND A.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, A.CODIGO_EMPRESA, :CODIGO_EMPRESA)
                           AND V.SEQUENCIAL_LINHA = DECODE(:LINHA, 0, V.SEQUENCIAL_LINHA, :LINHA)
                           AND V.CODIGO_ALMOXARIFADO = DECODE(:ALMOXARIFADO, 0, V.CODIGO_ALMOXARIFADO, :ALMOXARIFADO)
                           AND ((V.TIPO_CLASSIFICACAO = 'CCO' AND :TENDAL = 1)
                             OR (V.TIPO_CLASSIFICACAO = 'CSO' AND :DESOSSA = 1)
                             OR (V.TIPO_CLASSIFICACAO = 'MIU' AND :MIUDO = 1)
                             OR (V.TIPO_CLASSIFICACAO = 'SUB' AND :SUBPRODUTO = 1))
                           AND (V.TIPO <> 'G' OR (V.TIPO = 'G' AND V.LIBERADO_SAIDA = 0))
                           AND TO_NUMBER(V.CODIGO_PRODUTO) = DECODE(:P_CODIGO_PRODUTO, 0, TO_NUMBER(V.CODIGO_PRODUTO), :P_CODIGO_PRODUTO)) L
                 GROUP BY L.SEQUENCIAL_LINHA, L.CODIGO_LINHA, L.DESCRICAO_LINHA,
                          L.SEQUENCIAL_PRODUTO, L.CODIGO_PRODUTO, L.DESCRICAO_PRODUTO, L.DIAS) G
         GROUP BY G.SEQUENCIAL_LINHA, G.CODIGO_LINHA, G.DESCRICAO_LINHA,
                  G.SEQUENCIAL_PRODUTO, G.CODIGO_PRODUTO, G.DESCRICAO_PRODUTO) R
 ORDER BY R.CODIGO_LINHA, TO_NUMBER(R.CODIGO_PRODUTO))";

QVariantMap stockAgeParams(const QVariantMap& changes)
{
    QVariantMap p{
        {QStringLiteral("DIAS_VENCER"), 5.0},
        {QStringLiteral("ALMOXARIFADO"), 0.0},
        {QStringLiteral("CODIGO_EMPRESA"), 0.0},
        {QStringLiteral("LINHA"), 0.0},
        {QStringLiteral("TENDAL"), 1.0},
        {QStringLiteral("DESOSSA"), 1.0},
        {QStringLiteral("MIUDO"), 1.0},
        {QStringLiteral("SUBPRODUTO"), 1.0},
        {QStringLiteral("IMPRIMI_ETIQUETA_VENCIDA"), 1.0},
        {QStringLiteral("P_CODIGO_PRODUTO"), 0.0},
        {QStringLiteral("tipo_relatorio"), QStringLiteral("I")},
    };
    const double brackets[6][2] = {{1, 15}, {16, 25}, {26, 35}, {36, 45}, {46, 65}, {66, 9999}};
    for (int k = 0; k < 6; ++k) {
        p.insert(QStringLiteral("DIAS_INCIAL_0%1").arg(k + 1), brackets[k][0]);
        p.insert(QStringLiteral("DIAS_FINAL_0%1").arg(k + 1), brackets[k][1]);
    }
    for (auto it = changes.begin(); it != changes.end(); ++it)
        p.insert(it.key(), it.value());
    return p;
}

} // namespace

// A fresh copy of the fixture database for each test, opened as the module opens its own: a
// copy of the template file on the embedded engine; on the server, the suite's scratch database
// emptied and filled again.
class FixtureDatabase {
public:
    FixtureDatabase(const QString& engine, const QString& templateFile, const QString& serverDatabase)
    {
        if (engine == QLatin1String("postgresql")) {
            server_ = serverDatabase;
            connection_ = db::openPostgres(server_);
            erpdb::execPostgres(*connection_,
                                "TRUNCATE korvo.korvo_session_row, korvo_fis.empresa, korvo.usuario_empresa, "
                                "korvo_mat.almoxarifado, korvo_ven.linha, korvo_ven.produto, korvo.etiqueta, "
                                "korvo_ven.param_rel_idade_estoque, korvo_fis.inconsistencia_pendente, "
                                "korvo_fis.inconsistencia_contabilizacao, korvo.erro_mensagem, korvo.korvo_role");
            loadFixture(*connection_);
            loadSessionRows(*connection_);
            return;
        }
        server_ = dir_.filePath(QStringLiteral("erp.db"));
        QVERIFY(QFile::copy(templateFile, server_));
        connection_ = db::openSqlite(server_);
        loadSessionRows(*connection_);
        // A test database need not survive a power cut.
        sqlite3_exec(handle(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    }
    // The database file, or the server's connection string.
    const QString& server() const { return server_; }
    const QString& file() const { return server_; }
    db::Connection& connection() { return *connection_; }
    sqlite3* handle() const { return static_cast<sqlite3*>(connection_->nativeHandle()); }

private:
    QTemporaryDir dir_;
    QString server_;
    std::unique_ptr<db::Connection> connection_;
};

class TestDialect : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QFile schema(qEnvironmentVariable("EST04_SOURCE_DIR", QStringLiteral(EST04_SOURCE_DIR))
                     + QStringLiteral("/erpdb/schema.sql"));
        QVERIFY2(schema.open(QIODevice::ReadOnly), qPrintable(schema.fileName()));
        templateFile_ = templateDir_.filePath(QStringLiteral("template.db"));
        {
            sqlite3* raw = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(templateFile_).constData(), &raw), SQLITE_OK);
            std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(raw, &sqlite3_close);
            char* error = nullptr;
            const int rc = sqlite3_exec(raw, schema.readAll().constData(), nullptr, nullptr, &error);
            const QByteArray message(error ? error : "");
            sqlite3_free(error);
            QVERIFY2(rc == SQLITE_OK, message.constData());
        }
        auto c = db::openSqlite(templateFile_);
        c->begin();
        loadFixture(*c);
        c->commit();
        if (!testpg::server().isEmpty())
            server_ = std::make_unique<testpg::ScratchDatabase>();
    }
    void cleanupTestCase() { server_.reset(); }
    void init()
    {
        db_ = std::make_unique<FixtureDatabase>(testpg::engineOfRow(QTest::currentDataTag()), templateFile_,
                                                server_ ? server_->connection() : QString());
    }
    void cleanup() { db_.reset(); }

    void translation_data();
    void translation();
    void moduleStatements_data();
    void moduleStatements();
    void oracleErrors_data();
    void oracleErrors();
    void stockAgeQuery_data();
    void stockAgeQuery();
    void nativeRewrites_data();
    void nativeRewrites();
    void sysdateReadsTheSessionClock_data() { engineRows(); }
    void sysdateReadsTheSessionClock();
    void routinesWriteInTheCallersTransaction_data() { engineRows(); }
    void routinesWriteInTheCallersTransaction();
    void installKeepsTheFunctionsAConnectionHas();
    void parallelPlansKeepOracleRules();
    void sessionStateBelongsToTheConnection_data() { engineRows(); }
    void sessionStateBelongsToTheConnection();
    void connectionStringsHideThePassword_data();
    void connectionStringsHideThePassword();

private:
    // One row per engine, for the tests without a table of their own.
    static void engineRows()
    {
        QTest::addColumn<QString>("engine");
        for (const QString& e : testpg::engines())
            QTest::newRow(qPrintable(e + QStringLiteral(": "))) << e;
    }

    QTemporaryDir templateDir_;
    QString templateFile_;
    std::unique_ptr<testpg::ScratchDatabase> server_;
    std::unique_ptr<FixtureDatabase> db_;
};

void TestDialect::translation_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QStringList>("binds");
    QTest::addColumn<bool>("block");

    QTest::newRow("schema prefixes of any case, upper-case names")
        << QStringLiteral("select * from korvo.korvo_session s, Korvo_Fis.Empresa where s.name like '*BDE*%'")
        << QStringList{QStringLiteral("SELECT * FROM KORVO_SESSION S, EMPRESA WHERE S.NAME LIKE '*BDE*%'")}
        << QStringList{} << false;
    QTest::newRow("marker comments stay as they are")
        << QStringLiteral("SELECT * FROM (\nselect 1 x from dual\n)\n/* Clausula WHERE */\nWHERE \"X\" = 1 \n/* "
                          "Clausula ORDER BY */")
        << QStringList{QStringLiteral("SELECT * FROM (\nSELECT 1 X FROM (SELECT 'X' AS DUMMY) DUAL\n)\n/* Clausula "
                                      "WHERE */\nWHERE \"X\" = 1 \n/* Clausula ORDER BY */")}
        << QStringList{} << false;
    QTest::newRow("literals and comments holding keywords")
        << QStringLiteral(
               "select 'korvo.pkg_korvo.get_empresa from dual || sysdate / :x' t -- user / dual ' :y\nfrom dual")
        << QStringList{QStringLiteral("SELECT 'korvo.pkg_korvo.get_empresa from dual || sysdate / :x' T -- user / dual "
                                      "' :y\nFROM (SELECT 'X' AS DUMMY) DUAL")}
        << QStringList{} << false;
    QTest::newRow("quoted identifiers keep their case")
        << QStringLiteral("select codigo_empresa \"Código\", t.\"user\" from empresa t order by \"Código\"")
        << QStringList{QStringLiteral(
               "SELECT CODIGO_EMPRESA \"Código\", T.\"user\" FROM EMPRESA T ORDER BY \"Código\"")}
        << QStringList{} << false;
    QTest::newRow("bind names upper case, listed once")
        << QStringLiteral("select :empresa, :1, :Empresa, :p_Codigo from dual")
        << QStringList{QStringLiteral("SELECT :EMPRESA, :1, :EMPRESA, :P_CODIGO FROM (SELECT 'X' AS DUMMY) DUAL")}
        << QStringList{QStringLiteral("EMPRESA"), QStringLiteral("1"), QStringLiteral("P_CODIGO")} << false;
    QTest::newRow("routines with and without parentheses")
        << QStringLiteral("select KORVO.PKG_KORVO.Get_Empresa EMPRESA, korvo.permissao_empresa(1) from dual")
        << QStringList{QStringLiteral(
               "SELECT PKG_KORVO_GET_EMPRESA() EMPRESA, KORVO_PERMISSAO_EMPRESA(1) FROM (SELECT 'X' AS DUMMY) DUAL")}
        << QStringList{} << false;
    QTest::newRow("SYSDATE and USER are calls, a column named USER is not")
        << QStringLiteral("select sysdate \"Data\", user, t.user from dual, t")
        << QStringList{QStringLiteral("SELECT SYSDATE() \"Data\", USER(), T.USER FROM (SELECT 'X' AS DUMMY) DUAL, T")}
        << QStringList{} << false;
    QTest::newRow("DUAL with an alias") << QStringLiteral("select d.dummy from dual d")
                                        << QStringList{QStringLiteral("SELECT D.DUMMY FROM (SELECT 'X' AS DUMMY) D")}
                                        << QStringList{} << false;
    QTest::newRow("concatenation and division")
        << QStringLiteral("select a || b || c, x / y, - a || b * c from t")
        << QStringList{QStringLiteral("SELECT ORA_CONCAT(A, B, C), X * 1.0 / Y, ORA_CONCAT(- A, B * C) FROM T")}
        << QStringList{} << false;
    QTest::newRow("empty literal is NULL")
        << QStringLiteral("select nvl('', 'x') from t")
        << QStringList{QStringLiteral("SELECT IFNULL(NULL, 'x') FROM T")} << QStringList{} << false;
    QTest::newRow("NVL of a simple second argument is the engine's IFNULL; of a call, which may fail, it stays NVL")
        << QStringLiteral("select nvl(a.peso, 0), nvl(a.peso, :p), nvl(a.peso, to_number(a.c)) from t a")
        << QStringList{QStringLiteral(
               "SELECT IFNULL(A.PESO, 0), IFNULL(A.PESO, :P), NVL(A.PESO, TO_NUMBER(A.C)) FROM T A")}
        << QStringList{QStringLiteral("P")} << false;
    QTest::newRow("DECODE of a constant: a CASE on its match, results in the first result's type")
        << QStringLiteral("select decode(:k, 0, 'todos', null, 'nenhum', a.x), decode(:k, 1, 0, sum(a.n)) from t a")
        << QStringList{QStringLiteral(
               "SELECT CASE EST04_DECODE_MATCH(:K, 0, NULL) WHEN -1 THEN EST04_INVALID_NUMBER() WHEN 1 THEN 'todos' "
               "WHEN 2 THEN 'nenhum' ELSE CASE WHEN typeof(A.X) IN ('text', 'null') THEN A.X ELSE TO_CHAR(A.X) END "
               "END, "
               "CASE EST04_DECODE_MATCH(:K, 1) WHEN -1 THEN EST04_INVALID_NUMBER() WHEN 1 THEN 0 ELSE SUM(A.N) END "
               "FROM T A")}
        << QStringList{QStringLiteral("K")} << false;
    QTest::newRow("DECODE of a column stays a call")
        << QStringLiteral("select decode(a.k, 0, 1, 2) from t a")
        << QStringList{QStringLiteral("SELECT DECODE(A.K, 0, 1, 2) FROM T A")} << QStringList{} << false;
    QTest::newRow("delete without FROM") << QStringLiteral("delete korvo.korvo_session where name like '*BDE*%'")
                                         << QStringList{QStringLiteral(
                                                "DELETE FROM KORVO_SESSION WHERE NAME LIKE '*BDE*%'")}
                                         << QStringList{} << false;
    QTest::newRow("block with a procedure call")
        << QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;")
        << QStringList{QStringLiteral("SELECT PKG_KORVO_SET_EMPRESA(:EMPRESA)")}
        << QStringList{QStringLiteral("EMPRESA")} << true;
    QTest::newRow("block of lines joined without blanks")
        << QStringLiteral("BEGIN  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
                          "KORVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;")
        << QStringList{QStringLiteral("SELECT PKG_INCONSISTENCIA_CONTABIL_ZERA_INCONSISTENCIA()"),
                       QStringLiteral("DELETE FROM INCONSISTENCIA_CONTABILIZACAO")}
        << QStringList{} << true;
    QTest::newRow("procedure without arguments, commit")
        << QStringLiteral("BEGIN\n  KORVO.SET_NLS_PARAMETERS;\n  COMMIT;\nEND;")
        << QStringList{QStringLiteral("SELECT KORVO_SET_NLS_PARAMETERS()"), QStringLiteral("COMMIT")} << QStringList{}
        << true;
    QTest::newRow("semicolon inside a literal")
        << QStringLiteral("BEGIN INSERT INTO T VALUES ('a;b', (1)); END;")
        << QStringList{QStringLiteral("INSERT INTO T VALUES ('a;b', (1))")} << QStringList{} << true;
    QTest::newRow("trailing semicolon, comments between block statements")
        << QStringLiteral("BEGIN\n  -- first\n  DELETE T;\n  /* then; */ COMMIT;\nEND;")
        << QStringList{QStringLiteral("-- first\n  DELETE FROM T"), QStringLiteral("COMMIT")} << QStringList{} << true;
    QTest::newRow("statement ending with a semicolon")
        << QStringLiteral("select 1 from dual;")
        << QStringList{QStringLiteral("SELECT 1 FROM (SELECT 'X' AS DUMMY) DUAL")} << QStringList{} << false;
    QTest::newRow("set role") << QStringLiteral("SET ROLE korvo_user IDENTIFIED BY \"Se'gredo\"")
                              << QStringList{QStringLiteral("SELECT KORVO_SET_ROLE('KORVO_USER', 'Se''gredo')")}
                              << QStringList{} << false;
}

void TestDialect::translation()
{
    QFETCH(QString, oracle);
    QFETCH(QStringList, statements);
    QFETCH(QStringList, binds);
    QFETCH(bool, block);
    const db::sqlite::Translation t = db::sqlite::translate(oracle);
    QCOMPARE(QStringList(t.statements.begin(), t.statements.end()), statements);
    QCOMPARE(t.bindNames, binds);
    QCOMPARE(t.block, block);
}

void TestDialect::moduleStatements_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("statements"); // run in order; the last one's rows are compared
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QStringList>("columns"); // empty: not compared
    QTest::addColumn<QStringList>("rows");

    const QString t = QString::number(today());
    const QString tm1 = QString::number(today() - 1);
    const QString tm2 = QString::number(today() - 2);
    const QString longText = QStringLiteral("Conta ") + QString(294, QLatin1Char('x'));
    const QString qInconsistencia = QStringLiteral("select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n"
                                                   "  from korvo_fis.inconsistencia_contabilizacao i\n"
                                                   "order by i.data,\n         i.especie");
    // A case for every engine, or for one (dates as day numbers are the embedded engine's; the
    // server's dates are Oracle's DATE).
    auto rowOn = [](const QStringList& on, const char* name, QStringList sql, QVariantMap params, QStringList columns,
                    QStringList rows) {
        for (const QString& e : testpg::engines())
            if (on.contains(e))
                QTest::newRow(qPrintable(e + QStringLiteral(": ") + QLatin1String(name)))
                    << e << sql << params << columns << rows;
    };
    auto row = [&](const char* name, QStringList sql, QVariantMap params, QStringList columns, QStringList rows) {
        rowOn(testpg::engines(), name, sql, params, columns, rows);
    };
    const QStringList sqliteOnly{QStringLiteral("sqlite")};
    const QStringList serverOnly{QStringLiteral("postgresql")};

    // Session parameters and company.
    row("session parameters: prefix exact, case-sensitive LIKE, in n_value order",
        {QStringLiteral("select * from korvo.korvo_session where name like '*BDE*%' order by n_value")}, {},
        {QStringLiteral("NAME"), QStringLiteral("C_VALUE"), QStringLiteral("N_VALUE")},
        {QStringLiteral("'*BDE*A*BDE*B' | 'z' | 0"), QStringLiteral("'*BDE*LANGUAGE' | '2' | 1"),
         QStringLiteral("'*BDE*DEFAULT COMPANY' | '5' | 2")});
    row("session parameters deleted, other rows stay",
        {QStringLiteral("delete korvo.korvo_session where name like '*BDE*%'"),
         QStringLiteral("select name from korvo.korvo_session order by name")},
        {}, {}, {QStringLiteral("'*bde*LOWER'"), QStringLiteral("'OTHER'")});
    row("current company unset", {QStringLiteral("select KORVO.PKG_KORVO.Get_Empresa EMPRESA from dual")}, {},
        {QStringLiteral("EMPRESA")}, {QStringLiteral("NULL")});
    row("current company set by the block",
        {QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;"),
         QStringLiteral("select KORVO.PKG_KORVO.Get_Empresa EMPRESA from dual")},
        {{QStringLiteral("empresa"), 5.0}}, {}, {QStringLiteral("5")});
    row("language parameters",
        {QStringLiteral("BEGIN KORVO.SET_NLS_PARAMETERS; END;"), QStringLiteral("select 1 from dual")}, {}, {},
        {QStringLiteral("1")});
    row("role enabled with its password",
        {QStringLiteral("SET ROLE KORVO_USER IDENTIFIED BY \"%1\"").arg(kRolePassword),
         QStringLiteral("select EST04_ROLE_ENABLED('KORVO_USER') from dual")},
        {}, {}, {QStringLiteral("1")});

    // Shared query routines.
    row("company name",
        {QStringLiteral("select RAZAO_SOCIAL NOME from KORVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")},
        {{QStringLiteral("empresa"), 5.0}}, {QStringLiteral("NOME")}, {QStringLiteral("'Carnes do Vale'")});
    row("logo of the current company",
        {QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;"),
         QStringLiteral("SELECT LOGOTIPO FROM KORVO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = KORVO.PKG_KORVO.GET_EMPRESA")},
        {{QStringLiteral("empresa"), 1.0}}, {}, {QStringLiteral("X'424D3A00'")});
    row("no logo without a current company",
        {QStringLiteral("SELECT LOGOTIPO FROM KORVO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = KORVO.PKG_KORVO.GET_EMPRESA")},
        {}, {}, {});
    row("code lookup: number column, key bound as text",
        {QStringLiteral("SELECT Razao_Social FROM KORVO_FIS.Empresa WHERE Codigo_empresa = :1")},
        {{QStringLiteral("1"), QStringLiteral("7")}}, {QStringLiteral("RAZAO_SOCIAL")},
        {QStringLiteral("'D'AVILA CARNES'")});
    row("code lookup: text code compared as text",
        {QStringLiteral("SELECT SEQUENCIAL_LINHA FROM KORVO_VEN.LINHA WHERE CODIGO_LINHA = :1")},
        {{QStringLiteral("1"), QStringLiteral("010")}}, {}, {});
    row("code lookup with a condition line",
        {QStringLiteral("SELECT NOME FROM KORVO_MAT.ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = :1\n"
                        "AND (codigo_empresa = decode(5, 0, codigo_empresa, 5))")},
        {{QStringLiteral("1"), QStringLiteral("20")}}, {}, {QStringLiteral("'EXPEDICAO'")});
    row("server clock column keeps its quoted name", {QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL WHERE 1 = 0")},
        {}, {QStringLiteral("Data")}, {});

    // Error window and accounting inconsistencies.
    row("known error message", {QStringLiteral("select korvo.pkg_erro.mensagem_erro(:1) mensagem from dual")},
        {{QStringLiteral("1"), QStringLiteral("ORA-00001: unique constraint (KORVO.PK_X) violated")}},
        {QStringLiteral("MENSAGEM")}, {QStringLiteral("'Registro já cadastrado.'")});
    row("unknown error message is the raw text",
        {QStringLiteral("select korvo.pkg_erro.mensagem_erro(:1) mensagem from dual")},
        {{QStringLiteral("1"), QStringLiteral("Falha qualquer")}}, {}, {QStringLiteral("'Falha qualquer'")});
    row("inconsistencies recorded and listed",
        {QStringLiteral("BEGIN  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"), qInconsistencia}, {},
        {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DATA"), QStringLiteral("CHAVE"), QStringLiteral("ESPECIE"),
         QStringLiteral("DOCUMENTO"), QStringLiteral("DESCRICAO_ERRO"), QStringLiteral("DESCRICAO")},
        {QStringLiteral("1 | %1 | 'CH2' | 'DUP' | 'DOC-1' | '%2' | '%3'").arg(tm2, longText, longText.left(250)),
         QStringLiteral("1 | %1 | 'CH1' | 'NF' | 'DOC-2' | 'Conta inexistente' | 'Conta inexistente'").arg(tm1)});
    row("inconsistencies reset and emptied",
        {QStringLiteral("BEGIN  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"),
         QStringLiteral("BEGIN  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
                        "KORVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"),
         QStringLiteral("select (select count(*) from korvo_fis.inconsistencia_contabilizacao) || '/' || count(*) from "
                        "inconsistencia_pendente")},
        {}, {}, {QStringLiteral("'0/0'")});

    // Lookups and the report window's statements.
    const QString companies = QStringLiteral(
        "select codigo_empresa \"Código\", razao_social \"Razão Social\" from korvo_fis.empresa "
        "where korvo.permissao_empresa(codigo_empresa) = 1 union select 0, '<Todas>' from dual order by \"Código\"");
    row("company lookup: permitted companies and <Todas>", {companies}, {},
        {QStringLiteral("Código"), QStringLiteral("Razão Social")},
        {QStringLiteral("0 | '<Todas>'"), QStringLiteral("1 | 'FRIGORIFICO ALFA LTDA'"),
         QStringLiteral("5 | 'Carnes do Vale'"), QStringLiteral("7 | 'D'AVILA CARNES'")});
    row("lookup search wrapped with markers",
        {QStringLiteral("SELECT * FROM (\n%1\n)\n/* Clausula WHERE */\nWHERE Upper(\"Razão Social\") LIKE '%D''AV%' \n"
                        "/* Clausula ORDER BY */\nORDER BY \"Código\"")
             .arg(companies)},
        {}, {}, {QStringLiteral("7 | 'D'AVILA CARNES'")});
    row("lookup search is case-sensitive",
        {QStringLiteral("SELECT * FROM (\n%1\n)\n/* Clausula WHERE */\nWHERE \"Razão Social\" LIKE 'carnes%' \n"
                        "/* Clausula ORDER BY */")
             .arg(companies)},
        {}, {}, {});
    row("lookup search for an empty value with = finds nothing",
        {QStringLiteral("SELECT T.*  FROM (\n%1\n) T \n/* Clausula WHERE */\nWHERE \"Razão Social\" = '' \n"
                        "/* Clausula ORDER BY */")
             .arg(companies)},
        {}, {}, {});
    row("warehouse lookup: company as quoted number through DECODE",
        {QStringLiteral("select codigo_almoxarifado \"Código\", nome \"Descrição\", ativo from korvo_mat.almoxarifado "
                        "where codigo_empresa = decode('1', 0, codigo_empresa, '1') order by \"Código\"")},
        {}, {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("ATIVO")},
        {QStringLiteral("10 | 'CAMARA 1' | 1"), QStringLiteral("11 | 'CAMARA 2' | 0")});
    row("line lookup ordered by name",
        {QStringLiteral("select codigo_linha \"Código\", descricao \"Linha\" from korvo_ven.linha "
                        "union select '0', '<Todas>' from dual order by \"Linha\"")},
        {}, {},
        {QStringLiteral("'0' | '<Todas>'"), QStringLiteral("'10' | 'BOVINOS'"), QStringLiteral("'2' | 'SUINOS'")});
    row("product lookup of a line, codes ordered as text",
        {QStringLiteral("select p.codigo_produto \"Código Produto\", p.descricao \"Descrição\" "
                        "from korvo_ven.produto p, korvo_ven.linha l where p.sequencial_linha = l.sequencial_linha "
                        "and l.codigo_linha = decode('10', '0', l.codigo_linha, '10') "
                        "union select '0', '<Todos>' from dual order by \"Código Produto\"")},
        {}, {},
        {QStringLiteral("'0' | '<Todos>'"), QStringLiteral("'1001' | 'PICANHA'"), QStringLiteral("'99' | 'COSTELA'")});
    row("product check: number code, line bound as a number",
        {QStringLiteral("select p.descricao from korvo_ven.produto p, korvo_ven.linha l "
                        "where p.sequencial_linha = l.sequencial_linha and to_number(p.codigo_produto) = :produto "
                        "and l.codigo_linha = decode(:linha, 0, l.codigo_linha, :linha)")},
        {{QStringLiteral("produto"), 99.0}, {QStringLiteral("linha"), 10.0}}, {}, {QStringLiteral("'COSTELA'")});
    row("company permission follows the session user",
        {QStringLiteral("select korvo.permissao_empresa(120), korvo.permissao_empresa(1), "
                        "korvo.permissao_empresa(null) from dual")},
        {}, {}, {QStringLiteral("0 | 1 | 0")});

    // Age brackets.
    const QString brackets =
        QStringLiteral("SELECT DESCRICAO, VALOR_INICIAL, VALOR_FINAL,\n"
                       "       NVL(NUMERO_COLUNA, ROW_NUMBER() OVER (ORDER BY VALOR_INICIAL)) LINHA\n"
                       "  FROM KORVO_VEN.PARAM_REL_IDADE_ESTOQUE\n ORDER BY LINHA");
    row("default brackets seeded in one block",
        {QStringLiteral("BEGIN\n"
                        "  INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE (DESCRICAO, VALOR_INICIAL, VALOR_FINAL) "
                        "VALUES ('46 - 65', 46, 65);\n"
                        "  INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE (DESCRICAO, VALOR_INICIAL, VALOR_FINAL) "
                        "VALUES ('1 - 15', 1, 15);\n"
                        "  INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE (DESCRICAO, VALOR_INICIAL, VALOR_FINAL) "
                        "VALUES ('Acima de 65 Dias', 66, 9999);\n"
                        "  COMMIT;\n"
                        "END;"),
         brackets},
        {},
        {QStringLiteral("DESCRICAO"), QStringLiteral("VALOR_INICIAL"), QStringLiteral("VALOR_FINAL"),
         QStringLiteral("LINHA")},
        {QStringLiteral("'1 - 15' | 1 | 15 | 1"), QStringLiteral("'46 - 65' | 46 | 65 | 2"),
         QStringLiteral("'Acima de 65 Dias' | 66 | 9999 | 3")});
    row("brackets stored with their numbers, empty values stay empty",
        {QStringLiteral("BEGIN DELETE KORVO_VEN.PARAM_REL_IDADE_ESTOQUE; END;"),
         QStringLiteral("BEGIN INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE (NUMERO_COLUNA, DESCRICAO, VALOR_INICIAL, "
                        "VALOR_FINAL) "
                        "VALUES (:NUMERO_COLUNA, :DESCRICAO, :VALOR_INICIAL, :VALOR_FINAL); END;"),
         QStringLiteral("BEGIN COMMIT; END;"), brackets},
        {{QStringLiteral("NUMERO_COLUNA"), 2.0},
         {QStringLiteral("DESCRICAO"), QString()},
         {QStringLiteral("VALOR_INICIAL"), QVariant()},
         {QStringLiteral("VALOR_FINAL"), QVariant()}},
        {}, {QStringLiteral("NULL | NULL | NULL | 2")});

    // Oracle's arithmetic and text rules.
    row("integer division is exact", {QStringLiteral("select 5 / 2, 7 / 2 * 2, 1 / 4 / 2 from dual")}, {}, {},
        {QStringLiteral("2.5 | 7 | 0.125")});
    row("division of integer columns",
        {QStringLiteral("select n_value / 4, n_value / n_value from korvo.korvo_session where n_value = 2")}, {}, {},
        {QStringLiteral("0.5 | 1")});
    row("whole numbers concatenate without decimals",
        {QStringLiteral("select 'A ' || :n || ' dias', 'x' || 10 / 2, 'x' || 0.5, 'x' || -1.25 from dual")},
        {{QStringLiteral("n"), 5.0}}, {}, {QStringLiteral("'A 5 dias' | 'x5' | 'x.5' | 'x-1.25'")});
    row("concatenation skips NULL",
        {QStringLiteral("select 'x' || null || 'y', null || null, nvl(null || null, 'vazio'), 'a' || :v from dual")},
        {{QStringLiteral("v"), QString()}}, {}, {QStringLiteral("'xy' | NULL | 'vazio' | 'a'")});
    row("concatenation binds like + and -, below * and /",
        {QStringLiteral("select 1 + 2 || 'x', 'a' || 2 * 3, 'a' || - 1, 'a' || (1 + 1) || 'b', "
                        "'c' || case when 1 = 1 then 'd' end from dual")},
        {}, {}, {QStringLiteral("'3x' | 'a6' | 'a-1' | 'a2b' | 'cd'")});
    row("TO_CHAR with 09: sign position, two digits, overflow",
        {QStringLiteral(
            "select to_char(5, '09'), to_char(-5, '09'), to_char(120, '09'), to_char(0, '09'), "
            "'(' || to_char(:e, '09') || ') - ' || razao_social from korvo_fis.empresa where codigo_empresa = :e")},
        {{QStringLiteral("e"), 120.0}}, {},
        {QStringLiteral("' 05' | '-05' | '###' | ' 00' | '(###) - GAMA ALIMENTOS'")});
    row("TO_CHAR of numbers and formats",
        {QStringLiteral("select to_char(2.50), to_char(10), to_char(1234.5, 'FM9,990.00'), to_char(0.5, '90.99'), "
                        "to_char(7, '999') from dual")},
        {}, {}, {QStringLiteral("'2.5' | '10' | '1,234.50' | '  0.50' | '   7'")});
    rowOn(sqliteOnly, "TO_CHAR of a date",
          {QStringLiteral("select to_char(45000.5, 'DD/MM/YYYY HH24:MI:SS') from dual")}, {}, {},
          {QStringLiteral("'15/03/2023 12:00:00'")});
    rowOn(serverOnly, "TO_CHAR of a date",
          {QStringLiteral("select to_char(to_date('15/03/2023 12:00:00', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY "
                          "HH24:MI:SS') from dual")},
          {}, {}, {QStringLiteral("'15/03/2023 12:00:00'")});
    row("TO_NUMBER",
        {QStringLiteral("select to_number('12.50'), to_number(' 7 '), to_number('-1e3'), to_number(null) from dual")},
        {}, {}, {QStringLiteral("12.5 | 7 | -1000 | NULL")});
    rowOn(sqliteOnly, "TRUNC of dates and numbers",
          {QStringLiteral("select trunc(45000.75), trunc(-2.5), trunc(1234.5678, 2), trunc(1234.5, -2), "
                          "trunc(45000.75, 'MM') from dual")},
          {}, {}, {QStringLiteral("45000 | -2 | 1234.56 | 1200 | 44986")});
    rowOn(sqliteOnly,
          "TRUNC to a whole number: towards zero, dates before 1900, 15 digits next to a whole number, large numbers",
          {QStringLiteral("select trunc(-2.5), trunc(-1.25), trunc(-0.5), trunc(45000.75), trunc(44999.99999999999), "
                          "trunc(2.9999999999999996), trunc(123456789012.5), trunc(:t), trunc('12.5'), "
                          "typeof(trunc(45000.75)) from dual")},
          {{QStringLiteral("t"), QString()}}, {},
          {QStringLiteral("-2 | -1 | 0 | 45000 | 45000 | 3 | 123456789012 | NULL | 12 | 'integer'")});
    rowOn(serverOnly, "TRUNC of dates and numbers",
          {QStringLiteral(
              "select trunc(to_date('15/03/2023 18:00', 'DD/MM/YYYY HH24:MI')), trunc(-2.5), trunc(1234.5678, 2), "
              "trunc(1234.5, -2), trunc(to_date('15/03/2023 18:00', 'DD/MM/YYYY HH24:MI'), 'MM') from dual")},
          {}, {}, {QStringLiteral("45000 | -2 | 1234.56 | 1200 | 44986")});
    row("ROUND half away from zero on decimal digits",
        {QStringLiteral(
            "select round(2.5), round(-2.5), round(1.005, 2), round(1234.5, -2), round(30.3875, 2) from dual")},
        {}, {}, {QStringLiteral("3 | -3 | 1.01 | 1200 | 30.39")});
    row("DECODE: NULL matches NULL, default, no default",
        {QStringLiteral("select decode(null, null, 'igual', 'diferente'), decode(2, 1, 'um', 2, 'dois', 'outro'), "
                        "decode(3, 1, 'um', 'outro'), decode(3, 1, 'um'), decode(:z, 0, 'zero', 'outro') from dual")},
        {{QStringLiteral("z"), QStringLiteral("0")}}, {},
        {QStringLiteral("'igual' | 'dois' | 'outro' | NULL | 'zero'")});
    row("DECODE result takes the first result's type",
        {QStringLiteral("select decode(1, 1, '5', 2) + 1, decode(2, 1, 'a', 7) || 'x' from dual")}, {}, {},
        {QStringLiteral("6 | '7x'")});
    row("NVL", {QStringLiteral("select nvl(null, 0), nvl('a', 'b'), nvl(:v, 'vazio') from dual")},
        {{QStringLiteral("v"), QString()}}, {}, {QStringLiteral("0 | 'a' | 'vazio'")});
    row("SUBSTR from position 0, from the end, empty is NULL",
        {QStringLiteral(
            "select substr('abcdef', 0, 3), substr('abcdef', -2), substr('abcdef', 3, 0), substr('abc', 5), "
            "substr('ação', 2, 2) from dual")},
        {}, {}, {QStringLiteral("'abc' | 'ef' | NULL | NULL | 'çã'")});
    row("UPPER and LOWER of accented letters", {QStringLiteral("select upper('ação'), lower('ÇÃO') from dual")}, {}, {},
        {QStringLiteral("'AÇÃO' | 'ção'")});
    row("USER and DUAL", {QStringLiteral("select user, count(*), min(dummy) from dual")}, {}, {},
        {QStringLiteral("'KORVO' | 1 | 'X'")});
    row("MINUS",
        {QStringLiteral(
            "select codigo_empresa from korvo_fis.empresa minus select codigo_empresa from korvo_mat.almoxarifado")},
        {}, {}, {QStringLiteral("7"), QStringLiteral("120")});
}

void TestDialect::moduleStatements()
{
    QFETCH(QStringList, statements);
    QFETCH(QVariantMap, params);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);
    Result r;
    try {
        for (const QString& sql : std::as_const(statements))
            r = run(db_->connection(), sql, params);
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(QStringLiteral("%1\n%2").arg(e.message(), e.statement())));
    }
    if (!columns.isEmpty())
        QCOMPARE(r.columns, columns);
    QCOMPARE(r.rows, rows);
}

void TestDialect::oracleErrors_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("message");
    for (const QString& engine : testpg::engines()) {
        const bool server = engine == QLatin1String("postgresql");
        auto newRow = [&](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(name))) << engine;
        };

        newRow("TO_NUMBER of a text that is not a number")
            << QStringLiteral("select to_number('12a') from dual") << QVariantMap{}
            << QStringLiteral("ORA-01722: invalid number");
        newRow("product code that is not numeric text")
            << QStringLiteral("select 1 from dual where to_number(:p) = 1")
            << QVariantMap{{QStringLiteral("p"), QStringLiteral("1A")}} << QStringLiteral("ORA-01722: invalid number");
        if (!server)
            newRow("TRUNC of a text that is not a number")
                << QStringLiteral("select trunc('abc') from dual") << QVariantMap{}
                << QStringLiteral("ORA-01722: invalid number");
        newRow("DECODE comparing a text with a number") << QStringLiteral("select decode('abc', 0, 1, 2) from dual")
                                                        << QVariantMap{} << QStringLiteral("ORA-01722: invalid number");
        newRow("misspelt quoted column") << QStringLiteral("SELECT * FROM (select 1 x from dual) WHERE \"Y\" = 1")
                                         << QVariantMap{}
                                         << (server ? QStringLiteral("ORA-00904")
                                                    : QStringLiteral("no such column: Y"));
        newRow("bad number format") << QStringLiteral("select to_char(1, '9X9') from dual") << QVariantMap{}
                                    << QStringLiteral("ORA-");
        newRow("wrong role password") << QStringLiteral("SET ROLE KORVO_USER IDENTIFIED BY errada123") << QVariantMap{}
                                      << QStringLiteral("ORA-01979: missing or invalid password for role 'KORVO_USER'");
        newRow("role password from a bind, wrong")
            << QStringLiteral("SET ROLE KORVO_USER IDENTIFIED BY :senha")
            << QVariantMap{{QStringLiteral("senha"), QStringLiteral("errada123")}}
            << QStringLiteral("ORA-01979: missing or invalid password for role 'KORVO_USER'");
        newRow("role without password") << QStringLiteral("SET ROLE KORVO_USER") << QVariantMap{}
                                        << QStringLiteral(
                                               "ORA-01979: missing or invalid password for role 'KORVO_USER'");
        newRow("unknown role") << QStringLiteral("SET ROLE OUTRO IDENTIFIED BY errada123") << QVariantMap{}
                               << QStringLiteral("ORA-01924: role 'OUTRO' not granted or does not exist");
    }
}

void TestDialect::oracleErrors()
{
    QFETCH(QString, sql);
    QFETCH(QVariantMap, params);
    QFETCH(QString, message);
    try {
        run(db_->connection(), sql, params);
        QFAIL("no error");
    } catch (const db::DbError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        QVERIFY2(!e.message().contains(QLatin1String("errada123")), "the password shows in the message");
    }
    // The redacted form of a statement never holds a password written in it.
    QVERIFY(!db::oracle::redact(sql).contains(QLatin1String("errada123")));
}

void TestDialect::stockAgeQuery_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rows");

    const QStringList brackets = {
        QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("CAIXAS_01A15"), QStringLiteral("PESO_01A15"),
        QStringLiteral("CAIXAS_16A25"),   QStringLiteral("PESO_16A25"),   QStringLiteral("CAIXAS_26A35"),
        QStringLiteral("PESO_26A35"),     QStringLiteral("CAIXAS_36A45"), QStringLiteral("PESO_36A45"),
        QStringLiteral("CAIXAS_46A65"),   QStringLiteral("PESO_46A65"),   QStringLiteral("CAIXAS_66A"),
        QStringLiteral("PESO_66A")};
    const QStringList totals = {
        QStringLiteral("CODIGO_PRODUTO"),   QStringLiteral("TOTAL_CAIXAS"),       QStringLiteral("TOTAL_PESO"),
        QStringLiteral("CAIXAS_VENCIDAS"),  QStringLiteral("PESO_VENCIDAS"),      QStringLiteral("CAIXAS_A_VENCER"),
        QStringLiteral("PESO_A_VENCER"),    QStringLiteral("PESO_DIAS_PRODUCAO"), QStringLiteral("MEDIA_DIAS"),
        QStringLiteral("MEDIA_DIAS_LINHA"), QStringLiteral("MEDIA_DIAS_GERAL")};
    const QStringList headers = {
        QStringLiteral("CODIGO_LINHA"),      QStringLiteral("DESCRICAO_LINHA"), QStringLiteral("CODIGO_PRODUTO"),
        QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("P_EMPRESA"),       QStringLiteral("P_LINHA"),
        QStringLiteral("P_ALMOXARIFADO"),    QStringLiteral("USUARIO"),         QStringLiteral("P_DIAS_VENCER")};

    for (const QString& engine : testpg::engines()) {
        auto newRow = [&](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(name))) << engine;
        };
        // Lines sort by their code as text ("10" before "2"), products by their code as a number.
        newRow("stock age: brackets")
            << stockAgeParams({}) << brackets
            << QStringList{QStringLiteral("'99' | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0"),
                           QStringLiteral("'1001' | 1 | 10.5 | 1 | 20 | 0 | 0 | 0 | 0 | 0 | 0 | 1 | 5"),
                           QStringLiteral("'2001' | 0 | 0 | 0 | 0 | 2 | 20 | 0 | 0 | 0 | 0 | 0 | 0"),
                           QStringLiteral("'2002' | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 2 | 4 | 0 | 0")};
        newRow("stock age: totals and averages")
            << stockAgeParams({}) << totals
            << QStringList{QStringLiteral("'99' | 0 | 0 | 0 | 0 | 1 | 8 | 0 | 0 | 22.61 | 27.1"),
                           QStringLiteral("'1001' | 3 | 35.5 | 1 | 5 | 1 | 20 | 802.5 | 22.61 | 22.61 | 27.1"),
                           QStringLiteral("'2001' | 2 | 20 | 0 | 0 | 0 | 0 | 607.75 | 30.39 | 33.74 | 27.1"),
                           QStringLiteral("'2002' | 2 | 4 | 0 | 0 | 0 | 0 | 202 | 50.5 | 33.74 | 27.1")};
        newRow("stock age without expired labels")
            << stockAgeParams(
                   {{QStringLiteral("IMPRIMI_ETIQUETA_VENCIDA"), 0.0}, {QStringLiteral("P_CODIGO_PRODUTO"), 1001.0}})
            << QStringList{QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("CAIXAS_66A"),
                           QStringLiteral("PESO_66A"),       QStringLiteral("TOTAL_CAIXAS"),
                           QStringLiteral("TOTAL_PESO"),     QStringLiteral("CAIXAS_VENCIDAS"),
                           QStringLiteral("PESO_VENCIDAS")}
            << QStringList{QStringLiteral("'1001' | 0 | 0 | 2 | 30.5 | 0 | 0")};
        newRow("shelf life without expired labels")
            << stockAgeParams({{QStringLiteral("IMPRIMI_ETIQUETA_VENCIDA"), 0.0},
                               {QStringLiteral("tipo_relatorio"), QStringLiteral("V")}})
            << totals
            << QStringList{QStringLiteral("'99' | 0 | 0 | 0 | 0 | 1 | 8 | 0 | 0 | 10.39 | 29.6"),
                           QStringLiteral("'1001' | 1 | 25.5 | 0 | 0 | 1 | 20 | 265 | 10.39 | 10.39 | 29.6"),
                           QStringLiteral("'2001' | 2 | 20 | 0 | 0 | 0 | 0 | 800 | 40 | 50 | 29.6"),
                           QStringLiteral("'2002' | 2 | 4 | 0 | 0 | 0 | 0 | 400 | 100 | 50 | 29.6")};
        newRow("headers of a company and warehouse")
            << stockAgeParams({{QStringLiteral("CODIGO_EMPRESA"), 5.0}, {QStringLiteral("ALMOXARIFADO"), 20.0}})
            << headers
            << QStringList{
                   QStringLiteral("'10' | '10- BOVINOS' | '1001' | 'PICANHA' | '( 05) - Carnes do Vale' | '<Todas>' | "
                                  "'20 - EXPEDICAO' | 'KORVO' | 'A 5 dias de Vencer'"),
                   QStringLiteral("'2' | '2- SUINOS' | '2001' | 'PERNIL' | '( 05) - Carnes do Vale' | '<Todas>' | "
                                  "'20 - EXPEDICAO' | 'KORVO' | 'A 5 dias de Vencer'")};
        newRow("headers of a line and one classification")
            << stockAgeParams({{QStringLiteral("LINHA"), 2.0},
                               {QStringLiteral("DIAS_VENCER"), 7.5},
                               {QStringLiteral("TENDAL"), 0.0},
                               {QStringLiteral("DESOSSA"), 0.0},
                               {QStringLiteral("SUBPRODUTO"), 0.0}})
            << headers
            << QStringList{QStringLiteral(
                   "'2' | '2- SUINOS' | '2001' | 'PERNIL' | '<Todas>' | '2- SUINOS' | '<Todos>' | 'KORVO' | "
                   "'A 7.5 dias de Vencer'")};
        newRow("no classification, no rows") << stockAgeParams({{QStringLiteral("TENDAL"), 0.0},
                                                                {QStringLiteral("DESOSSA"), 0.0},
                                                                {QStringLiteral("MIUDO"), 0.0},
                                                                {QStringLiteral("SUBPRODUTO"), 0.0}})
                                             << headers << QStringList{};
        newRow("overlapping brackets: the lower number wins")
            << stockAgeParams(
                   {{QStringLiteral("DIAS_FINAL_02"), 10000.0}, {QStringLiteral("P_CODIGO_PRODUTO"), 1001.0}})
            << brackets << QStringList{QStringLiteral("'1001' | 1 | 10.5 | 2 | 25 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0")};
        newRow("a bracket bound as 0 to 0 takes today's labels")
            << stockAgeParams({{QStringLiteral("DIAS_INCIAL_03"), 0.0},
                               {QStringLiteral("DIAS_FINAL_03"), 0.0},
                               {QStringLiteral("P_CODIGO_PRODUTO"), 99.0}})
            << brackets << QStringList{QStringLiteral("'99' | 0 | 0 | 0 | 0 | 1 | 8 | 0 | 0 | 0 | 0 | 0 | 0")};
    }
}

void TestDialect::stockAgeQuery()
{
    QFETCH(QVariantMap, params);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);
    Result r;
    try {
        r = run(db_->connection(), QString::fromUtf8(kStockAge), params);
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(project(r, columns), rows);
}

// Each rewrite of a call into the engine's own expressions against the same call kept as a call
// of the engine function (an argument in parentheses is not simple, so it is not rewritten), on
// values that are traps for a rewrite: NULL, a bound empty text, texts that read as numbers and
// texts that do not, numbers and texts as the first result.
void TestDialect::nativeRewrites_data()
{
    QTest::addColumn<QString>("rewritten");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("rows"); // "numbers" (with NULL) or "texts"
    QTest::addColumn<QStringList>("expected");

    const QStringList numbers = {
        QStringLiteral("1 | -2"),           QStringLiteral("2 | -1"),    QStringLiteral("3 | 0"),
        QStringLiteral("4 | 45000"),        QStringLiteral("5 | 45000"), QStringLiteral("6 | 3"),
        QStringLiteral("7 | 123456789012"), QStringLiteral("8 | NULL"),  QStringLiteral("9 | 17")};
    auto row = [](const char* name, const char* rewritten, const char* function, QVariantMap params, const char* rows,
                  QStringList expected) {
        QTest::newRow(qPrintable(QStringLiteral("sqlite: ") + QLatin1String(name)))
            << QString::fromUtf8(rewritten) << QString::fromUtf8(function) << params << QString::fromUtf8(rows)
            << expected;
    };
    row("NVL: NULL and a bound empty text", "NVL(V.X, :T)", "NVL(V.X, (:T))", {{QStringLiteral("T"), QString()}},
        "numbers",
        {QStringLiteral("1 | -2.5"), QStringLiteral("2 | -1.25"), QStringLiteral("3 | -0.5"),
         QStringLiteral("4 | 45000.75"), QStringLiteral("5 | 45000"), QStringLiteral("6 | 3"),
         QStringLiteral("7 | 123456789012.5"), QStringLiteral("8 | NULL"), QStringLiteral("9 | 17")});
    row("DECODE: NULL search matches a bound empty text", "DECODE(:K, NULL, 'nulo', 0, 'zero', 'outro')",
        "DECODE((:K), NULL, 'nulo', 0, 'zero', 'outro')", {{QStringLiteral("K"), QString()}}, "texts",
        {QStringLiteral("10 | 'nulo'"), QStringLiteral("11 | 'nulo'")});
    row("DECODE: NULL search does not match 0", "DECODE(:K, NULL, 'nulo', 0, 'zero', 'outro')",
        "DECODE((:K), NULL, 'nulo', 0, 'zero', 'outro')", {{QStringLiteral("K"), 0.0}}, "texts",
        {QStringLiteral("10 | 'zero'"), QStringLiteral("11 | 'zero'")});
    row("DECODE: a text selector compared as a number", "DECODE(:K, 0, V.N, :K)", "DECODE((:K), 0, V.N, :K)",
        {{QStringLiteral("K"), QStringLiteral(" 0")}}, "numbers",
        {QStringLiteral("1 | -2.5"), QStringLiteral("2 | -1.25"), QStringLiteral("3 | -0.5"),
         QStringLiteral("4 | 45000.75"), QStringLiteral("5 | 45000"), QStringLiteral("6 | 3"),
         QStringLiteral("7 | 123456789012.5"), QStringLiteral("8 | NULL"), QStringLiteral("9 | 17")});
    row("DECODE: the default takes a number column's type", "DECODE(:K, 0, V.N, :K)", "DECODE((:K), 0, V.N, :K)",
        {{QStringLiteral("K"), QStringLiteral("7")}}, "numbers",
        {QStringLiteral("1 | 7"), QStringLiteral("2 | 7"), QStringLiteral("3 | 7"), QStringLiteral("4 | 7"),
         QStringLiteral("5 | 7"), QStringLiteral("6 | 7"), QStringLiteral("7 | 7"), QStringLiteral("8 | '7'"),
         QStringLiteral("9 | 7")});
    row("DECODE: a number default as text after a text first result", "DECODE(:K, 1, 'um', V.X)",
        "DECODE((:K), 1, 'um', V.X)", {{QStringLiteral("K"), 2.0}}, "numbers",
        {QStringLiteral("1 | '-2.5'"), QStringLiteral("2 | '-1.25'"), QStringLiteral("3 | '-.5'"),
         QStringLiteral("4 | '45000.75'"), QStringLiteral("5 | '45000'"), QStringLiteral("6 | '3'"),
         QStringLiteral("7 | '123456789012.5'"), QStringLiteral("8 | NULL"), QStringLiteral("9 | '17'")});
    row("DECODE: a text default as a number after a number first result", "DECODE(:K, 1, 0, V.X)",
        "DECODE((:K), 1, 0, V.X)", {{QStringLiteral("K"), 2.0}}, "number text", {QStringLiteral("11 | 12.5")});
    row("DECODE: a text default that is no number", "DECODE(:K, 1, 0, V.X)", "DECODE((:K), 1, 0, V.X)",
        {{QStringLiteral("K"), 2.0}}, "texts", {QStringLiteral("ORA-01722: invalid number")});
    row("DECODE: a bound first result decides the type", "DECODE(:K, 1, :R, V.N)", "DECODE((:K), 1, :R, V.N)",
        {{QStringLiteral("K"), 2.0}, {QStringLiteral("R"), QStringLiteral("x")}}, "number text",
        {QStringLiteral("11 | '12.5'")});
    row("DECODE: a selector that is no number fails where it is evaluated", "DECODE(:K, 0, 1, 2)",
        "DECODE((:K), 0, 1, 2)", {{QStringLiteral("K"), QStringLiteral("abc")}}, "texts",
        {QStringLiteral("ORA-01722: invalid number")});
    row("DECODE: ... and not on no rows", "DECODE(:K, 0, 1, 2)", "DECODE((:K), 0, 1, 2)",
        {{QStringLiteral("K"), QStringLiteral("abc")}}, "none", {});
    row("DECODE: a matched search before the failing one", "DECODE(:K, 'abc', 1, 0, 2)", "DECODE((:K), 'abc', 1, 0, 2)",
        {{QStringLiteral("K"), QStringLiteral("abc")}}, "texts", {QStringLiteral("10 | 1"), QStringLiteral("11 | 1")});
}

void TestDialect::nativeRewrites()
{
    QFETCH(QString, rewritten);
    QFETCH(QString, function);
    QFETCH(QVariantMap, params);
    QFETCH(QString, rows);
    QFETCH(QStringList, expected);

    // X has no type, so texts stay texts; N is a NUMBER column.
    QCOMPARE(sqlite3_exec(db_->handle(),
                          "CREATE TABLE VALORES (ID INTEGER, X, N NUMBER);"
                          "INSERT INTO VALORES VALUES (1, -2.5, -2.5), (2, -1.25, -1.25), (3, -0.5, -0.5),"
                          " (4, 45000.75, 45000.75), (5, 44999.99999999999, 44999.99999999999),"
                          " (6, 2.9999999999999996, 2.9999999999999996), (7, 123456789012.5, 123456789012.5),"
                          " (8, NULL, NULL), (9, 17, 17), (10, 'abc', 'abc'), (11, '12.5', '12.5')",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    const QString where = rows == QLatin1String("numbers")       ? QStringLiteral("V.ID < 10")
                          : rows == QLatin1String("number text") ? QStringLiteral("V.ID = 11")
                          : rows == QLatin1String("texts")       ? QStringLiteral("V.ID >= 10")
                                                                 : QStringLiteral("V.ID < 0");
    auto outcome = [&](const QString& expression) {
        const QString sql =
            QStringLiteral("SELECT V.ID, %1 R FROM VALORES V WHERE %2 ORDER BY V.ID").arg(expression, where);
        try {
            return run(db_->connection(), sql, params).rows;
        } catch (const db::DbError& e) {
            return QStringList{e.message()};
        }
    };
    // The one is written with the engine's expressions, the other keeps its call.
    auto native = [](const QString& expression) {
        const QString s =
            db::sqlite::translate(QStringLiteral("SELECT %1 FROM VALORES V").arg(expression)).statements.front();
        return s.contains(QLatin1String("CASE")) || s.contains(QLatin1String("IFNULL"));
    };
    QVERIFY(native(rewritten));
    QVERIFY(!native(function));
    QCOMPARE(outcome(function), expected);
    QCOMPARE(outcome(rewritten), expected);
    // Whole numbers come back as whole numbers, texts as texts: the same types as the function's.
    auto types = [&](const QString& expression) {
        QList<int> t;
        try {
            auto cursor = db_->connection().query(
                QStringLiteral("SELECT %1 R FROM VALORES V WHERE %2 ORDER BY V.ID").arg(expression, where),
                toParams(params));
            std::vector<db::Value> row;
            while (cursor->next(row))
                t << int(row.front().type());
        } catch (const db::DbError&) {
            t << -1;
        }
        return t;
    };
    QCOMPARE(types(rewritten), types(function));
}

void TestDialect::sysdateReadsTheSessionClock()
{
    auto sysdate = [&] {
        const Result r = run(db_->connection(), QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
        return r.rows.value(0).toDouble();
    };
    auto now = [] {
        const QDateTime t = QDateTime::currentDateTime();
        return QDate(1899, 12, 30).daysTo(t.date()) + t.time().msecsSinceStartOfDay() / 86400000.0;
    };
    const double oneSecond = 1.0 / 86400;
    const double before = now();
    const double d = sysdate();
    QVERIFY(d >= before - oneSecond && d <= now());
    QCOMPARE(std::round(d * 86400), d * 86400); // whole seconds

    run(db_->connection(), QStringLiteral("select EST04_SET_CLOCK_OFFSET(1.5) from dual"));
    const double shifted = sysdate();
    QVERIFY(shifted - 1.5 >= before - oneSecond && shifted - 1.5 <= now());
}

void TestDialect::routinesWriteInTheCallersTransaction()
{
    db::Connection& c = db_->connection();
    const QString count = QStringLiteral("select count(*) from korvo_fis.inconsistencia_contabilizacao");
    const QString grava = QStringLiteral("BEGIN  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");

    c.begin();
    run(c, grava);
    QCOMPARE(run(c, count).rows, QStringList{QStringLiteral("2")});
    c.rollback();
    QCOMPARE(run(c, count).rows, QStringList{QStringLiteral("0")});

    // Outside a transaction the change is committed: another connection sees it.
    run(c, grava);
    auto other = db::openConnection(db_->server());
    QCOMPARE(run(*other, count).rows, QStringList{QStringLiteral("2")});

    // A block that fails after the routine ran leaves nothing behind.
    try {
        run(c, QStringLiteral("BEGIN KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; "
                              "INSERT INTO KORVO_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (1); END;"));
        QFAIL("no error");
    } catch (const db::DbError&) {}
    QCOMPARE(run(c, count).rows, QStringList{QStringLiteral("2")});
}

// The server may run a statement's scan in parallel workers, which cannot start a
// subtransaction: the Oracle rules that do (TO_NUMBER's error, text arithmetic) must stay in the
// statement's own process, the others may go to the workers. Forced into parallel plans, every
// rule still gives its result, and a text that is not a number still gives Oracle's error.
void TestDialect::parallelPlansKeepOracleRules()
{
    if (testpg::server().isEmpty())
        QSKIP("No PostgreSQL server (EST04_TEST_POSTGRES).");
    FixtureDatabase database(QStringLiteral("postgresql"), QString(), testpg::sharedDatabase().connection());
    erpdb::execPostgres(database.connection(),
                        "SET force_parallel_mode = on; SET parallel_setup_cost = 0; SET parallel_tuple_cost = 0; "
                        "SET min_parallel_table_scan_size = 0; SET min_parallel_index_scan_size = 0");
    const Result r =
        run(database.connection(),
            QStringLiteral("SELECT E.SEQUENCIAL_ETIQUETA, TO_NUMBER(TO_CHAR(E.SEQUENCIAL_PRODUTO)) + '1' P,"
                           "       TO_CHAR(E.CODIGO_ALMOXARIFADO, '09') A, SUBSTR('ABC', 2) S,"
                           "       TRUNC(SYSDATE) - TRUNC(E.DATA_PRODUCAO) D,"
                           "       NVL(E.PESO, 0) * 2 || ' kg' K, USER U"
                           "  FROM KORVO.ETIQUETA E WHERE E.SEQUENCIAL_ETIQUETA < 3 ORDER BY 1"));
    QCOMPARE(r.rows, (QStringList{QStringLiteral("1 | 101 | ' 10' | 'BC' | 5 | '21 kg' | 'KORVO'"),
                                  QStringLiteral("2 | 101 | ' 10' | 'BC' | 20 | '40 kg' | 'KORVO'")}));
    try {
        run(database.connection(), QStringLiteral("SELECT SUM(TO_NUMBER(E.TIPO)) FROM KORVO.ETIQUETA E"));
        QFAIL("a text that is not a number gave a sum");
    } catch (const db::DbError& e) {
        QVERIFY2(e.message().contains(QLatin1String("ORA-01722")), qPrintable(e.message()));
    }
}

void TestDialect::installKeepsTheFunctionsAConnectionHas()
{
    // The host's connection already carries the dialect and its session: adopting it changes nothing.
    sqlite3* host = db_->handle();
    run(db_->connection(), QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;"),
        {{QStringLiteral("empresa"), 7.0}});
    db::sqlite::installFunctions(host);
    auto adopted = db::adoptSqlite(host);
    QCOMPARE(run(*adopted, QStringLiteral("select KORVO.PKG_KORVO.Get_Empresa from dual")).rows,
             QStringList{QStringLiteral("7")});

    // A connection whose host has its own functions keeps them.
    sqlite3* raw = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(db_->file()).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(raw, &sqlite3_close);
    auto hostDecode = [](sqlite3_context* ctx, int, sqlite3_value**) {
        sqlite3_result_text(ctx, "host", -1, SQLITE_STATIC);
    };
    auto version = [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, 99); };
    sqlite3_create_function_v2(raw, "DECODE", -1, SQLITE_UTF8, nullptr, hostDecode, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(raw, "EST04_DIALECT_VERSION", 0, SQLITE_UTF8, nullptr, version, nullptr, nullptr,
                               nullptr);
    db::sqlite::installFunctions(raw);
    sqlite3_stmt* stmt = nullptr;
    QCOMPARE(sqlite3_prepare_v2(raw, "SELECT DECODE(1, 1, 'mine')", -1, &stmt, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))), QByteArray("host"));
    sqlite3_finalize(stmt);
    // ... and gets the functions the translation has written since its set was made.
    QCOMPARE(sqlite3_prepare_v2(raw, "SELECT EST04_DECODE_MATCH(0, 1, 0)", -1, &stmt, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
    QCOMPARE(sqlite3_column_int(stmt, 0), 2);
    sqlite3_finalize(stmt);
}

void TestDialect::sessionStateBelongsToTheConnection()
{
    db::Connection& first = db_->connection();
    auto second = db::openConnection(db_->server());
    run(first, QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;"), {{QStringLiteral("empresa"), 5.0}});
    run(*second, QStringLiteral("select EST04_SET_SESSION_USER('OUTRO') from dual"));

    const QString probe =
        QStringLiteral("select KORVO.PKG_KORVO.GET_EMPRESA, user, korvo.permissao_empresa(120) from dual");
    QCOMPARE(run(first, probe).rows, QStringList{QStringLiteral("5 | 'KORVO' | 0")});
    QCOMPARE(run(*second, probe).rows, QStringList{QStringLiteral("NULL | 'OUTRO' | 1")});
}

// Every text that shows a connection string masks its password, whatever characters it holds;
// the string without it is what a session table may keep.
void TestDialect::connectionStringsHideThePassword_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("password"); // never in a message; empty: the string holds none
    QTest::addColumn<QString>("redacted");
    QTest::addColumn<QString>("without");
    const auto row = [](const char* tag, const char* connection, const char* password, const char* redacted,
                        const char* without) {
        QTest::newRow(tag) << QString::fromUtf8(connection) << QString::fromUtf8(password)
                           << QString::fromUtf8(redacted) << QString::fromUtf8(without);
    };
    row("no password", "postgresql://korvo@db.plant/erp", "", "postgresql://korvo@db.plant/erp",
        "postgresql://korvo@db.plant/erp");
    row("address with a port", "postgresql://korvo@[::1]:5432/erp", "", "postgresql://korvo@[::1]:5432/erp",
        "postgresql://korvo@[::1]:5432/erp");
    row("a login with a realm in the query", "postgresql://db.plant:5432/erp?user=korvo@plant", "",
        "postgresql://db.plant:5432/erp?user=korvo@plant", "postgresql://db.plant:5432/erp?user=korvo@plant");
    row("plain", "postgresql://korvo:segredo@db.plant/erp", "segredo", "postgresql://korvo:********@db.plant/erp",
        "postgresql://korvo@db.plant/erp");
    row("slash", "postgres://korvo:se/gr/edo@db.plant:5432/erp", "se/gr/edo",
        "postgres://korvo:********@db.plant:5432/erp", "postgres://korvo@db.plant:5432/erp");
    row("question mark", "postgresql://korvo:se?gr=edo@db.plant/erp?sslmode=require", "se?gr=edo",
        "postgresql://korvo:********@db.plant/erp?sslmode=require", "postgresql://korvo@db.plant/erp?sslmode=require");
    row("at sign", "postgresql://korvo:se@gr@edo@db.plant/erp", "se@gr@edo", "postgresql://korvo:********@db.plant/erp",
        "postgresql://korvo@db.plant/erp");
    row("percent-encoded", "postgresql://korvo:se%40gredo@db.plant/erp", "se%40gredo",
        "postgresql://korvo:********@db.plant/erp", "postgresql://korvo@db.plant/erp");
    row("empty", "postgresql://korvo:@db.plant/erp", ":@", "postgresql://korvo:********@db.plant/erp",
        "postgresql://korvo@db.plant/erp");
    row("query parameter first", "postgresql://korvo@db.plant/erp?password=segredo&sslmode=require", "segredo",
        "postgresql://korvo@db.plant/erp?password=********&sslmode=require",
        "postgresql://korvo@db.plant/erp?sslmode=require");
    row("query parameter holding & ? @", "postgresql://db.plant/erp?sslmode=require&PASSWORD=s&g?r@edo", "s&g?r@edo",
        "postgresql://db.plant/erp?sslmode=require&PASSWORD=********", "postgresql://db.plant/erp?sslmode=require");
    row("parameter name percent-encoded", "postgresql://korvo@db.plant/erp?pass%77ord=S3CRET", "S3CRET",
        "postgresql://korvo@db.plant/erp?pass%77ord=********", "postgresql://korvo@db.plant/erp");
    row("parameter name wholly encoded", "postgresql://korvo@db.plant/erp?sslmode=require&%70%61ssword=S3CRET",
        "S3CRET", "postgresql://korvo@db.plant/erp?sslmode=require&%70%61ssword=********",
        "postgresql://korvo@db.plant/erp?sslmode=require");
    row("sslpassword parameter", "postgresql://korvo@db.plant/erp?sslpassword=S3CRET&sslmode=require", "S3CRET",
        "postgresql://korvo@db.plant/erp?sslpassword=********&sslmode=require",
        "postgresql://korvo@db.plant/erp?sslmode=require");
    row("key and value, password last", "host=db.plant user=korvo password=S3CRET", "S3CRET",
        "host=db.plant user=korvo password=********", "host=db.plant user=korvo");
    row("key and value, sslpassword", "host=db.plant sslpassword=S3CRET user=korvo", "S3CRET",
        "host=db.plant sslpassword=******** user=korvo", "host=db.plant user=korvo");
    row("key and value", "host=db.plant password='se gr\\'edo' user=korvo", "se gr",
        "host=db.plant password=******** user=korvo", "host=db.plant user=korvo");
}

void TestDialect::connectionStringsHideThePassword()
{
    QFETCH(QString, connection);
    QFETCH(QString, password);
    QTEST(db::pg::redactConnectionString(connection), "redacted");
    QTEST(db::pg::withoutPassword(connection), "without");
    QCOMPARE(db::pg::carriesPassword(connection), !password.isEmpty());
    if (password.isEmpty())
        return;
    // Refused before anything connects (the address does not exist), the message masked.
    try {
        db::openPostgres(connection);
        QFAIL("a connection string with a password was accepted");
    } catch (const platform::Error& e) {
        QVERIFY2(!e.message().contains(password), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QLatin1String("~/.pgpass")) && e.message().contains(QLatin1String("PGPASSWORD")),
                 qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
