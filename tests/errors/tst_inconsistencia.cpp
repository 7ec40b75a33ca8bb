// The accounting inconsistency window on the embedded database: the grid with its columns and
// the row count grouped by thousands, the company and period lines, and the printed report read
// back from its PDF (the whole description over several lines, the page footer).
#include <QHeaderView>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/database.h"
#include "platform/format_settings.h"
#include "platform/ui/data_grid.h"
#include "support/test_database.h"

namespace {

// A description of 600 characters made of numbered words, so that every part can be found.
QString longDescription()
{
    // Each word takes 14 characters ("lançamento", three digits and a space), so the loop stops
    // after 43 words, at 602. Cutting to 599 and adding the full stop gives exactly 600: 42 whole
    // words (588 characters), then the clipped "lançamento0.".
    QString text;
    for (int i = 1; text.size() < 600; ++i)
        text += QStringLiteral("lançamento%1 ").arg(i, 3, 10, QLatin1Char('0'));
    return text.left(599) + QLatin1Char('.');
}

// Turns each run of whitespace, line breaks included, into one space, so that a phrase wrapped in
// the PDF still matches its unwrapped form.
QString collapsed(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

} // namespace

class TestInconsistencia : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db_;
    // Works on the handle taken from db_, so it has to go first, both in cleanup() and by the
    // reverse order of member destruction.
    std::unique_ptr<db::Database> base_;
    platform::FormatSettings savedSettings_;

    // Adds count + 1 rows: CH1 up to CHcount from the recursive query, then CH0 with the long
    // text. The first batch has date values from 46000 to 46029, so CH0 at 45999 comes first by
    // date. The recursion starts at 1 without a test, so a count of 0 would still add CH1.
    void rows(int count)
    {
        db_->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO INCONSISTENCIA_CONTABILIZACAO SELECT 1, 46000 + i % 30, 'CH' || i, "
                                 "'NF ENTRADA', 'DOC-' || i, 'Conta contábil não informada' FROM n")
                      .arg(count));
        db_->exec(QStringLiteral("INSERT INTO INCONSISTENCIA_CONTABILIZACAO VALUES (1, 45999, 'CH0', 'NF SAIDA', "
                                 "'DOC-0', '%1')")
                      .arg(longDescription()));
    }
    QString today() const { return platform::FormatSettings::instance().formatDate(QDate::currentDate()); }

private slots:
    void initTestCase() { savedSettings_ = platform::FormatSettings::instance(); }
    void init()
    {
        // The previous case may have changed the thousands separator, so everything is restored
        // before the date format behind today() is fixed.
        platform::FormatSettings::instance() = savedSettings_;
        platform::FormatSettings::instance().shortDateFormat = QStringLiteral("dd/mm/yyyy");
        db_ = std::make_unique<TestDatabase>();
        base_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        base_->adopt(QStringLiteral("Default"), QStringLiteral("SQLITE"), db_->handle());
        // Company 7 exists in every case but is not selected; a test that needs it as the current
        // company calls PKG_KORVO_SET_EMPRESA.
        db_->exec(QString::fromUtf8(
            "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (7, 'Frigorífico Boa Carne')"));
    }
    void cleanup()
    {
        base_.reset();
        db_.reset();
        platform::FormatSettings::instance() = savedSettings_;
    }

    void gridListsTheRowsWithTheirCount_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("footer");
        QTest::newRow("dot") << QChar(QLatin1Char('.')) << QStringLiteral("Total:1.234");
        QTest::newRow("comma") << QChar(QLatin1Char(',')) << QStringLiteral("Total:1,234");
    }
    void gridListsTheRowsWithTheirCount()
    {
        QFETCH(QChar, separator);
        QFETCH(QString, footer);
        platform::FormatSettings::instance().thousandSeparator = separator;
        // 1233 numbered rows and the long one make 1234, a count with a thousands group to
        // separate. Separator and rows are set before the window is built, since its footer is
        // read as soon as it is shown.
        rows(1233);
        TF_ProcessarContabilizacaoInconsistencia w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString::fromUtf8("Inconsistências Contábeis"));
        QCOMPARE(w.cxGrid1DBTableView1Footer->text(), footer);

        const ui::DataGrid& grid = *w.cxGrid1DBTableView1;
        const QStringList titles = {QStringLiteral("Empresa"),   QStringLiteral("Data"),
                                    QStringLiteral("Chave"),     QString::fromUtf8("Espécie"),
                                    QStringLiteral("Documento"), QString::fromUtf8("Descrição")};
        // Five widths for six titles: the last column has no expected width, hence the bound check
        // in the loop.
        const QList<int> widths = {76, 74, 69, 126, 146};
        QCOMPARE(grid.model()->columnCount(), int(titles.size()));
        for (int c = 0; c < titles.size(); ++c) {
            QCOMPARE(grid.model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
            if (c < widths.size())
                QCOMPARE(grid.columnWidth(c), widths[c]);
        }
        QCOMPARE(grid.horizontalHeader()->defaultAlignment(), Qt::Alignment(Qt::AlignCenter));
        // The footer's count sits under the "Empresa" column.
        const QPoint footerAt = w.cxGrid1DBTableView1Footer->mapTo(&w, QPoint(0, 0));
        // Both points are mapped to the window's coordinates, since positions inside two different
        // widgets cannot be compared directly.
        const QPoint columnAt = grid.viewport()->mapTo(&w, QPoint(grid.columnViewportPosition(0), 0));
        QVERIFY(qAbs(footerAt.x() - columnAt.x()) <= 2);
        // Ordered by date: the long description comes first, cut to 250 characters in the grid.
        QCOMPARE(grid.model()->index(0, 5).data().toString(), longDescription().left(250));
        QCOMPARE(grid.model()->rowCount(), 1234);
    }

    void companyAndPeriodLines_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("line");
        // Only the unaccented letters are expected in upper case; the í stays as it was inserted.
        QTest::newRow("current company") << 7 << QString::fromUtf8("FRIGORíFICO BOA CARNE");
        QTest::newRow("no current company") << 0 << QStringLiteral("<Todas>");
    }
    void companyAndPeriodLines()
    {
        QFETCH(int, company);
        QFETCH(QString, line);
        // With 0 no company is selected. Company 7 is still in the table, so the line has to
        // follow the selection and not the mere presence of a row.
        if (company)
            db_->exec(QStringLiteral("SELECT PKG_KORVO_SET_EMPRESA(%1)").arg(company));
        TF_ProcessarContabilizacaoInconsistencia w;
        QCOMPARE(w.sEmpresaContabil, line);
        QCOMPARE(w.sPeriodoContabil, today() + QStringLiteral(" a ") + today());
    }

    void printedReport_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("printed") << true;
        QTest::newRow("print dialog cancelled") << false;
    }
    void printedReport()
    {
        QFETCH(bool, accepted);
        rows(3);
        db_->exec(QStringLiteral("SELECT PKG_KORVO_SET_EMPRESA(7)"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("inconsistencias.pdf"));
        TF_ProcessarContabilizacaoInconsistencia w;
        int dialogs = 0;
        // Answers the print dialog in place of a user. The PDF name is set whether or not the
        // answer is to print, so a missing file after cancelling shows that nothing was written.
        w.setPrintDialogHandler([&](QPrintDialog& dialog) {
            ++dialogs;
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(pdf);
            return accepted;
        });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.B_Imprime, Qt::LeftButton);
        QCOMPARE(dialogs, 1);
        QVERIFY(w.isVisible());
        QCOMPARE(QFile::exists(pdf), accepted);
        if (!accepted)
            return;

        QPdfDocument document;
        QCOMPARE(document.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 1);
        const QSizeF page = document.pagePointSize(0);
        // Points become millimetres at 72 points and 25.4 mm to the inch: a width of 595 points
        // gives 209.9, within 1 of 210.
        QVERIFY(qAbs(page.width() / 72 * 25.4 - 210) < 1 && qAbs(page.height() / 72 * 25.4 - 297) < 1); // A4 portrait
        const QString text = document.getAllText(0).text();
        const QString flat = collapsed(text);
        // The description is compared in collapsed form, so its line breaks on the page do not
        // matter here; they are counted further down.
        for (const QString& expected :
             {QString::fromUtf8("Relação Inconsistências Contabilização"),
              QStringLiteral("Empresa: FRIGORíFICO BOA CARNE"),
              QString::fromUtf8("Período: ") + today() + QStringLiteral(" a ") + today(),
              QStringLiteral("Empresa Data Chave"), QStringLiteral("CH2"), QStringLiteral("DOC-3"),
              QStringLiteral("Korvo - Sistemas Corporativos - RB"), QString::fromUtf8("Emissão: ") + today(),
              QStringLiteral("Pag.: 1"), collapsed(longDescription())})
            QVERIFY2(flat.contains(expected), qPrintable(expected + QStringLiteral("\n--- in ---\n") + text));
        // The whole description, wrapped over several lines.
        const int first = text.indexOf(QStringLiteral("lançamento001"));
        // Start of the last "lançamento" on the page, the clipped word that ends the description.
        // Four or more line breaks between it and the first word mean that the text covers at
        // least five lines.
        const int last = text.indexOf(QStringLiteral("lançamento"), text.lastIndexOf(QStringLiteral("lançamento")));
        QVERIFY(first >= 0 && last > first);
        QVERIFY(text.mid(first, last - first).count(QLatin1Char('\n')) >= 4);
    }
};

QTEST_MAIN(TestInconsistencia)
#include "tst_inconsistencia.moc"
