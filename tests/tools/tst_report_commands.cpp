// `est04 pdf` and `est04 xlsx` on the demo database: the printed report with its filters echoed,
// the rows as a workbook, and bad input failing with a message while the database and whatever
// was at --out stay as they were. The rules of the files est04 writes, as one table of targets
// run on every command that writes a file. On a small database of one label per product, every
// filter of rows, xlsx and pdf against the rows it selects, and the label list of labels, xlsx and
// pdf --modo etiquetas against the labels it lists.
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <limits>

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "fixture.h"
#include "platform/format_settings.h"
#include "platform/report/number_format.h"
#include "stock_age/relatorio.h"
#include "support/file_probes.h"
#include "support/pdf_text.h"
#include "support/tool_run.h"
#include "support/xlsx_reader.h"

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// A run of the tool with its standard output as text.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// What a scratch folder holds: each entry's kind, mode, size, link target and, for a regular
// file, its bytes' hash. Special files are never opened.
QStringList folderState(const QString& folder)
{
    QStringList state;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        QString entry = QStringLiteral("%1 %2 %3").arg(it.fileName()).arg(st.st_mode, 0, 8).arg(qint64(st.st_size));
        if (S_ISLNK(st.st_mode))
            entry += QStringLiteral(" -> ") + QFileInfo(path).symLinkTarget();
        else if (S_ISREG(st.st_mode))
            entry += QLatin1Char(' ') + QString::fromLatin1(sha256Of(path).toHex());
        state.append(entry);
    }
    state.sort();
    return state;
}

// A product in stock with its line: code, description, line code.
struct Product {
    QString code;
    QString description;
    QString line;
};

// The values of one column of the report in a workbook's first sheet, below the titles.
QStringList columnValues(const XlsxContent& workbook, const QString& column)
{
    const int index = int(stock_age::colunasRelatorio().indexOf(column));
    if (workbook.sheets.empty() || index < 0)
        return {};
    QString letters = QString(QChar(u'A' + index % 26));
    if (index >= 26)
        letters.prepend(QChar(u'A' + index / 26 - 1));
    QStringList values;
    const auto& cells = workbook.sheets.front().cells;
    for (int row = 2;; ++row) {
        const auto cell = cells.find(letters + QString::number(row));
        if (cell == cells.end())
            return values;
        values << cell->second.value;
    }
}

// The columns the printed report shows under its headings, left to right.
const QStringList kPrinted{
    QStringLiteral("CAIXAS_01A15"),    QStringLiteral("PESO_01A15"),    QStringLiteral("CAIXAS_16A25"),
    QStringLiteral("PESO_16A25"),      QStringLiteral("CAIXAS_26A35"),  QStringLiteral("PESO_26A35"),
    QStringLiteral("CAIXAS_36A45"),    QStringLiteral("PESO_36A45"),    QStringLiteral("CAIXAS_46A65"),
    QStringLiteral("PESO_46A65"),      QStringLiteral("CAIXAS_66A"),    QStringLiteral("PESO_66A"),
    QStringLiteral("TOTAL_CAIXAS"),    QStringLiteral("TOTAL_PESO"),    QStringLiteral("MEDIA_DIAS"),
    QStringLiteral("CAIXAS_VENCIDAS"), QStringLiteral("PESO_VENCIDAS"), QStringLiteral("CAIXAS_A_VENCER"),
    QStringLiteral("PESO_A_VENCER")};

} // namespace

class TestReportCommands : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString demo_;
    std::unique_ptr<fixture::Database> filters_; // one label of each product, see filtersSelectTheirRows
    std::unique_ptr<fixture::Database> labels_;  // see labelListOnEveryCommand
    QString seeded_;
    Product product_;

    QString copyOfDemo(const QString& name) { return freshCopy(demo_, dir_.filePath(name)); }

    // Runs a shell command line in `folder`, with $EST04 naming the tool and a configuration
    // folder of its own (for umask, limits, signals and names that are not UTF-8).
    Run shell(const QString& folder, const QString& line)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("EST04"), est04Program());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder);
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
        const ToolRun r = finishRun(p);
        return {r.code, QString::fromUtf8(r.out), r.err};
    }

    static Run est04(const QStringList& args)
    {
        const ToolRun r = runEst04(args);
        return {r.code, QString::fromUtf8(r.out), r.err};
    }

    // "@produto", "@linha" and "@descricao" stand for the product in stock.
    QString resolve(QString text) const
    {
        text.replace(QStringLiteral("@produto"), product_.code);
        text.replace(QStringLiteral("@linha"), product_.line);
        text.replace(QStringLiteral("@descricao"), product_.description);
        return text;
    }

private slots:
    void initTestCase()
    {
        demo_ = makeSmallDemo(dir_.filePath(QStringLiteral("demo.db")));
        const QString inStock =
            QStringLiteral(" FROM ETIQUETA E JOIN PRODUTO P ON P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO"
                           " JOIN LINHA L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA"
                           " WHERE E.CANCELADO = 0 AND E.EXPEDIDO = 0 ORDER BY E.SEQUENCIAL_ETIQUETA LIMIT 1");
        product_.code = firstValue(demo_, QStringLiteral("SELECT P.CODIGO_PRODUTO") + inStock);
        product_.description = firstValue(demo_, QStringLiteral("SELECT P.DESCRICAO") + inStock);
        product_.line = firstValue(demo_, QStringLiteral("SELECT L.CODIGO_LINHA") + inStock);
        QVERIFY(!product_.code.isEmpty() && !product_.description.isEmpty() && !product_.line.isEmpty());
    }

    void pdfWithTheWindowsDefaults()
    {
        const QString db = copyOfDemo(QStringLiteral("padrao.db"));
        const QString out = dir_.filePath(QStringLiteral("padrao.pdf"));
        const Run r = est04({QStringLiteral("pdf"), QStringLiteral("--db"), db, QStringLiteral("--out"), out});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(out), qPrintable(r.out));
        const QStringList pages = pdfPageTexts(out);
        QVERIFY(pages.size() >= 2);
        for (int p = 0; p < pages.size(); ++p) {
            const QString t = withoutSpaces(pages[p]);
            QVERIFY2(t.contains(QStringLiteral("IdadedoEstoque")), qPrintable(t));
            QVERIFY(t.contains(U("Produto:<Todos>")));
            QVERIFY(t.contains(U("Empresa:<Todas>")));
            QVERIFY(t.contains(QStringLiteral("1-15")));
            QVERIFY(t.contains(QStringLiteral("Acimade65Dias")));
            QVERIFY(t.contains(QStringLiteral("A5diasdeVencer")));
            QVERIFY(t.contains(QStringLiteral("Pag.:%1").arg(p + 1)));
        }
        QVERIFY(withoutSpaces(pages.last()).contains(QStringLiteral("Total")));
        // The brackets were seeded as the window does on its first showing.
        QCOMPARE(firstValue(db, QStringLiteral("SELECT COUNT(*) FROM PARAM_REL_IDADE_ESTOQUE")), QStringLiteral("6"));
        // Nothing but the report beside it.
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("padrao.pdf*")}, QDir::Files).size(), 1);
    }

    void pdfFilters_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("shelf life") << QStringList{QStringLiteral("--modo"), QStringLiteral("validade")}
                                    << QStringList{QStringLiteral("VencimentosdoEstoque")};
        QTest::newRow("a product") << QStringList{QStringLiteral("--produto"), QStringLiteral("@produto")}
                                   << QStringList{QStringLiteral("Produto:@produto-@descricao")};
        QTest::newRow("a product of its line")
            << QStringList{QStringLiteral("--linha"), QStringLiteral("@linha"), QStringLiteral("--produto"),
                           QStringLiteral("@produto")}
            << QStringList{QStringLiteral("Produto:@produto-@descricao"), QStringLiteral("LinhaProduto:@linha-")};
        QTest::newRow("company and horizon")
            << QStringList{QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--dias-vencer"),
                           QStringLiteral("12"), QStringLiteral("--sem-vencidas")}
            << QStringList{U("Empresa:(01)-FrigoríficoCampoAraçáLtda"), QStringLiteral("A12diasdeVencer")};
        // A company code of three digits prints in full.
        QTest::newRow("company above 99") << QStringList{QStringLiteral("--empresa"), QStringLiteral("120")}
                                          << QStringList{U("Empresa:(120)-CooperativaAgroindustrialValedoTucunaré")};
    }
    void pdfFilters()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, texts);
        const QString db = copyOfDemo(QStringLiteral("filtros.db"));
        const QString out = dir_.filePath(QStringLiteral("filtros.pdf"));
        for (QString& a : args)
            a = resolve(a);
        const Run r =
            est04(QStringList{QStringLiteral("pdf"), QStringLiteral("--db"), db, QStringLiteral("--out"), out} + args);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString firstPage = withoutSpaces(pdfPageTexts(out).value(0));
        for (const QString& t : texts)
            QVERIFY2(firstPage.contains(withoutSpaces(resolve(t))),
                     qPrintable(resolve(t) + QStringLiteral(" in ") + firstPage));
    }

    // Every filter with a value other than its default, on every command: the products it selects
    // and a figure of each that the filter decides, from the CSV, the workbook and the PDF (read
    // there by position, under its heading), with the echo the printed header must show.
    // One label per product: PICANHA (line 10, tendal) in warehouse 10 of company 1, 10 days old,
    // expiring in 100 days; ALCATRA (line 10, desossa) in warehouse 20 of company 1, 20 days old,
    // expiring in 3; FIGADO (line 20, miudos) in warehouse 30 of company 123, 30 days old, expired
    // 2 days ago; FARINHA (line 3, subproduto) in warehouse 10, 50 days old, expiring in 40. By
    // age they fall in brackets 2, 1, 3 and 5, by days to expiry in 1, 6, none and 4.
    void filtersSelectTheirRows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("rows"); // product code=value of the column, in the report's order
        QTest::addColumn<QString>("echo"); // in the printed header, without spaces
        const struct {
            const char* name;
            QStringList args;
            const char* column;
            const char* rows;
            const char* echo;
        } cases[] = {
            {"defaults", {}, "TOTAL_CAIXAS", "205=1 1001=1 3001=1 4001=1", "Almoxarifado:<Todos>"},
            {"--empresa",
             {QStringLiteral("--empresa"), QStringLiteral("1")},
             "TOTAL_CAIXAS",
             "205=1 1001=1 4001=1",
             "Empresa:(01)-FrigorificoUm"},
            {"--almoxarifado",
             {QStringLiteral("--almoxarifado"), QStringLiteral("20")},
             "TOTAL_CAIXAS",
             "205=1",
             "Almoxarifado:20-Camara20"},
            {"--linha",
             {QStringLiteral("--linha"), QStringLiteral("20")},
             "TOTAL_CAIXAS",
             "3001=1",
             "LinhaProduto:20-SUINOS"},
            {"--produto",
             {QStringLiteral("--produto"), QStringLiteral("205")},
             "TOTAL_CAIXAS",
             "205=1",
             "Produto:205-ALCATRA"},
            {"--tipos",
             {QStringLiteral("--tipos"), QStringLiteral("desossa,subproduto")},
             "TOTAL_CAIXAS",
             "205=1 4001=1",
             "Produto:<Todos>"},
            {"--dias-vencer",
             {QStringLiteral("--dias-vencer"), QStringLiteral("45")},
             "CAIXAS_A_VENCER",
             "205=1 1001=0 3001=0 4001=1",
             "A45diasdeVencer"},
            {"--modo",
             {QStringLiteral("--modo"), QStringLiteral("validade")},
             "FAIXA",
             "205=1 1001=6 3001=0 4001=4",
             "VencimentosdoEstoque"},
            {"--sem-vencidas",
             {QStringLiteral("--sem-vencidas")},
             "CAIXAS_VENCIDAS",
             "205=0 1001=0 3001=0 4001=0",
             "Produto:<Todos>"},
        };
        for (const char* command : {"rows", "xlsx", "pdf"})
            for (const auto& c : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(command), QLatin1String(c.name))))
                    << QString::fromLatin1(command) << c.args << QString::fromLatin1(c.column)
                    << QString::fromLatin1(c.rows) << U(c.echo);
        // The default of the last three, for contrast.
        for (const char* command : {"rows", "xlsx", "pdf"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 horizon of 5 days").arg(QLatin1String(command))))
                << QString::fromLatin1(command) << QStringList() << QStringLiteral("CAIXAS_A_VENCER")
                << QStringLiteral("205=1 1001=0 3001=0 4001=0") << QStringLiteral("A5diasdeVencer");
            QTest::newRow(qPrintable(QStringLiteral("%1 age mode").arg(QLatin1String(command))))
                << QString::fromLatin1(command) << QStringList() << QStringLiteral("FAIXA")
                << QStringLiteral("205=2 1001=1 3001=3 4001=5") << QStringLiteral("IdadedoEstoque");
            QTest::newRow(qPrintable(QStringLiteral("%1 expired listed").arg(QLatin1String(command))))
                << QString::fromLatin1(command) << QStringList() << QStringLiteral("CAIXAS_VENCIDAS")
                << QStringLiteral("205=0 1001=0 3001=1 4001=0") << QStringLiteral("ListarEtiquetasVencidas");
            // The weights beside the boxes, each in its own column.
            QTest::newRow(qPrintable(QStringLiteral("%1 expired weight").arg(QLatin1String(command))))
                << QString::fromLatin1(command) << QStringList() << QStringLiteral("PESO_VENCIDAS")
                << QStringLiteral("205=0 1001=0 3001=10 4001=0") << QStringLiteral("Vencidos");
            QTest::newRow(qPrintable(QStringLiteral("%1 weight about to expire").arg(QLatin1String(command))))
                << QString::fromLatin1(command) << QStringList{QStringLiteral("--dias-vencer"), QStringLiteral("45")}
                << QStringLiteral("PESO_A_VENCER") << QStringLiteral("205=10 1001=0 3001=0 4001=10")
                << QStringLiteral("A45diasdeVencer");
        }
    }
    void filtersSelectTheirRows()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, args);
        QFETCH(QString, column);
        QFETCH(QString, rows);
        QFETCH(QString, echo);
        if (!filters_) {
            filters_ = std::make_unique<fixture::Database>();
            const struct {
                int produto, almoxarifado;
                double producao, validade;
            } labels[] = {{101, 10, -10, 100}, {102, 20, -20, 3}, {103, 30, -30, -2}, {104, 10, -50, 40}};
            for (const auto& l : labels) {
                fixture::Etiqueta e;
                e.produto = l.produto;
                e.almoxarifado = l.almoxarifado;
                e.producao = l.producao;
                e.validade = l.validade;
                filters_->add(e);
            }
        }
        const QString out = dir_.filePath(QStringLiteral("filtros.") + command);
        QStringList line{command, QStringLiteral("--db"), filters_->file()};
        if (command != u"rows")
            line << QStringLiteral("--out") << out;
        const Run r = est04(line + args);
        QVERIFY2(r.code == 0, qPrintable(r.err));

        // The figure of a row: the column's value, 0 for blank; FAIXA: the bracket (1 to 6) whose
        // boxes are not 0, 0 when none is.
        const auto figure = [&](const std::function<QString(const QString&)>& valueOf) {
            const auto number = [&](const QString& c) { return QString::number(valueOf(c).toDouble()); };
            if (column != u"FAIXA")
                return number(column);
            for (int k = 0; k < 6; ++k)
                if (number(kPrinted[2 * k]) != u"0")
                    return QString::number(k + 1);
            return QStringLiteral("0");
        };
        QStringList found;
        if (command == u"rows") {
            const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            const QStringList header = lines.value(0).split(QLatin1Char(','));
            // The figures and the codes hold no comma; the texts beyond them are not read.
            for (const QString& l : lines.mid(1)) {
                const QStringList f = l.split(QLatin1Char(','));
                found << f.value(header.indexOf(QStringLiteral("CODIGO_PRODUTO"))) + QLatin1Char('=')
                             + figure([&](const QString& c) { return f.value(header.indexOf(c)); });
            }
        } else if (command == u"xlsx") {
            const XlsxContent x = readXlsx(out);
            const QStringList codes = columnValues(x, QStringLiteral("CODIGO_PRODUTO"));
            for (int i = 0; i < codes.size(); ++i)
                found << codes[i] + QLatin1Char('=')
                             + figure([&](const QString& c) { return columnValues(x, c).value(i); });
        } else {
            // A product's row: its code at the left, its figures under the headings.
            const QStringList pages = pdfPageTexts(out);
            QCOMPARE(pages.size(), 1);
            const std::vector<PdfWord> words = pdfWords(out, 0);
            const ReportColumns columns = reportColumns(words);
            QCOMPARE(columns.headings.size(), kPrinted.size());
            for (const PdfWord& w : words) {
                static const QRegularExpression code(QStringLiteral("^\\d+$"));
                if (w.box.right() > 20 || w.box.top() < 43 || !code.match(w.text).hasMatch())
                    continue;
                QString left;
                const QStringList values =
                    valuesByColumn(words, columns, QRectF(0, w.box.center().y() - 1.2, 300, 2.4), &left);
                QCOMPARE(values.size(), kPrinted.size());
                found << w.text + QLatin1Char('=') + figure([&](const QString& c) {
                             // "1.234,5" as a number
                             return values.value(int(kPrinted.indexOf(c)))
                                 .remove(QLatin1Char('.'))
                                 .replace(QLatin1Char(','), QLatin1Char('.'));
                         });
            }
            QVERIFY2(withoutSpaces(pages[0]).contains(echo), qPrintable(withoutSpaces(pages[0])));
            // The expired-labels box, as drawn left of its caption.
            const auto caption =
                std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == u"Listar"; });
            QVERIFY(caption != words.end());
            const double ink =
                pdfInk(out, 0, QRectF(caption->box.left() - 3.5, caption->box.center().y() - 1.4, 2.8, 2.8));
            const bool listed = !args.contains(QStringLiteral("--sem-vencidas"));
            QVERIFY2(listed ? ink > 0.05 : ink >= 0 && ink < 0.01, qPrintable(QString::number(ink)));
        }
        QCOMPARE(found.join(QLatin1Char(' ')), rows);
    }

    // The rows as the export service writes a query: "Relatório" with the titles and one row per
    // product, numbers as numbers, then an empty sheet; the same rows as `est04 rows`.
    void xlsxHoldsTheRows()
    {
        const QString db = copyOfDemo(QStringLiteral("planilha.db"));
        const QString out = dir_.filePath(QStringLiteral("linhas.xlsx"));
        const QStringList filters{QStringLiteral("--modo"), QStringLiteral("validade"),
                                  QStringLiteral("--sem-vencidas")};
        const Run r = est04(
            QStringList{QStringLiteral("xlsx"), QStringLiteral("--db"), db, QStringLiteral("--out"), out} + filters);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const Run csv = est04(QStringList{QStringLiteral("rows"), QStringLiteral("--db"), db} + filters);
        QVERIFY2(csv.code == 0, qPrintable(csv.err));
        const int rows = int(csv.out.count(QLatin1Char('\n'))) - 1;
        QVERIFY(rows > 10);

        const XlsxContent x = readXlsx(out);
        QCOMPARE(x.sheets.size(), size_t(2));
        QCOMPARE(x.sheets[0].name, U("Relatório"));
        QVERIFY(x.sheets[1].cells.empty());
        const XlsxSheet& s = x.sheets[0];
        const QStringList columns = stock_age::colunasRelatorio();
        auto column = [](int c) {
            return QString(QChar(u'A' + c % 26)).prepend(c >= 26 ? QString(QChar(u'A' + c / 26 - 1)) : QString());
        };
        for (int c = 0; c < columns.size(); ++c)
            QCOMPARE(s.cells.at(column(c) + QStringLiteral("1")).value, columns[c]);
        int lastRow = 0;
        for (const auto& [ref, cell] : s.cells)
            lastRow = std::max(lastRow, ref.mid(ref.indexOf(QRegularExpression(QStringLiteral("\\d")))).toInt());
        QCOMPARE(lastRow - 1, rows);
        const int weight = int(columns.indexOf(QStringLiteral("TOTAL_PESO")));
        const int company = int(columns.indexOf(QStringLiteral("P_EMPRESA")));
        QVERIFY(!s.cells.at(column(weight) + QStringLiteral("2")).text);
        QVERIFY(s.cells.at(column(company) + QStringLiteral("2")).text);
        QCOMPARE(s.cells.at(column(company) + QStringLiteral("2")).value, U("<Todas>"));
    }

    // A selection over a sheet's rows is refused as soon as the limit is met, saying how many rows
    // a sheet holds, how many the selection has and what to narrow; what was at --out stays and
    // nothing is left beside it. A selection that fills the sheet to its last row is written. The
    // limit (1,048,576 rows) is lowered here by EST04_XLSX_SHEET_ROWS, relative to the selection.
    void xlsxOverASheetsRows_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("spare"); // the sheet's rows less the title row and the selection's
        QTest::addColumn<QString>("message");
        const QString labels =
            QStringLiteral("and the label list selects @n labels; narrow it with --dias-vencer, --almoxarifado, "
                           "--linha, --produto, --tipos or --sem-vencidas, or write it as CSV with \"est04 labels\". "
                           "Nothing was written.");
        const QString report =
            QStringLiteral("and the report selects @n rows, one per product; narrow it with --empresa, "
                           "--almoxarifado, --linha, --produto or --tipos, or write it as CSV with \"est04 rows\". "
                           "Nothing was written.");
        QTest::newRow("label list, one over") << "etiquetas" << -1 << labels;
        QTest::newRow("label list, to the last row") << "etiquetas" << 0 << QString();
        QTest::newRow("report, one over") << "idade" << -1 << report;
        QTest::newRow("report, to the last row") << "idade" << 0 << QString();
        QTest::newRow("report, a sheet of two rows") << "validade" << 2 << report; // spare: the limit itself
    }
    void xlsxOverASheetsRows()
    {
        QFETCH(QString, mode);
        QFETCH(int, spare);
        QFETCH(QString, message);
        if (seeded_.isEmpty()) {
            seeded_ = copyOfDemo(QStringLiteral("semeado.db"));
            QCOMPARE(est04({QStringLiteral("rows"), QStringLiteral("--db"), seeded_}).code, 0);
        }
        static int scratch = 0;
        const QString folder = dir_.filePath(QStringLiteral("limite-%1").arg(++scratch));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(seeded_, folder + QStringLiteral("/erp.db")));
        const bool etiquetas = mode == QLatin1String("etiquetas");
        const QString filters = etiquetas ? QStringLiteral("--dias-vencer 9999") : QStringLiteral("--modo ") + mode;
        const Run csv = shell(folder, QStringLiteral("\"$EST04\" %1 --db erp.db %2")
                                          .arg(etiquetas ? QStringLiteral("labels") : QStringLiteral("rows"),
                                               etiquetas ? filters : QStringLiteral("--modo ") + mode));
        QVERIFY2(csv.code == 0, qPrintable(csv.err));
        const int records = int(csv.out.count(QLatin1Char('\n'))) - 1;
        QVERIFY(records > 20);
        const int limit = message.isEmpty() || spare < 0 ? records + 1 + spare : spare;
        QCOMPARE(shell(folder, QStringLiteral("echo old > target.xlsx")).code, 0);
        const QStringList before = folderState(folder);

        const Run r = shell(folder, QStringLiteral("EST04_XLSX_SHEET_ROWS=%1 \"$EST04\" xlsx --db erp.db %2 %3 "
                                                   "--out target.xlsx")
                                        .arg(limit)
                                        .arg(etiquetas ? QStringLiteral("--modo etiquetas") : QString(), filters));
        if (message.isEmpty()) {
            QVERIFY2(r.code == 0, qPrintable(r.err));
            const XlsxContent x = readXlsx(folder + QStringLiteral("/target.xlsx"));
            QVERIFY(!x.sheets.empty());
            int lastRow = 0;
            for (const auto& [ref, cell] : x.sheets.front().cells)
                lastRow = std::max(lastRow, ref.mid(ref.indexOf(QRegularExpression(QStringLiteral("\\d")))).toInt());
            QCOMPARE(lastRow, limit);
            return;
        }
        QCOMPARE(r.code, 1);
        const QString said =
            QStringLiteral("est04: Cannot write target.xlsx: a sheet holds %1 rows (%2 under the title "
                           "row) ")
                .arg(limit)
                .arg(limit - 1)
            + QString(message).replace(QStringLiteral("@n"), QString::number(records));
        QCOMPARE(r.err.trimmed(), said);
        QCOMPARE(folderState(folder), before);
    }

    // A workbook the file size limit stops, at the library's first writes (where the library
    // itself reports it) or later (where the read-back finds a part cut short): the cause in our
    // words with the system's reason after it, never the library's ("Zip generic error
    // ZIP_ERRNO"); the run's language throughout.
    void xlsxFailureInOurWords_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("message");
        const QString limit =
            QStringLiteral("the file passed the largest size this process may write (File too large)");
        QTest::newRow("first writes") << 1 << "C" << limit;
        QTest::newRow("first writes, pt") << 1 << "pt_BR.UTF-8"
                                          << U("o arquivo passou do tamanho máximo que este processo pode gravar "
                                               "(File too large)");
        QTest::newRow("first writes, es") << 1 << "es_ES.UTF-8"
                                          << U("el archivo superó el tamaño máximo que este proceso puede escribir "
                                               "(File too large)");
        QTest::newRow("a part cut short") << 20 << "C"
                                          << QStringLiteral("the part xl/worksheets/sheet1.xml is incomplete (File "
                                                            "too large)");
    }
    void xlsxFailureInOurWords()
    {
        QFETCH(int, blocks);
        QFETCH(QString, lang);
        QFETCH(QString, message);
        if (seeded_.isEmpty()) {
            seeded_ = copyOfDemo(QStringLiteral("semeado.db"));
            QCOMPARE(est04({QStringLiteral("rows"), QStringLiteral("--db"), seeded_}).code, 0);
        }
        static int scratch = 0;
        const QString folder = dir_.filePath(QStringLiteral("palavras-%1").arg(++scratch));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(seeded_, folder + QStringLiteral("/erp.db")));
        const Run r = shell(folder, QStringLiteral("(trap '' XFSZ; ulimit -f %1; LC_ALL=%2 \"$EST04\" xlsx --db erp.db "
                                                   "--out planilha.xlsx)")
                                        .arg(blocks)
                                        .arg(lang));
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.trimmed().endsWith(QStringLiteral("planilha.xlsx: ") + message), qPrintable(r.err));
        for (const char* theirs : {"Zip", "ZIP", "xlsx file", "[ERROR]"})
            QVERIFY2(!r.err.contains(QLatin1String(theirs)), qPrintable(r.err));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("erp.db")});
    }

    // The label list on a small database, by every command that writes it: `labels` writes the
    // header line and each label's row exactly (the dates as rows prints them); the workbook holds
    // the same rows under the same titles, numbers as numbers and dates as dates; the printed list
    // has the same labels in the same order, each number under "Etiqueta" and "VENCIDA" on the
    // expired ones. Labels: 1 PICANHA in warehouse 10, expiring in 100 days; 2 ALCATRA in 20,
    // expiring in 3 days and a half, 12,345 kg; 3 FIGADO in 30 (company 123), expired 2 days ago;
    // 4 FARINHA in 10, expiring in 40 days, without weight; 5 PICANHA without expiry date.
    void labelListOnEveryCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("listed"); // label numbers, in the list's order
        const struct {
            const char* name;
            QStringList args;
            const char* listed;
        } cases[] = {
            {"defaults", {}, "2 3"},
            {"--sem-vencidas", {QStringLiteral("--sem-vencidas")}, "2"},
            {"--dias-vencer 45", {QStringLiteral("--dias-vencer"), QStringLiteral("45")}, "4 2 3"},
            {"--empresa", {QStringLiteral("--empresa"), QStringLiteral("123")}, "3"},
            {"--almoxarifado", {QStringLiteral("--almoxarifado"), QStringLiteral("20")}, "2"},
            {"--linha and --produto",
             {QStringLiteral("--linha"), QStringLiteral("3"), QStringLiteral("--produto"), QStringLiteral("4001"),
              QStringLiteral("--dias-vencer"), QStringLiteral("45")},
             "4"},
            {"--tipos", {QStringLiteral("--tipos"), QStringLiteral("miudos,subproduto")}, "3"},
            {"none", {QStringLiteral("--sem-vencidas"), QStringLiteral("--almoxarifado"), QStringLiteral("30")}, ""},
        };
        for (const char* command : {"labels", "xlsx", "pdf"})
            for (const auto& c : cases) {
                QStringList args = c.args;
                if (qstrcmp(command, "labels") != 0)
                    args << QStringLiteral("--modo") << QStringLiteral("etiquetas");
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(command), QLatin1String(c.name))))
                    << QString::fromLatin1(command) << args << QString::fromLatin1(c.listed);
            }
    }
    void labelListOnEveryCommand()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, args);
        QFETCH(QString, listed);
        constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
        // Each label as `labels` writes it: its fields, the two dates as days.
        struct Label {
            QStringList fields;
            double producao;
            double validade;
        };
        std::map<QString, Label> expected;
        // An alias of its own: the database of filtersSelectTheirRows may hold the default one.
        if (!labels_)
            labels_ = std::make_unique<fixture::Database>(QStringLiteral("sqlite"), QStringLiteral("Etiquetas"));
        const double hoje = labels_->hoje();
        const auto iso = [](double day) {
            return db::DateTime{day}.toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        };
        const struct {
            int produto, almoxarifado;
            double producao, validade, peso;
            const char* fields; // before the dates | after them
        } made[] = {
            {101, 10, -10, 100, 5, ""},
            {102, 20, -20.25, 3.5, 12.345, "20,Camara 20,10,205,ALCATRA,2|3,12.345,A VENCER"},
            {103, 30, -30, -2, 10, "30,Camara Norte,20,3001,FIGADO,3|-2,10,VENCIDA"},
            {104, 10, -50, 40, NaN, "10,Camara 10,3,4001,FARINHA,4|40,0,A VENCER"},
            {101, 10, -5, NaN, 5, ""},
        };
        const bool fresh = labels_->count(QStringLiteral("KORVO.ETIQUETA")) == 0;
        int number = 0;
        for (const auto& m : made) {
            ++number;
            if (fresh) {
                fixture::Etiqueta e;
                e.produto = m.produto;
                e.almoxarifado = m.almoxarifado;
                e.producao = m.producao;
                e.validade = m.validade;
                e.peso = m.peso;
                labels_->add(e);
            }
            const QStringList parts = QString::fromLatin1(m.fields).split(QLatin1Char('|'));
            if (parts.size() == 2)
                expected[QString::number(number)] = {parts[0].split(QLatin1Char(','))
                                                         << iso(hoje + m.producao) << iso(hoje + m.validade)
                                                         << parts[1].split(QLatin1Char(',')),
                                                     hoje + m.producao, hoje + m.validade};
        }
        const QStringList columns{QStringLiteral("CODIGO_ALMOXARIFADO"),
                                  QStringLiteral("NOME_ALMOXARIFADO"),
                                  QStringLiteral("CODIGO_LINHA"),
                                  QStringLiteral("CODIGO_PRODUTO"),
                                  QStringLiteral("DESCRICAO_PRODUTO"),
                                  QStringLiteral("SEQUENCIAL_ETIQUETA"),
                                  QStringLiteral("DATA_PRODUCAO"),
                                  QStringLiteral("DATA_VALIDADE"),
                                  QStringLiteral("DIAS_PARA_VENCER"),
                                  QStringLiteral("PESO"),
                                  QStringLiteral("SITUACAO")};
        const int label = int(columns.indexOf(QStringLiteral("SEQUENCIAL_ETIQUETA")));

        const QString out = dir_.filePath(QStringLiteral("etiquetas.") + command);
        QStringList line{command, QStringLiteral("--db"), labels_->file()};
        if (command != u"labels")
            line << QStringLiteral("--out") << out;
        const Run r = est04(line + args);
        QVERIFY2(r.code == 0, qPrintable(r.err));

        QStringList found;
        if (command == u"labels") {
            QVERIFY(r.out.endsWith(QLatin1Char('\n')));
            const QStringList lines = r.out.split(QLatin1Char('\n')).mid(0, r.out.count(QLatin1Char('\n')));
            QCOMPARE(lines.value(0), columns.join(QLatin1Char(',')));
            for (const QString& l : lines.mid(1)) {
                const QString n = l.split(QLatin1Char(',')).value(label);
                QVERIFY2(expected.count(n), qPrintable(l));
                QCOMPARE(l, expected[n].fields.join(QLatin1Char(',')));
                found << n;
            }
        } else if (command == u"xlsx") {
            const XlsxContent x = readXlsx(out);
            QCOMPARE(x.sheets.size(), size_t(2));
            QCOMPARE(x.sheets[0].name, U("Relatório"));
            QVERIFY(x.sheets[1].cells.empty());
            const auto& cells = x.sheets[0].cells;
            const auto cell = [&](int c, int row) -> const XlsxCell* {
                const auto it = cells.find(QString(QChar(u'A' + c)) + QString::number(row));
                return it == cells.end() ? nullptr : &it->second;
            };
            for (int c = 0; c < columns.size(); ++c) {
                QVERIFY(cell(c, 1));
                QCOMPARE(cell(c, 1)->value, columns[c]);
            }
            QVERIFY(!cell(int(columns.size()), 1)); // the line's description is the printed list's alone
            for (int row = 2; cell(0, row); ++row) {
                QVERIFY(cell(label, row) && !cell(label, row)->text);
                const QString n = QString::number(cell(label, row)->value.toDouble());
                QVERIFY2(expected.count(n), qPrintable(n));
                const Label& e = expected[n];
                for (int c = 0; c < columns.size(); ++c) {
                    const XlsxCell* v = cell(c, row);
                    QVERIFY(v);
                    const QString& want = e.fields[c];
                    if (columns[c].startsWith(QLatin1String("DATA_"))) {
                        // A date cell: the day number with a date format.
                        QVERIFY2(!v->text && v->style != 0, qPrintable(columns[c]));
                        QVERIFY(std::abs(v->value.toDouble() - (c == 6 ? e.producao : e.validade)) < 1e-6);
                    } else if (v->text) {
                        QCOMPARE(v->value, want);
                    } else {
                        QCOMPARE(v->value.toDouble(), want.toDouble());
                    }
                }
                // The figures are numbers.
                QVERIFY(!cell(int(columns.indexOf(QStringLiteral("PESO"))), row)->text);
                QVERIFY(!cell(int(columns.indexOf(QStringLiteral("DIAS_PARA_VENCER"))), row)->text);
                found << n;
            }
        } else {
            const QStringList pages = pdfPageTexts(out);
            QCOMPARE(pages.size(), 1);
            const QString text = withoutSpaces(pages[0]);
            QVERIFY2(text.contains(QStringLiteral("EtiquetasporVencimento")), qPrintable(text));
            QCOMPARE(text.contains(QStringLiteral("Nenhumaetiqueta")), listed.isEmpty());
            const std::vector<PdfWord> words = pdfWords(out, 0);
            const auto heading =
                std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == u"Etiqueta"; });
            const auto situation =
                std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == U("Situação"); });
            QVERIFY(heading != words.end() && situation != words.end());
            std::vector<const PdfWord*> numbers;
            for (const PdfWord& w : words)
                if (w.box.top() > heading->box.bottom() && std::abs(w.box.right() - heading->box.right()) < 1.2
                    && expected.count(w.text))
                    numbers.push_back(&w);
            std::sort(numbers.begin(), numbers.end(),
                      [](const PdfWord* a, const PdfWord* b) { return a->box.top() < b->box.top(); });
            for (const PdfWord* n : numbers) {
                found << n->text;
                // "VENCIDA" under "Situação" on an expired label's line, nothing there otherwise.
                QString mark;
                for (const PdfWord& w : words)
                    if (std::abs(w.box.center().y() - n->box.center().y()) < 1.2
                        && std::abs(w.box.left() - situation->box.left()) < 1.2)
                        mark = w.text;
                QCOMPARE(mark, expected[n->text].fields.last() == u"VENCIDA" ? QStringLiteral("VENCIDA") : QString());
            }
        }
        QCOMPARE(found.join(QLatin1Char(' ')), listed);
    }

    // --grafico adds one page after the summary and changes nothing before it (the moment of the
    // stock aside, which the database gives at each run); on it the headline figures are the sums
    // of the rows `est04 rows` gives for the same filters, the average their overall average, under
    // the report's header and footer.
    void pdfChartPage_data()
    {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QString>("title");
        QTest::newRow("stock age") << QStringList() << U("Quilos por faixa de idade (dias desde a produção)");
        QTest::newRow("shelf life, expired left out")
            << QStringList{QStringLiteral("--modo"), QStringLiteral("validade"), QStringLiteral("--sem-vencidas")}
            << U("Quilos por faixa de validade (dias até o vencimento)");
        QTest::newRow("one line, horizon 30") << QStringList{QStringLiteral("--linha"), QStringLiteral("@linha"),
                                                             QStringLiteral("--dias-vencer"), QStringLiteral("30")}
                                              << U("Quilos por faixa de idade (dias desde a produção)");
        // A company that holds no stock.
        QTest::newRow("no rows") << QStringList{QStringLiteral("--empresa"), QStringLiteral("9999")}
                                 << U("Quilos por faixa de idade (dias desde a produção)");
    }
    void pdfChartPage()
    {
        QFETCH(QStringList, filters);
        QFETCH(QString, title);
        for (QString& f : filters)
            f = resolve(f);
        const QString db = copyOfDemo(QStringLiteral("pagina-grafico.db"));
        const QString plain = dir_.filePath(QStringLiteral("sem-grafico.pdf"));
        const QString charted = dir_.filePath(QStringLiteral("com-grafico.pdf"));
        const Run a = est04(
            QStringList{QStringLiteral("pdf"), QStringLiteral("--db"), db, QStringLiteral("--out"), plain} + filters);
        QVERIFY2(a.code == 0, qPrintable(a.err));
        const Run b = est04(QStringList{QStringLiteral("pdf"), QStringLiteral("--db"), db, QStringLiteral("--out"),
                                        charted, QStringLiteral("--grafico")}
                            + filters);
        QVERIFY2(b.code == 0, qPrintable(b.err));
        static const QRegularExpression moment(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"));
        QStringList before = pdfPageTexts(plain);
        QStringList after = pdfPageTexts(charted);
        QCOMPARE(after.size(), before.size() + 1);
        for (QString& t : before)
            t.replace(moment, QStringLiteral("<moment>"));
        for (QString& t : after)
            t.replace(moment, QStringLiteral("<moment>"));
        QCOMPARE(after.mid(0, before.size()), before);

        const Run csv = est04(QStringList{QStringLiteral("rows"), QStringLiteral("--db"), db} + filters);
        QVERIFY2(csv.code == 0, qPrintable(csv.err));
        const QStringList lines = csv.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList header = lines.value(0).split(QLatin1Char(','));
        // The figures hold no comma and neither do the demo's texts before them.
        const auto sum = [&](const char* column) {
            double total = 0;
            for (const QString& l : lines.mid(1))
                total += l.split(QLatin1Char(',')).value(header.indexOf(QString::fromLatin1(column))).toDouble();
            return total;
        };
        const auto format = [](const char* pattern, double v) {
            return report::NumberFormat(QString::fromLatin1(pattern)).format(v, platform::FormatSettings());
        };
        const double average =
            lines.size() > 1
                ? lines[1].split(QLatin1Char(',')).value(header.indexOf(QStringLiteral("MEDIA_DIAS_GERAL"))).toDouble()
                : 0.0;
        const QStringList expected{format("#,0;-#,0", sum("TOTAL_CAIXAS")),
                                   format("#,0.0;-#,0.0", sum("TOTAL_PESO")),
                                   format("#,0;-#,0", sum("CAIXAS_VENCIDAS")),
                                   format("#,0.0;-#,0.0", sum("PESO_VENCIDAS")),
                                   format("#,0;-#,0", sum("CAIXAS_A_VENCER")),
                                   format("#,0.0;-#,0.0", sum("PESO_A_VENCER")),
                                   format("#,0.0;-#,0.0", average)};
        // Each figure stands right of its caption on its line, the blocks from left to right.
        const std::vector<PdfWord> words = pdfWords(charted, int(after.size()) - 1);
        static const QRegularExpression number(QStringLiteral("^-?[\\d.]+(,\\d)?$"));
        std::vector<std::pair<QPointF, QString>> figures;
        for (const PdfWord& caption : words) {
            if (caption.text != u"Caixas" && caption.text != u"Kg" && caption.text != u"Dias")
                continue;
            const PdfWord* nearest = nullptr;
            for (const PdfWord& w : words) {
                const double y = w.box.center().y();
                if (w.box.left() > caption.box.right() && y > caption.box.top() && y < caption.box.bottom()
                    && (!nearest || w.box.left() < nearest->box.left()))
                    nearest = &w;
            }
            if (nearest && number.match(nearest->text).hasMatch() && nearest->box.left() - caption.box.right() < 80)
                figures.push_back({caption.box.topLeft(), nearest->text});
        }
        // Blocks lie far apart, the captions of one block at the same left.
        const auto block = [](const QPointF& p) { return int(std::floor(p.x() / 30)); };
        std::sort(figures.begin(), figures.end(), [&](const auto& x, const auto& y) {
            return block(x.first) != block(y.first) ? block(x.first) < block(y.first) : x.first.y() < y.first.y();
        });
        QStringList found;
        for (const auto& f : figures)
            found << f.second;
        QCOMPARE(found, expected);
        const QString last = withoutSpaces(after.last());
        QVERIFY2(last.contains(withoutSpaces(title)), qPrintable(last));
        QVERIFY(last.contains(QStringLiteral("Pag.:%1").arg(after.size())));
        // The header's filters come from the rows, as on the table's pages.
        QCOMPARE(last.contains(U("Empresa:<Todas>")), lines.size() > 1);
        // "Vencidos" heads a block of figures (the table's headings stay off the chart page);
        // listed, it also names the expired bar and its legend.
        QCOMPARE(int(last.count(QStringLiteral("Vencidos"))),
                 filters.contains(QStringLiteral("--sem-vencidas")) ? 1 : 3);
        QVERIFY2(!last.contains(QStringLiteral("ProdutoDescrição")) && !last.contains(QStringLiteral("CxKgCxKg")),
                 qPrintable(last));
    }

    // --grafico adds, after the two sheets, the table "Quilos por Faixa" and the chart sheet
    // "Gráfico" drawn from it, as the printed chart page tells it: a stacked column per bracket
    // (and "Vencidos" when expired labels are listed), a series per product line (past the sixth,
    // "Outras linhas"), every figure in the table's cells and equal to the sums of `est04 rows`
    // for the same filters, a last row of their totals outside the chart. Without it the workbook
    // has no chart.
    void xlsxChartSheet_data()
    {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<bool>("chart");
        QTest::addColumn<QString>("title");
        const QString age = U("Quilos por faixa de idade (dias desde a produção)");
        QTest::newRow("without --grafico") << QStringList() << false << QString();
        QTest::newRow("stock age") << QStringList{QStringLiteral("--grafico")} << true << age;
        QTest::newRow("stock age, expired left out")
            << QStringList{QStringLiteral("--grafico"), QStringLiteral("--sem-vencidas")} << true << age;
        QTest::newRow("shelf life, one line")
            << QStringList{QStringLiteral("--grafico"), QStringLiteral("--modo"), QStringLiteral("validade"),
                           QStringLiteral("--linha"), QStringLiteral("@linha")}
            << true << U("Quilos por faixa de validade (dias até o vencimento)");
        QTest::newRow("no rows") << QStringList{QStringLiteral("--grafico"), QStringLiteral("--empresa"),
                                                QStringLiteral("9999")}
                                 << true << age;
    }
    void xlsxChartSheet()
    {
        QFETCH(QStringList, filters);
        QFETCH(bool, chart);
        QFETCH(QString, title);
        for (QString& f : filters)
            f = resolve(f);
        const QString db = copyOfDemo(QStringLiteral("grafico.db"));
        const QString out = dir_.filePath(QStringLiteral("grafico.xlsx"));
        const Run r = est04(
            QStringList{QStringLiteral("xlsx"), QStringLiteral("--db"), db, QStringLiteral("--out"), out} + filters);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QStringList rowFilters = filters;
        rowFilters.removeAll(QStringLiteral("--grafico"));
        const Run csv = est04(QStringList{QStringLiteral("rows"), QStringLiteral("--db"), db} + rowFilters);
        QVERIFY2(csv.code == 0, qPrintable(csv.err));

        const XlsxContent x = readXlsx(out);
        QCOMPARE(x.sheets.size(), size_t(chart ? 4 : 2));
        QCOMPARE(x.sheets[0].name, U("Relatório"));
        QVERIFY(!x.sheets[0].chart && !x.sheets[1].chart);
        if (!chart) {
            QVERIFY(x.charts.empty());
            return;
        }
        const XlsxSheet& table = x.sheets[2];
        QCOMPARE(table.name, U("Quilos por Faixa"));
        QVERIFY(!table.chart);
        QCOMPARE(x.sheets[3].name, U("Gráfico"));
        QVERIFY(x.sheets[3].chart);
        QCOMPARE(x.charts.size(), size_t(1));
        const XlsxChart& c = x.charts[0];
        QCOMPARE(c.kind, QStringLiteral("barChart"));
        QCOMPARE(c.direction, QStringLiteral("col"));
        QCOMPARE(c.grouping, QStringLiteral("stacked"));
        QCOMPARE(c.title, title);

        // What the table must hold, summed from the rows: a column per bracket (and the expired),
        // a row per line in the order of the rows, past the sixth one row of the others.
        const bool expired = !filters.contains(QStringLiteral("--sem-vencidas"));
        QStringList fields{QStringLiteral("PESO_01A15"), QStringLiteral("PESO_16A25"), QStringLiteral("PESO_26A35"),
                           QStringLiteral("PESO_36A45"), QStringLiteral("PESO_46A65"), QStringLiteral("PESO_66A")};
        QStringList categories{QStringLiteral("1 - 15"),  QStringLiteral("16 - 25"),
                               QStringLiteral("26 - 35"), QStringLiteral("36 - 45"),
                               QStringLiteral("46 - 65"), QStringLiteral("Acima de 65 Dias")};
        if (expired) {
            fields << QStringLiteral("PESO_VENCIDAS");
            categories << QStringLiteral("Vencidos");
        }
        const QStringList lines = csv.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList header = lines.value(0).split(QLatin1Char(','));
        QStringList names;
        std::vector<std::vector<double>> sums;
        for (const QString& l : lines.mid(1)) {
            const QStringList f = l.split(QLatin1Char(','));
            const QString name = f.value(header.indexOf(QStringLiteral("DESCRICAO_LINHA")));
            if (!names.contains(name)) {
                names << name;
                sums.emplace_back(size_t(fields.size()), 0.0);
            }
            for (qsizetype k = 0; k < fields.size(); ++k)
                sums[size_t(names.indexOf(name))][size_t(k)] += f.value(header.indexOf(fields[k])).toDouble();
        }
        if (names.size() > 6) {
            for (qsizetype l = 6; l < names.size(); ++l)
                for (size_t k = 0; k < size_t(fields.size()); ++k)
                    sums[5][k] += sums[size_t(l)][k];
            names = names.mid(0, 5) << QStringLiteral("Outras linhas");
            sums.resize(6);
        }
        const auto cell = [&](int column, int row) {
            const auto it = table.cells.find(QString(QChar(u'A' + column)) + QString::number(row));
            return it == table.cells.end() ? QStringLiteral("<empty>") : it->second.value;
        };
        const QString last = QString(QChar(u'A' + int(categories.size())));
        QCOMPARE(cell(0, 1), QStringLiteral("Linha"));
        for (qsizetype k = 0; k < categories.size(); ++k)
            QCOMPARE(cell(int(k) + 1, 1), categories[k]);
        QCOMPARE(cell(int(categories.size()) + 1, 1), QStringLiteral("<empty>"));
        std::vector<double> totals(size_t(fields.size()), 0.0);
        for (qsizetype l = 0; l < names.size(); ++l) {
            QCOMPARE(cell(0, int(l) + 2), names[l]);
            for (qsizetype k = 0; k < fields.size(); ++k) {
                const double expected = sums[size_t(l)][size_t(k)];
                totals[size_t(k)] += expected;
                QVERIFY2(qAbs(cell(int(k) + 1, int(l) + 2).toDouble() - expected) < 1e-6,
                         qPrintable(names[l] + QLatin1Char(' ') + categories[k]));
            }
        }
        const int totalRow = int(names.size()) + 2;
        QCOMPARE(cell(0, totalRow), QStringLiteral("Total"));
        for (qsizetype k = 0; k < fields.size(); ++k)
            QVERIFY(qAbs(cell(int(k) + 1, totalRow).toDouble() - totals[size_t(k)]) < 1e-6);

        // The chart over exactly those cells: a series per line, named by its cell; the total
        // row is no series, but where there is no line (no rows) it is the one series, of zeros.
        QCOMPARE(c.series.size(), size_t(std::max<qsizetype>(names.size(), 1)));
        for (size_t i = 0; i < c.series.size(); ++i) {
            const int row = int(i) + 2;
            QCOMPARE(QString(c.series[i].name).remove(QLatin1Char('\'')), U("Quilos por Faixa!$A$%1").arg(row));
            QCOMPARE(QString(c.series[i].categories).remove(QLatin1Char('\'')),
                     U("Quilos por Faixa!$B$1:$%1$1").arg(last));
            QCOMPARE(QString(c.series[i].values).remove(QLatin1Char('\'')),
                     U("Quilos por Faixa!$B$%2:$%1$%2").arg(last).arg(row));
        }
    }

    // The header's logo is the one of the session's company --empresa-atual names: of the demo's
    // companies, each with a logo of its own colours, the picture in the PDF's logo box is
    // nearest in colour to that company's.
    void logoOfTheCurrentCompany_data()
    {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QStringList>("modo");
        for (int empresa : {1, 2, 120})
            QTest::addRow("company %d", empresa) << empresa << QStringList();
        // The label list's header is the report's, logo included.
        for (int empresa : {1, 120})
            QTest::addRow("label list, company %d", empresa)
                << empresa << QStringList{QStringLiteral("--modo"), QStringLiteral("etiquetas")};
    }
    void logoOfTheCurrentCompany()
    {
        QFETCH(int, empresa);
        QFETCH(QStringList, modo);
        // The mean colour of the pixels that are drawn and not white.
        const auto ink = [](const QImage& image) {
            double r = 0, g = 0, b = 0;
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.alpha() < 200 || (c.red() > 235 && c.green() > 235 && c.blue() > 235))
                        continue; // the page's bare background, or white
                    r += c.red();
                    g += c.green();
                    b += c.blue();
                    ++n;
                }
            return n == 0 ? QColor() : QColor(int(r / n), int(g / n), int(b / n));
        };
        std::map<int, QColor> logos;
        {
            sqlite3* h = nullptr;
            QCOMPARE(sqlite3_open_v2(demo_.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            sqlite3_stmt* st = nullptr;
            QCOMPARE(sqlite3_prepare_v2(h, "SELECT CODIGO_EMPRESA, LOGOTIPO FROM EMPRESA", -1, &st, nullptr),
                     SQLITE_OK);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(st, 1)),
                                       sqlite3_column_bytes(st, 1));
                logos[sqlite3_column_int(st, 0)] = ink(QImage::fromData(bytes));
            }
            sqlite3_finalize(st);
            sqlite3_close(h);
        }
        QVERIFY(logos.count(empresa) && logos.size() >= 3);
        const QString out = dir_.filePath(QStringLiteral("logo-%1.pdf").arg(empresa));
        const Run r =
            est04(QStringList{QStringLiteral("pdf"), QStringLiteral("--db"), copyOfDemo(QStringLiteral("logo.db")),
                              QStringLiteral("--empresa-atual"), QString::number(empresa), QStringLiteral("--out"), out}
                  + modo);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QPdfDocument document;
        QCOMPARE(document.load(out), QPdfDocument::Error::None);
        const QSizeF points = document.pagePointSize(0);
        const QImage page = document.render(0, (points * 4).toSize());
        const double perMm = page.width() / (points.width() / 72 * 25.4);
        // The logo's box: 48 x 10 mm at the top left corner inside the margins.
        const QColor printed = ink(page.copy(QRectF(6.35 * perMm, 6.35 * perMm, 48 * perMm, 10 * perMm).toRect()));
        QVERIFY(printed.isValid());
        const auto distance = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };
        int nearest = 0;
        for (const auto& [code, colour] : logos)
            if (nearest == 0 || distance(colour, printed) < distance(logos[nearest], printed))
                nearest = code;
        QVERIFY2(nearest == empresa, qPrintable(QStringLiteral("printed %1, nearest %2 %3, wanted %4")
                                                    .arg(printed.name())
                                                    .arg(nearest)
                                                    .arg(logos[nearest].name(), logos[empresa].name())));
    }

    // The printed list a picker works from, as est04 pdf writes it: within a product its labels to
    // ship come first and its expired ones after them, whatever their expiry dates (the CSV keeps
    // the list's order by expiry).
    void pdfLabelListShipsBeforeTheExpired()
    {
        const QString out = dir_.filePath(QStringLiteral("separacao.pdf"));
        const Run r = est04({QStringLiteral("pdf"), QStringLiteral("--db"), copyOfDemo(QStringLiteral("separacao.db")),
                             QStringLiteral("--modo"), QStringLiteral("etiquetas"), QStringLiteral("--dias-vencer"),
                             QStringLiteral("9999"), QStringLiteral("--out"), out});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const int pages = int(pdfPageTexts(out).size());
        QVERIFY(pages > 1);
        const QRegularExpression label(QStringLiteral("^\\d+ \\d\\d/\\d\\d/\\d{4} "));
        int expired = 0;
        int toShip = 0;
        bool expiredBegun = false; // the product's expired labels have begun
        for (int p = 0; p < pages; ++p) {
            // The page's lines, top to bottom, each read left to right.
            std::vector<PdfWord> words = pdfWords(out, p);
            std::sort(words.begin(), words.end(),
                      [](const PdfWord& a, const PdfWord& b) { return a.box.center().y() < b.box.center().y(); });
            std::vector<std::vector<PdfWord>> lines;
            for (const PdfWord& w : words)
                if (lines.empty() || w.box.center().y() - lines.back().front().box.center().y() > 1.2)
                    lines.push_back({w});
                else
                    lines.back().push_back(w);
            for (std::vector<PdfWord>& line : lines) {
                std::sort(line.begin(), line.end(),
                          [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
                QStringList texts;
                for (const PdfWord& w : line)
                    texts << w.text;
                const QString text = texts.join(QLatin1Char(' '));
                if ((text.contains(U("Linha Produto:")) && !text.contains(U("(continuação)")))
                    || text.startsWith(U("Total do produto")))
                    expiredBegun = false;
                else if (text.contains(label) && text.endsWith(U(" VENCIDA"))) {
                    expiredBegun = true;
                    ++expired;
                } else if (text.contains(label)) {
                    QVERIFY2(!expiredBegun, qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(text)));
                    ++toShip;
                }
            }
        }
        QVERIFY(expired > 0 && toShip > 0);
    }

    // A product text that is no whole number would run the report for every product: each
    // command that reads --produto refuses it as a wrong command line, before touching anything.
    void productTextThatIsNoCode_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("produto");
        const QStringList texts{QStringLiteral("1 OR 1=1"),
                                QStringLiteral("@produto OR 1=1"),
                                QStringLiteral("@produto'); DROP TABLE ETIQUETA; --"),
                                QStringLiteral("abc"),
                                QStringLiteral("1e3"),
                                QStringLiteral("12a"),
                                QStringLiteral("1.5"),
                                QStringLiteral("1,5"),
                                QStringLiteral("0x1F"),
                                QStringLiteral("- 5"),
                                QStringLiteral("99999999999")};
        for (const QString& command : {QStringLiteral("rows"), QStringLiteral("pdf"), QStringLiteral("xlsx")})
            for (const QString& text : texts)
                QTest::newRow(qPrintable(command + QStringLiteral(": ") + text)) << command << text;
    }
    void productTextThatIsNoCode()
    {
        QFETCH(QString, command);
        QFETCH(QString, produto);
        produto = resolve(produto);
        const QString db = copyOfDemo(QStringLiteral("produto-ruim.db"));
        const QString out = dir_.filePath(QStringLiteral("produto-ruim.") + command);
        QFile::remove(out);
        QStringList args{command, QStringLiteral("--db"), db, QStringLiteral("--produto"), produto};
        if (command != QLatin1String("rows"))
            args << QStringLiteral("--out") << out;
        const QByteArray before = sha256Of(db);

        const Run r = est04(args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(
                     QStringLiteral("%1: --produto takes a product code or 0, not \"%2\"\n").arg(command, produto)),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("usage: est04 ") + command), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFile::exists(out));
        QCOMPARE(sha256Of(db), before);
    }

    // A product code, however it is spelled, selects that product's rows in every command; "0",
    // an empty text and a zero spelled otherwise select every product.
    void productCodeSelectsItsRows_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<bool>("everyProduct");
        QTest::newRow("code") << QStringLiteral("@produto") << false;
        QTest::newRow("blanks before the code") << QStringLiteral("  @produto") << false;
        // Blanks after it as before it: both dropped, never the report of every product.
        QTest::newRow("blanks after the code") << QStringLiteral("@produto  ") << false;
        QTest::newRow("blanks on both sides") << QStringLiteral(" @produto ") << false;
        QTest::newRow("plus sign") << QStringLiteral("+@produto") << false;
        QTest::newRow("0") << QStringLiteral("0") << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("00") << QStringLiteral("00") << true;
        QTest::newRow("blanks") << QStringLiteral("   ") << true;
    }
    void productCodeSelectsItsRows()
    {
        QFETCH(QString, produto);
        QFETCH(bool, everyProduct);
        produto = resolve(produto);
        const QString db = copyOfDemo(QStringLiteral("produto.db"));
        const Run all = est04({QStringLiteral("rows"), QStringLiteral("--db"), db});
        QVERIFY2(all.code == 0, qPrintable(all.err));
        const QStringList option{QStringLiteral("--produto"), produto};

        const Run rows = est04(QStringList{QStringLiteral("rows"), QStringLiteral("--db"), db} + option);
        QVERIFY2(rows.code == 0, qPrintable(rows.err));
        const QString xlsx = dir_.filePath(QStringLiteral("produto.xlsx"));
        const Run workbook = est04(
            QStringList{QStringLiteral("xlsx"), QStringLiteral("--db"), db, QStringLiteral("--out"), xlsx} + option);
        QVERIFY2(workbook.code == 0, qPrintable(workbook.err));
        const QString pdf = dir_.filePath(QStringLiteral("produto.pdf"));
        const Run printed = est04(
            QStringList{QStringLiteral("pdf"), QStringLiteral("--db"), db, QStringLiteral("--out"), pdf} + option);
        QVERIFY2(printed.code == 0, qPrintable(printed.err));

        const QStringList codes = columnValues(readXlsx(xlsx), QStringLiteral("CODIGO_PRODUTO"));
        const qsizetype records = rows.out.count(QLatin1Char('\n')) - 1;
        QCOMPARE(codes.size(), records);
        const QString firstPage = withoutSpaces(pdfPageTexts(pdf).value(0));
        if (everyProduct) {
            QCOMPARE(records, all.out.count(QLatin1Char('\n')) - 1);
            QVERIFY(records > 10);
            QVERIFY2(firstPage.contains(U("Produto:<Todos>")), qPrintable(firstPage));
        } else {
            QVERIFY(!codes.isEmpty());
            QCOMPARE(codes, QStringList(codes.size(), product_.code));
            QVERIFY(records < all.out.count(QLatin1Char('\n')) - 1);
            QVERIFY2(firstPage.contains(withoutSpaces(product_.description)), qPrintable(firstPage));
        }
    }

    // The numbers of the filters as the window's fields and the database's columns hold them: a
    // code of a company (4 digits) or a warehouse (6 digits), a horizon of days (0 to 99999), none
    // negative; a list of types that names at least one. Each command refuses the same values
    // the same way, naming the option and what it takes, before touching anything; a line that
    // does not exist is named as it was typed.
    void numbersBeyondTheirFields_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const struct {
            const char* name;
            QStringList args;
            int code;
            const char* message;
        } cases[] = {
            {"negative company",
             {QStringLiteral("--empresa"), QStringLiteral("-1")},
             2,
             "--empresa needs a whole number from 0 to 9999, not \"-1\""},
            {"company wider than its column",
             {QStringLiteral("--empresa"), QStringLiteral("10000")},
             2,
             "--empresa needs a whole number from 0 to 9999, not \"10000\""},
            {"negative warehouse",
             {QStringLiteral("--almoxarifado"), QStringLiteral("-20")},
             2,
             "--almoxarifado needs a whole number from 0 to 999999, not \"-20\""},
            {"warehouse wider than its column",
             {QStringLiteral("--almoxarifado"), QStringLiteral("1000000")},
             2,
             "--almoxarifado needs a whole number from 0 to 999999, not \"1000000\""},
            {"negative horizon",
             {QStringLiteral("--dias-vencer"), QStringLiteral("-5")},
             2,
             "--dias-vencer needs a whole number from 0 to 99999, not \"-5\""},
            {"horizon past every date",
             {QStringLiteral("--dias-vencer"), QStringLiteral("999999999")},
             2,
             "--dias-vencer needs a whole number from 0 to 99999, not \"999999999\""},
            {"no type",
             {QStringLiteral("--tipos"), QString()},
             2,
             "--tipos takes a comma list of one or more of tendal, desossa, miudos, subproduto, not \"\""},
            {"blank types",
             {QStringLiteral("--tipos"), QStringLiteral(" ")},
             2,
             "--tipos takes a comma list of one or more of tendal, desossa, miudos, subproduto"},
            {"line of nine digits",
             {QStringLiteral("--linha"), QStringLiteral("-999999999")},
             1,
             "no product line has the code -999999999\n"},
        };
        for (const char* command : {"rows", "pdf", "xlsx"})
            for (const auto& c : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(command), QLatin1String(c.name))))
                    << QString::fromLatin1(command) << c.args << c.code << QString::fromLatin1(c.message);
        QTest::newRow("pdf: current company wider than its column")
            << QStringLiteral("pdf") << QStringList{QStringLiteral("--empresa-atual"), QStringLiteral("10000")} << 2
            << QStringLiteral("--empresa-atual needs a whole number from 0 to 9999, not \"10000\"");
    }
    void numbersBeyondTheirFields()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QString db = copyOfDemo(QStringLiteral("numeros.db"));
        const QString out = dir_.filePath(QStringLiteral("numeros.") + command);
        QFile::remove(out);
        QStringList line{command, QStringLiteral("--db"), db};
        if (command != QLatin1String("rows"))
            line << QStringLiteral("--out") << out;
        const QByteArray before = sha256Of(db);

        const Run r = est04(line + args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        if (code == 2)
            QVERIFY2(r.err.contains(QStringLiteral("%1: ").arg(command))
                         && r.err.contains(QStringLiteral("usage: est04 ") + command),
                     qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFile::exists(out));
        if (code == 2)
            QCOMPARE(sha256Of(db), before);
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString pdf = QStringLiteral("pdf");
        const QString xlsx = QStringLiteral("xlsx");
        const QString out = QStringLiteral("--out");
        for (const QString& c : {pdf, xlsx}) {
            const QString outFile = c == pdf ? QStringLiteral("@out.pdf") : QStringLiteral("@out.xlsx");
            QTest::newRow(qPrintable(c + QStringLiteral(": no --out")))
                << c << QStringList{} << 2 << QStringLiteral("--out");
            QTest::newRow(qPrintable(c + QStringLiteral(": unknown option")))
                << c << QStringList{out, outFile, QStringLiteral("--bogus")} << 2 << QStringLiteral("--bogus");
            QTest::newRow(qPrintable(c + QStringLiteral(": bad mode")))
                << c << QStringList{out, outFile, QStringLiteral("--modo"), QStringLiteral("semana")} << 2
                << QStringLiteral("--modo");
            QTest::newRow(qPrintable(c + QStringLiteral(": line that does not exist")))
                << c << QStringList{out, outFile, QStringLiteral("--linha"), QStringLiteral("987654")} << 1
                << QStringLiteral("987654");
            QTest::newRow(qPrintable(c + QStringLiteral(": folder that does not exist")))
                << c << QStringList{out, QStringLiteral("@nowhere/report.") + c} << 1
                << QStringLiteral("does not exist");
            QTest::newRow(qPrintable(c + QStringLiteral(": a folder as --out")))
                << c << QStringList{out, QStringLiteral("@dir")} << 1 << QStringLiteral("folder");
        }
        for (const QString& c : {pdf, xlsx})
            QTest::newRow(qPrintable(c + QStringLiteral(": --grafico with --modo etiquetas")))
                << c
                << QStringList{out, c == pdf ? QStringLiteral("@out.pdf") : QStringLiteral("@out.xlsx"),
                               QStringLiteral("--modo"), QStringLiteral("etiquetas"), QStringLiteral("--grafico")}
                << 2 << QStringLiteral("the label list (--modo etiquetas) has none");
        QTest::newRow("pdf --modo etiquetas: product that does not exist")
            << pdf
            << QStringList{out,
                           QStringLiteral("@existing"),
                           QStringLiteral("--modo"),
                           QStringLiteral("etiquetas"),
                           QStringLiteral("--produto"),
                           QStringLiteral("999999")}
            << 1 << QStringLiteral("no product has the code 999999");
        QTest::newRow("pdf: product that does not exist")
            << pdf
            << QStringList{out, QStringLiteral("@existing"), QStringLiteral("--produto"), QStringLiteral("999999")} << 1
            << QStringLiteral("999999");
        QTest::newRow("pdf: product not in the line") << pdf
                                                      << QStringList{out,
                                                                     QStringLiteral("@existing"),
                                                                     QStringLiteral("--produto"),
                                                                     QStringLiteral("@produto"),
                                                                     QStringLiteral("--linha"),
                                                                     QStringLiteral("@otherline")}
                                                      << 1 << QStringLiteral("@produto");
        QTest::newRow("pdf: product that is no number")
            << pdf << QStringList{out, QStringLiteral("@out.pdf"), QStringLiteral("--produto"), QStringLiteral("12a")}
            << 2 << QStringLiteral("12a");
        // A current company the database does not hold would print a report without its logo.
        for (const QStringList& modo :
             {QStringList(), QStringList{QStringLiteral("--modo"), QStringLiteral("etiquetas")}})
            for (const QString& empresa : {QStringLiteral("77"), QStringLiteral("0")})
                QTest::newRow(
                    qPrintable(QStringLiteral("pdf%1: current company %2 that does not exist")
                                   .arg(modo.isEmpty() ? QString() : QStringLiteral(" --modo etiquetas"), empresa)))
                    << pdf
                    << QStringList{out, QStringLiteral("@existing"), QStringLiteral("--empresa-atual"), empresa} + modo
                    << 1 << QStringLiteral("est04: no company has the code %1 (--empresa-atual)\n").arg(empresa);
        QTest::newRow("pdf: current company not a number")
            << pdf
            << QStringList{out, QStringLiteral("@out.pdf"), QStringLiteral("--empresa-atual"), QStringLiteral("x")} << 2
            << QStringLiteral("--empresa-atual");
    }
    void badInput()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QString db = copyOfDemo(QStringLiteral("ruim.db"));
        const QString existing = dir_.filePath(QStringLiteral("existente.pdf"));
        {
            QFile f(existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("the report of yesterday");
        }
        QDir(dir_.path()).mkpath(QStringLiteral("pasta"));
        // A line other than the product's.
        const QString otherLine = firstValue(
            db, QStringLiteral("SELECT MIN(CODIGO_LINHA) FROM LINHA WHERE CODIGO_LINHA <> '%1'").arg(product_.line));
        for (QString& a : args) {
            a = resolve(a);
            a.replace(QStringLiteral("@otherline"), otherLine);
            a.replace(QStringLiteral("@out"), dir_.filePath(QStringLiteral("saida")));
            a.replace(QStringLiteral("@existing"), existing);
            a.replace(QStringLiteral("@nowhere"), dir_.filePath(QStringLiteral("nao-existe")));
            a.replace(QStringLiteral("@dir"), dir_.filePath(QStringLiteral("pasta")));
        }
        message = resolve(message);
        const QByteArray before = sha256Of(db);
        const QStringList filesBefore = QDir(dir_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);

        const Run r = est04(QStringList{command, QStringLiteral("--db"), db} + args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QCOMPARE(sha256Of(db), before);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), filesBefore);
        QVERIFY(QDir(dir_.filePath(QStringLiteral("pasta"))).isEmpty());
        QFile f(existing);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("the report of yesterday"));
    }

    // The line that confirms a written file cannot reach standard output (closed, or a full
    // device): the file is complete and the run says so by its exit status, 0, with the line
    // on standard error and the reason; it never claims a failure that did not happen.
    void confirmationThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("redirection");
        QTest::addColumn<QString>("confirmation"); // its beginning; @out: the target
        QTest::addColumn<QString>("reason");
        const QString closed = QStringLiteral(">&-");
        const QString full = QStringLiteral(">/dev/full");
        const QString badDescriptor = QStringLiteral("Bad file descriptor");
        const QString noSpace = QStringLiteral("No space left on device");
        for (const auto& [redirection, reason] : {std::pair{closed, badDescriptor}, std::pair{full, noSpace}}) {
            const char* how = redirection == closed ? "standard output closed" : "standard output on /dev/full";
            QTest::addRow("pdf, %s", how) << QStringLiteral("pdf --db erp.db --modo etiquetas --out \"$OUT\"")
                                          << redirection << QStringLiteral("Wrote the label list to @out (") << reason;
            QTest::addRow("xlsx, %s", how) << QStringLiteral("xlsx --db erp.db --out \"$OUT\"") << redirection
                                           << QStringLiteral("Wrote the stock-age rows to @out") << reason;
            QTest::addRow("init-db, %s", how) << QStringLiteral("init-db \"$OUT\"") << redirection
                                              << QStringLiteral("Created the empty ERP database @out") << reason;
        }
    }
    void confirmationThatCannotBeWritten()
    {
        QFETCH(QString, command);
        QFETCH(QString, redirection);
        QFETCH(QString, confirmation);
        QFETCH(QString, reason);
        static int scratch = 0;
        const QString folder = dir_.filePath(QStringLiteral("confirmacao-%1").arg(++scratch));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(demo_, folder + QStringLiteral("/erp.db")));
        const Run r = shell(folder, QStringLiteral("OUT=target; \"$EST04\" %1 %2").arg(command, redirection));
        QVERIFY2(r.err.startsWith(QStringLiteral("est04: ")
                                  + QString(confirmation).replace(QLatin1String("@out"), QLatin1String("target"))),
                 qPrintable(r.err));
        QVERIFY2(r.err.endsWith(QStringLiteral(" (this line could not be written to standard output: %1; what it "
                                               "reports was done)\n")
                                    .arg(reason)),
                 qPrintable(r.err));
        QCOMPARE(r.err.count(u'\n'), 1);
        QCOMPARE(r.code, 0);
        QCOMPARE(shell(folder, QStringLiteral("test -s target && ! ls target.* 2>/dev/null")).code, 0);
    }

    // Every command that writes a file, on every kind of target. The shell variable OUT names the
    // target (in a scratch folder holding the database erp.db); the setup makes what is there, the
    // run may wrap the command (@run) in a umask, a file size limit or a signal. What the target
    // must then hold: "written" (a complete file of the command's kind, mode as the umask gives,
    // a link kept and its file replaced), "untouched" (the folder exactly as before: refused, or
    // failed without a trace), or "either" (killed: one or the other, never a temporary left).
    void fileRules_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("run");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("mode");
        const QString plain = QStringLiteral("umask 022; @run");
        const QString old = QStringLiteral("echo old > \"$OUT\"; chmod 640 \"$OUT\"");
        // Waits until a file named after the target appears beside it, then stops the run.
        const QString killed =
            QStringLiteral("umask 022; @run & pid=$!; i=0; while [ $i -lt 2000 ] && kill -0 $pid 2>/dev/null; do "
                           "set -- \"$OUT\".?*; [ -e \"$1\" ] && break; i=$((i+1)); sleep 0.005; done; "
                           "kill -TERM $pid 2>/dev/null; wait $pid; exit 0");
        const QString full = QStringLiteral("(trap '' XFSZ; ulimit -f 20; umask 022; @run)");
        for (const char* c : {"pdf", "xlsx", "init-db", "demo-db"}) {
            const QString command = QString::fromLatin1(c);
            const bool report = command == QLatin1String("pdf") || command == QLatin1String("xlsx");
            // A database is made only where nothing exists.
            const QString exists = QStringLiteral("already exists");
            auto row = [&](const char* name) {
                return &QTest::newRow(qPrintable(command + QStringLiteral(": ") + QLatin1String(name)));
            };
            *row("target missing") << command << QString() << plain << 0 << QString() << "written"
                                   << "644";
            *row("regular file") << command << old << plain << (report ? 0 : 1) << (report ? QString() : exists)
                                 << (report ? "written" : "untouched") << "644";
            *row("read-only file") << command << QStringLiteral("echo old > \"$OUT\"; chmod 444 \"$OUT\"") << plain << 1
                                   << (report ? QStringLiteral("read-only") : exists) << "untouched" << QString();
            *row("link to a file") << command << QStringLiteral("echo old > real; ln -s real \"$OUT\"") << plain
                                   << (report ? 0 : 1) << (report ? QString() : exists)
                                   << (report ? "written" : "untouched") << "644";
            *row("link to nothing") << command << QStringLiteral("ln -s nowhere \"$OUT\"") << plain << 1
                                    << (report ? QStringLiteral("leads to no file") : exists) << "untouched"
                                    << QString();
            if (report) {
                *row("the database") << command << QStringLiteral("OUT=erp.db") << plain << 1
                                     << QStringLiteral("database being read") << "untouched" << QString();
                *row("a link to the database") << command << QStringLiteral("ln -s erp.db \"$OUT\"") << plain << 1
                                               << QStringLiteral("database being read") << "untouched" << QString();
                *row("a second name of the database")
                    << command << QStringLiteral("ln erp.db \"$OUT\"") << plain << 1
                    << QStringLiteral("database being read") << "untouched" << QString();
            }
            // A twin of the null device, in the scratch folder: never the system's own.
            *row("device") << command << QStringLiteral("mknod \"$OUT\" c 1 3 || exit 99") << plain << 1
                           << (report ? QStringLiteral("device") : exists) << "untouched" << QString();
            *row("FIFO") << command << QStringLiteral("mkfifo \"$OUT\"") << plain << 1
                         << (report ? QStringLiteral("FIFO") : exists) << "untouched" << QString();
            *row("folder") << command << QStringLiteral("mkdir \"$OUT\"") << plain << 1
                           << (report ? QStringLiteral("folder") : exists) << "untouched" << QString();
            *row("folder that does not exist") << command << QStringLiteral("OUT=nowhere/target") << plain << 1
                                               << QStringLiteral("does not exist") << "untouched" << QString();
            *row("umask 077") << command << QString() << QStringLiteral("umask 077; @run") << 0 << QString()
                              << "written"
                              << "600";
            if (report)
                *row("umask 077, replacing")
                    << command << old << QStringLiteral("umask 077; @run") << 0 << QString() << "written"
                    << "600";
            // The file and the system's reason named, whichever write met the limit (the first
            // ones, where the spreadsheet library reports it itself, or later ones).
            *row("file size limit") << command << (report ? old : QString()) << full << 1
                                    << QStringLiteral("File too large") << "untouched" << QString();
            *row("file size limit at the first block")
                << command << (report ? old : QString())
                << QStringLiteral("(trap '' XFSZ; ulimit -f 1; umask 022; @run)") << 1
                << QStringLiteral("File too large") << "untouched" << QString();
            *row("killed") << command << (report ? old : QString()) << killed << 0 << QString() << "either"
                           << "644";
            *row("name not UTF-8") << command << QStringLiteral("OUT=$(printf 'r\\351')") << plain << 0 << QString()
                                   << "written"
                                   << "644";
        }
    }
    void fileRules()
    {
        QFETCH(QString, command);
        QFETCH(QString, setup);
        QFETCH(QString, run);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, outcome);
        QFETCH(QString, mode);
        // The database with its brackets seeded, so that a run writes nothing to it and a limit on
        // file sizes can only hit the file the command writes.
        if (seeded_.isEmpty()) {
            seeded_ = copyOfDemo(QStringLiteral("semeado.db"));
            QCOMPARE(est04({QStringLiteral("rows"), QStringLiteral("--db"), seeded_}).code, 0);
        }
        static int scratch = 0;
        const QString folder = dir_.filePath(QStringLiteral("regras-%1").arg(++scratch));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(seeded_, folder + QStringLiteral("/erp.db")));

        // OUT as the setup leaves it, for every shell line of the case.
        const QString out = QStringLiteral("OUT=target; ")
                            + (setup.startsWith(QLatin1String("OUT=")) ? setup + QStringLiteral("; ") : QString());
        const Run prepared = shell(folder, QStringLiteral("OUT=target; ") + setup);
        if (prepared.code == 99)
            QSKIP("no device node can be made here");
        QVERIFY2(prepared.code == 0, qPrintable(prepared.err));
        const QStringList before = folderState(folder);

        const QString tool = command == QLatin1String("init-db") ? QStringLiteral("\"$EST04\" init-db \"$OUT\"")
                             : command == QLatin1String("demo-db")
                                 ? QStringLiteral("\"$EST04\" demo-db \"$OUT\" --labels 30")
                                 : QStringLiteral("\"$EST04\" %1 --db erp.db --out \"$OUT\"").arg(command);
        const Run r = shell(folder, out + QString(run).replace(QStringLiteral("@run"), tool));
        QVERIFY2(r.code == code, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(r.err)));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        if (run.contains(QLatin1String("ulimit")))
            QVERIFY2(r.err.contains(QLatin1String("target")) && !r.err.contains(QLatin1String(".part-")),
                     qPrintable(r.err));
        // Our message alone: no library's own lines before it.
        QVERIFY2(!r.err.contains(QLatin1String("[ERROR]")) && !r.err.contains(QLatin1String("[WARNING]")),
                 qPrintable(r.err));

        // A complete file of the command's kind under exactly the target's name, with the mode given.
        const QString kind =
            command == QLatin1String("pdf")
                ? QStringLiteral("head -c 5 \"$OUT\" | grep -q '%PDF-' && tail -c 7 \"$OUT\" | grep -q '%%EOF'")
            : command == QLatin1String("xlsx") ? QStringLiteral("unzip -tq \"$OUT\" >/dev/null")
                                               : QStringLiteral("head -c 15 \"$OUT\" | grep -q 'SQLite format 3'");
        const QString written =
            out + QStringLiteral("test -f \"$OUT\" && %1 && test \"$(stat -L -c %a \"$OUT\")\" = %2").arg(kind, mode);
        const QStringList after = folderState(folder);
        if (outcome == QLatin1String("written")) {
            QVERIFY2(shell(folder, written).code == 0, qPrintable(after.join(u'\n')));
            // A link stays a link, and the file it leads to was replaced.
            if (setup.contains(QLatin1String("ln -s real")))
                QCOMPARE(shell(folder, QStringLiteral("test -L target && ! grep -qx old real")).code, 0);
            // One name more where there was none (counted by the shell, which sees every name).
            const bool wasMissing = setup.isEmpty() || setup.startsWith(QLatin1String("OUT="));
            const Run names = shell(folder, QStringLiteral("ls -A | wc -l"));
            QCOMPARE(names.out.trimmed().toInt(), int(before.size()) + (wasMissing ? 1 : 0));
        } else if (outcome == QLatin1String("untouched")) {
            QCOMPARE(after, before);
        } else {
            QVERIFY2(after == before || shell(folder, written).code == 0, qPrintable(after.join(u'\n')));
        }
        // Never a temporary left beside the target.
        for (const QString& entry : after)
            QVERIFY2(!entry.startsWith(QLatin1String("target.")), qPrintable(entry));
        // A name the toolkit cannot spell is removed here, by its bytes.
        QCOMPARE(shell(folder, out + QStringLiteral("rm -rf \"$OUT\"")).code, 0);
    }

    // A signal the tool handles, delivered by strace right after the Nth call of one kind (a file
    // opened, a folder made, a file removed or renamed), for every such call of the writing: from
    // the opening of the target's temporary to the first call after its rename. The workbook
    // library makes short-lived files of its own, each opened and removed at once, and a signal
    // between the two must not leave one. Whatever the moment, the folder then holds the database
    // and the target as it was or complete, nothing else. The four signals take turns.
    void xlsxSignalAtEveryOpening_data()
    {
        QTest::addColumn<QString>("calls");
        QTest::newRow("opened") << "openat";
        QTest::newRow("folder made") << "mkdir";
        QTest::newRow("removed") << "unlink";
        QTest::newRow("renamed") << "rename";
    }
    void xlsxSignalAtEveryOpening()
    {
        QFETCH(QString, calls);
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            QFAIL("strace is missing (scripts/deps.sh installs it)");
        if (seeded_.isEmpty()) {
            seeded_ = copyOfDemo(QStringLiteral("semeado.db"));
            QCOMPARE(est04({QStringLiteral("rows"), QStringLiteral("--db"), seeded_}).code, 0);
        }
        static int scratch = 0;
        const QString folder = dir_.filePath(QStringLiteral("sinal-%1").arg(++scratch));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(seeded_, folder + QStringLiteral("/erp.db")));
        // Under strace the sanitizer build's leak check cannot run (it stops the threads through
        // ptrace, which strace already holds): the traced runs leave it out.
        const QString setup = QStringLiteral(
            "ulimit -c 0; umask 022; echo old > target; export ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"; ");
        const QString tool = QStringLiteral("\"$EST04\" xlsx --db erp.db --out target");

        // The writing's calls of the kind, numbered as strace counts them: in a run without a
        // signal, in the main thread (strace counts per thread, and without -f traces that one).
        // The openings and the rename bound the writing.
        const Run traced =
            shell(folder, setup + QStringLiteral("strace -o trace -e trace=openat,%1,rename %2").arg(calls, tool));
        if (traced.code != 0 && traced.err.contains(QLatin1String("PTRACE")))
            QSKIP("strace may not trace here (no ptrace)");
        QVERIFY2(traced.code == 0, qPrintable(traced.err));
        QFile traceFile(folder + QStringLiteral("/trace"));
        QVERIFY(traceFile.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = traceFile.readAll().split('\n');
        traceFile.remove();
        const QByteArray call = calls.toLatin1() + '(';
        std::vector<int> writing;
        enum { before, during, renamed, after } phase = before;
        for (int n = 0; const QByteArray& line : lines) {
            if (phase == before && line.contains("target.part-"))
                phase = during;
            if (line.startsWith(call)) {
                ++n;
                if (phase == during || phase == renamed)
                    writing.push_back(n);
                if (phase == renamed)
                    phase = after;
            }
            if (phase == during && line.startsWith("rename("))
                phase = renamed;
        }
        QVERIFY2(!writing.empty(), qPrintable(QString::fromUtf8(lines.join('\n'))));
        QCOMPARE(shell(folder, setup).code, 0);
        const QStringList was = folderState(folder);

        const char* const stops[] = {"TERM", "INT", "HUP", "QUIT"};
        for (size_t i = 0; i < writing.size(); ++i) {
            const int n = writing[i];
            const QString signal = QString::fromLatin1(stops[i % 4]);
            const Run r = shell(
                folder, setup
                            + QStringLiteral("strace -o /dev/null -e trace=%1 -e inject=%1:signal=SIG%2:when=%3 %4; "
                                             "exit $?")
                                  .arg(calls, signal)
                                  .arg(n)
                                  .arg(tool));
            const QString at =
                QStringLiteral("SIG%1 at %2 number %3: exit %4, %5").arg(signal, calls).arg(n).arg(r.code).arg(r.err);
            // Ended by the signal (the shell gives 128 and its number), not by its own end.
            QVERIFY2(r.code > 128, qPrintable(at));
            const QStringList now = folderState(folder);
            const bool whole = shell(folder, QStringLiteral("unzip -tq target >/dev/null")).code == 0;
            QVERIFY2(now == was || (now.size() == was.size() && whole), qPrintable(at + u'\n' + now.join(u'\n')));
        }
    }
};

QTEST_MAIN(TestReportCommands)
#include "tst_report_commands.moc"
