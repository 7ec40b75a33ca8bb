// `est04 pdf` and `est04 xlsx` on the demo database: the printed report with its filters echoed,
// the rows as a workbook, and bad input failing with a message while the database and whatever
// was at --out stay as they were.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "erpdb/demo_database.h"
#include "stock_age/relatorio.h"
#include "support/file_probes.h"
#include "support/pdf_text.h"
#include "support/xlsx_reader.h"

namespace {

QString U(const char* texto)
{
    return QString::fromUtf8(texto);
}

struct Execucao {
    int codigo = -1;
    QString saida;
    QString erro;
};

// A product in stock with its line: code, description, line code.
struct Produto {
    QString codigo;
    QString descricao;
    QString linha;
};

} // namespace

class TestReportCommands : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString demo_;
    Produto produto_;

    QString copia(const QString& nome)
    {
        const QString file = dir_.filePath(nome);
        QFile::remove(file);
        if (!QFile::copy(demo_, file))
            return {};
        return file;
    }

    Execucao est04(const QStringList& args)
    {
        QProcess p;
        p.setProgram(qEnvironmentVariable("EST04_BINARY_DIR") + QStringLiteral("/bin/est04"));
        p.setArguments(args);
        p.start();
        p.waitForFinished(120000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // "@produto", "@linha" and "@descricao" stand for the product in stock.
    QString resolver(QString texto) const
    {
        texto.replace(QStringLiteral("@produto"), produto_.codigo);
        texto.replace(QStringLiteral("@linha"), produto_.linha);
        texto.replace(QStringLiteral("@descricao"), produto_.descricao);
        return texto;
    }

private slots:
    void initTestCase()
    {
        demo_ = dir_.filePath(QStringLiteral("demo.db"));
        erpdb::DemoOptions options;
        options.inStock = 600;
        options.shipped = 600;
        erpdb::createDemoDatabase(demo_, QStringLiteral("senha-de-teste"), options);
        const QString emEstoque = QStringLiteral(
            " FROM ETIQUETA E JOIN PRODUTO P ON P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO"
            " JOIN LINHA L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA"
            " WHERE E.CANCELADO = 0 AND E.EXPEDIDO = 0 ORDER BY E.SEQUENCIAL_ETIQUETA LIMIT 1");
        produto_.codigo = firstValue(demo_, QStringLiteral("SELECT P.CODIGO_PRODUTO") + emEstoque);
        produto_.descricao = firstValue(demo_, QStringLiteral("SELECT P.DESCRICAO") + emEstoque);
        produto_.linha = firstValue(demo_, QStringLiteral("SELECT L.CODIGO_LINHA") + emEstoque);
        QVERIFY(!produto_.codigo.isEmpty() && !produto_.descricao.isEmpty() && !produto_.linha.isEmpty());
    }

    void pdfWithTheWindowsDefaults()
    {
        const QString db = copia(QStringLiteral("padrao.db"));
        const QString out = dir_.filePath(QStringLiteral("padrao.pdf"));
        const Execucao r = est04({QStringLiteral("pdf"), QStringLiteral("--db"), db, QStringLiteral("--out"), out});
        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        QVERIFY2(r.saida.contains(out), qPrintable(r.saida));
        const QStringList paginas = pdfPageTexts(out);
        QVERIFY(paginas.size() >= 2);
        for (int p = 0; p < paginas.size(); ++p) {
            const QString t = withoutSpaces(paginas[p]);
            QVERIFY2(t.contains(QStringLiteral("IdadedoEstoque")), qPrintable(t));
            QVERIFY(t.contains(U("Produto:<Todos>")));
            QVERIFY(t.contains(U("Empresa:<Todas>")));
            QVERIFY(t.contains(QStringLiteral("1-15")));
            QVERIFY(t.contains(QStringLiteral("Acimade65Dias")));
            QVERIFY(t.contains(QStringLiteral("A5diasdeVencer")));
            QVERIFY(t.contains(QStringLiteral("Pag.:%1").arg(p + 1)));
        }
        QVERIFY(withoutSpaces(paginas.last()).contains(QStringLiteral("Total")));
        // The brackets were seeded as the window does on its first showing.
        QCOMPARE(firstValue(db, QStringLiteral("SELECT COUNT(*) FROM PARAM_REL_IDADE_ESTOQUE")), QStringLiteral("6"));
        // Nothing but the report beside it.
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("padrao.pdf*")}, QDir::Files).size(), 1);
    }

    void pdfFilters_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("shelf life") << QStringList{QStringLiteral("--modo"), QStringLiteral("validade")}
                                    << QStringList{QStringLiteral("VencimentosdoEstoque")};
        QTest::newRow("a product") << QStringList{QStringLiteral("--produto"), QStringLiteral("@produto")}
                                   << QStringList{QStringLiteral("Produto:@produto-@descricao")};
        QTest::newRow("a product of its line") << QStringList{QStringLiteral("--linha"), QStringLiteral("@linha"),
                                                              QStringLiteral("--produto"), QStringLiteral("@produto")}
                                               << QStringList{QStringLiteral("Produto:@produto-@descricao"),
                                                              QStringLiteral("LinhaProduto:@linha-")};
        QTest::newRow("company and horizon")
            << QStringList{QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--dias-vencer"),
                           QStringLiteral("12"), QStringLiteral("--sem-vencidas")}
            << QStringList{U("Empresa:(01)-FrigoríficoCampoAraçáLtda"), QStringLiteral("A12diasdeVencer")};
    }
    void pdfFilters()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, textos);
        const QString db = copia(QStringLiteral("filtros.db"));
        const QString out = dir_.filePath(QStringLiteral("filtros.pdf"));
        for (QString& a : args)
            a = resolver(a);
        const Execucao r =
            est04(QStringList{QStringLiteral("pdf"), QStringLiteral("--db"), db, QStringLiteral("--out"), out} + args);
        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        const QString primeira = withoutSpaces(pdfPageTexts(out).value(0));
        for (const QString& t : textos)
            QVERIFY2(primeira.contains(withoutSpaces(resolver(t))), qPrintable(resolver(t) + QStringLiteral(" in ") + primeira));
    }

    // The rows as the export service writes a query: "Relatório" with the titles and one row per
    // product, numbers as numbers, then an empty sheet; the same rows as `est04 rows`.
    void xlsxHoldsTheRows()
    {
        const QString db = copia(QStringLiteral("planilha.db"));
        const QString out = dir_.filePath(QStringLiteral("linhas.xlsx"));
        const QStringList filtros{QStringLiteral("--modo"), QStringLiteral("validade"), QStringLiteral("--sem-vencidas")};
        const Execucao r =
            est04(QStringList{QStringLiteral("xlsx"), QStringLiteral("--db"), db, QStringLiteral("--out"), out} + filtros);
        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        const Execucao csv = est04(QStringList{QStringLiteral("rows"), QStringLiteral("--db"), db} + filtros);
        QVERIFY2(csv.codigo == 0, qPrintable(csv.erro));
        const int linhas = int(csv.saida.count(QLatin1Char('\n'))) - 1;
        QVERIFY(linhas > 10);

        const XlsxContent x = readXlsx(out);
        QCOMPARE(x.sheets.size(), size_t(2));
        QCOMPARE(x.sheets[0].name, U("Relatório"));
        QVERIFY(x.sheets[1].cells.empty());
        const XlsxSheet& s = x.sheets[0];
        const QStringList colunas = stock_age::colunasRelatorio();
        auto coluna = [](int c) { return QString(QChar(u'A' + c % 26)).prepend(c >= 26 ? QString(QChar(u'A' + c / 26 - 1)) : QString()); };
        for (int c = 0; c < colunas.size(); ++c)
            QCOMPARE(s.cells.at(coluna(c) + QStringLiteral("1")).value, colunas[c]);
        int ultima = 0;
        for (const auto& [ref, cell] : s.cells)
            ultima = std::max(ultima, ref.mid(ref.indexOf(QRegularExpression(QStringLiteral("\\d")))).toInt());
        QCOMPARE(ultima - 1, linhas);
        const int peso = int(colunas.indexOf(QStringLiteral("TOTAL_PESO")));
        const int empresa = int(colunas.indexOf(QStringLiteral("P_EMPRESA")));
        QVERIFY(!s.cells.at(coluna(peso) + QStringLiteral("2")).text);
        QVERIFY(s.cells.at(coluna(empresa) + QStringLiteral("2")).text);
        QCOMPARE(s.cells.at(coluna(empresa) + QStringLiteral("2")).value, U("<Todas>"));
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        const QString pdf = QStringLiteral("pdf");
        const QString xlsx = QStringLiteral("xlsx");
        const QString out = QStringLiteral("--out");
        for (const QString& c : {pdf, xlsx}) {
            const QString saida = c == pdf ? QStringLiteral("@out.pdf") : QStringLiteral("@out.xlsx");
            QTest::newRow(qPrintable(c + QStringLiteral(": no --out"))) << c << QStringList{} << 2 << QStringLiteral("--out");
            QTest::newRow(qPrintable(c + QStringLiteral(": unknown option")))
                << c << QStringList{out, saida, QStringLiteral("--bogus")} << 2 << QStringLiteral("--bogus");
            QTest::newRow(qPrintable(c + QStringLiteral(": bad mode")))
                << c << QStringList{out, saida, QStringLiteral("--modo"), QStringLiteral("semana")} << 2
                << QStringLiteral("--modo");
            QTest::newRow(qPrintable(c + QStringLiteral(": line that does not exist")))
                << c << QStringList{out, saida, QStringLiteral("--linha"), QStringLiteral("987654")} << 1
                << QStringLiteral("987654");
            QTest::newRow(qPrintable(c + QStringLiteral(": folder that does not exist")))
                << c << QStringList{out, QStringLiteral("@nowhere/report.") + c} << 1 << QStringLiteral("does not exist");
            QTest::newRow(qPrintable(c + QStringLiteral(": a folder as --out")))
                << c << QStringList{out, QStringLiteral("@dir")} << 1 << QStringLiteral("folder");
        }
        QTest::newRow("pdf: product that does not exist")
            << pdf << QStringList{out, QStringLiteral("@existing"), QStringLiteral("--produto"), QStringLiteral("999999")}
            << 1 << QStringLiteral("999999");
        QTest::newRow("pdf: product not in the line")
            << pdf
            << QStringList{out, QStringLiteral("@existing"), QStringLiteral("--produto"), QStringLiteral("@produto"),
                           QStringLiteral("--linha"), QStringLiteral("@otherline")}
            << 1 << QStringLiteral("@produto");
        QTest::newRow("pdf: product that is no number")
            << pdf << QStringList{out, QStringLiteral("@out.pdf"), QStringLiteral("--produto"), QStringLiteral("12a")}
            << 2 << QStringLiteral("12a");
        QTest::newRow("pdf: current company not a number")
            << pdf << QStringList{out, QStringLiteral("@out.pdf"), QStringLiteral("--empresa-atual"), QStringLiteral("x")}
            << 2 << QStringLiteral("--empresa-atual");
    }
    void badInput()
    {
        QFETCH(QString, comando);
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        const QString db = copia(QStringLiteral("ruim.db"));
        const QString existente = dir_.filePath(QStringLiteral("existente.pdf"));
        {
            QFile f(existente);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("the report of yesterday");
        }
        QDir(dir_.path()).mkpath(QStringLiteral("pasta"));
        // A line other than the product's.
        const QString outraLinha = firstValue(
            db, QStringLiteral("SELECT MIN(CODIGO_LINHA) FROM LINHA WHERE CODIGO_LINHA <> '%1'").arg(produto_.linha));
        for (QString& a : args) {
            a = resolver(a);
            a.replace(QStringLiteral("@otherline"), outraLinha);
            a.replace(QStringLiteral("@out"), dir_.filePath(QStringLiteral("saida")));
            a.replace(QStringLiteral("@existing"), existente);
            a.replace(QStringLiteral("@nowhere"), dir_.filePath(QStringLiteral("nao-existe")));
            a.replace(QStringLiteral("@dir"), dir_.filePath(QStringLiteral("pasta")));
        }
        mensagem = resolver(mensagem);
        const QByteArray antes = sha256Of(db);
        const QStringList arquivosAntes = QDir(dir_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);

        const Execucao r = est04(QStringList{comando, QStringLiteral("--db"), db} + args);
        QCOMPARE(r.codigo, codigo);
        QVERIFY2(r.erro.contains(mensagem), qPrintable(r.erro));
        QVERIFY(r.saida.isEmpty());
        QCOMPARE(sha256Of(db), antes);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), arquivosAntes);
        QVERIFY(QDir(dir_.filePath(QStringLiteral("pasta"))).isEmpty());
        QFile f(existente);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("the report of yesterday"));
    }
};

QTEST_MAIN(TestReportCommands)
#include "tst_report_commands.moc"
