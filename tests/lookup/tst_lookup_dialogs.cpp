// The four lookup dialogs on the embedded database, driven with real keys and mouse clicks while
// their modal loops run: the statements of the report window's lookups, what each dialog returns,
// the active filter and the marks of the multi-choice dialog, and search words full of SQL.
#include <functional>
#include <memory>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "lookup/columns.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_application.h"
#include "support/test_database.h"
#include "tests/support/modal_watch.h"

using namespace lookup;

namespace {

// Decodes a literal as UTF-8, so that accented titles such as "Código" compare equal to the text
// the dialogs and the database hold.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// The report window's company lookup: the companies the login may use and "<Todas>".
const QString kCompanies = u("SELECT codigo_empresa \"Código\", razao_social \"Razão Social\"\n"
                             "  FROM KORVO_FIS.EMPRESA\n"
                             " WHERE KORVO.PERMISSAO_EMPRESA(codigo_empresa) = 1\n"
                             "UNION\n"
                             "SELECT 0, '<Todas>' FROM DUAL\n"
                             " ORDER BY \"Código\"");

// The report window's warehouse lookup, all companies: code, name and the active flag.
const QString kWarehouses = u("SELECT codigo_almoxarifado \"Código\", nome \"Descrição\", ativo\n"
                              "  FROM KORVO_MAT.ALMOXARIFADO\n"
                              " WHERE codigo_empresa = DECODE('0', 0, codigo_empresa, '0')\n"
                              " ORDER BY \"Código\"");

// The same warehouses for a multiple selection, without an active flag.
const QString kWarehousesToMark = u("SELECT 0 SEL, codigo_almoxarifado \"Código\", nome \"Descrição\"\n"
                                    "  FROM KORVO_MAT.ALMOXARIFADO ORDER BY \"Código\"");

// Marker lines the dialogs put into their statements. To the database they are plain SQL comments,
// so text after one of them still belongs to the clause before it.
const QString WM = QStringLiteral("/* Clausula WHERE */");
const QString OM = QStringLiteral("/* Clausula ORDER BY */");

// Keys go to whichever widget has the focus at that moment, so the same helper reaches the word
// box before a search and the grid after it.
QWidget* focused()
{
    return QApplication::focusWidget();
}

// The focus is looked up again on each call. Two key(Qt::Key_Return) in a row can therefore mean
// "search" in the word box and then "accept" on the grid.
void key(int k)
{
    QTest::keyClick(focused(), Qt::Key(k));
}

void type(const QString& text)
{
    QTest::keyClicks(focused(), text);
}

// Runs the steps once the dialog's modal loop has shown it and it is active, and closes the
// dialog should the steps leave it open (a failed check inside them must not hang the test).
// The watch belongs to the dialog until it has run; cleanup() drops one that never did.
void whenShown(QDialog* dialog, std::function<void()> steps)
{
    // Must be called before Open(), which blocks until the dialog closes. The steps run inside
    // that call, so they may capture the test's locals by reference. The predicate ties the watch
    // to this dialog, so another modal window does not start the steps.
    auto* watch = new testsupport::ModalWatch([steps = std::move(steps)](QWidget*) { steps(); },
                                              [dialog](QWidget* w) { return w == dialog; });
    watch->setParent(dialog);
}

// Drops the watches of whenShown() that met no dialog.
void dropWatches(QObject* dialog)
{
    // The watches are found by object name among the direct children. A null pointer, from a
    // dialog that was not created, is skipped.
    if (dialog)
        qDeleteAll(dialog->findChildren<QObject*>(QString::fromLatin1(testsupport::ModalWatch::kName),
                                                  Qt::FindDirectChildrenOnly));
}

// A code as a number; -1 for Null.
qint64 code(const db::Value& v)
{
    // The lookups answer Null for a cancelled choice and 0 for "<Todas>", so Null needs a value of
    // its own to stay distinct from a real code.
    return v.isNull() ? -1 : v.toInteger();
}

// The point is in viewport coordinates, so clicks that use it have to be sent to grid->viewport()
// and not to the grid itself. Rows and columns count from 0.
QPoint cellCenter(ui::DataGrid* grid, int row, int column)
{
    return grid->visualRect(grid->model()->index(row, column)).center();
}

// A double click as the user makes it: press, release, double click, release.
void doubleClick(QWidget* widget, QPoint at)
{
    // The single click has to come first, because it has an effect of its own: on the check box
    // column it ticks the row before the double click accepts.
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

void clickTitle(ui::DataGrid* grid, int column)
{
    // The header receives mouse events on its own viewport. The middle of the section is used so
    // that the click stays clear of the edges, where a press would start resizing a column.
    QHeaderView* header = grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Reads one field of every row, in row order, and leaves the current row where it was. Tests can
// therefore look at the list in the middle of their steps without changing what the next Down or
// Enter acts on.
QList<qint64> column(db::Query& q, const QString& field)
{
    QList<qint64> values;
    const int current = q.recNo();
    for (int row = 0; row < q.recordCount(); ++row)
        values << q.valueAt(row, q.fieldByName(field).index()).toInteger();
    q.moveTo(current);
    return values;
}

// Whether the grid draws strong red anywhere in the row.
bool rowHasRed(ui::DataGrid* grid, int row)
{
    // Takes a picture of the grid as painted, so the check covers the colour the user sees and not
    // a property of the model. The area searched spans columns 1 and 2, the code and the
    // description.
    const QImage image = grid->viewport()->grab().toImage();
    const QRect rect =
        grid->visualRect(grid->model()->index(row, 1)).united(grid->visualRect(grid->model()->index(row, 2)));
    // QRect counts its bottom and right pixels as inside, hence the <= in both loops.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Red must dominate: (200, 0, 0) passes, while white fails because its green and blue
            // are 255, and black fails because its red is 0.
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                return true;
        }
    return false;
}

} // namespace

// Each test registers its steps with whenShown() and then calls Open(), which blocks while the
// steps press keys and click; results are checked during the loop or after it. Steps that leave
// the dialog open have it closed by the watch, so Open() then reports a cancel. The database is
// new for each test, but the four dialogs live for the whole run. Words and radio buttons can
// therefore carry over, which is why tests clear or restore them.
class TestLookupDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<ui::ModuleApplication> app_;
    // Owns the connection that database_ adopts, so it has to outlive database_. The order of
    // declaration and the resets in cleanup() both respect that.
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<db::Database> database_;
    // The dialogs are created once in initTestCase() and shared by the tests, along with the state
    // left in their controls.
    std::unique_ptr<TF_PesquisaGlobal> global_;
    std::unique_ptr<TF_PesquisaGlobal2> global2_;
    std::unique_ptr<TF_PesquisaGlobal5> global5_;
    std::unique_ptr<TF_PesquisaGlobal5Report> report_;
    // Exceptions that reach the application's handler during a modal loop end up here. They cannot
    // fail a test at the point where they occur, so cleanup() checks the list.
    QStringList errors_;

    // Texts in the order they were shown since init() cleared the record, which lets a test
    // compare the exact sequence.
    QStringList messages() const
    {
        QStringList texts;
        for (const ui::MessageRecord& r : ui::MessageBox::recorded())
            texts << r.text;
        return texts;
    }

    // Result column 1 is the code and search column 2 the name, both counted from 1. The last 1 is
    // the search operator, which this dialog shows as "Iniciado".
    db::Value openCompanies(pgStyle style = pgWordSearch)
    {
        return global5_->Open(kCompanies, 1, 2, 1, style, QString());
    }

    // The caller's part of the word-search dialog: its statement with the parameter WordSearch.
    void prepareGlobal(bool wordSearch)
    {
        // Unlike kCompanies, this statement does not ask for the login's permission, so company 9
        // appears in its results. The name is compared in upper case, and the dialog supplies the
        // parameter in upper case to match.
        global_->Query->setSql({u("SELECT codigo_empresa \"Código\", razao_social \"Razão Social\" FROM EMPRESA"),
                                u("WHERE Upper(razao_social) LIKE :WordSearch"), u("ORDER BY 1")});
        global_->ResultField = 1;
        global_->WordSearch = wordSearch;
    }

private slots:
    void initTestCase()
    {
        app_ = std::make_unique<ui::ModuleApplication>();
        // Without this handler an exception thrown in an event handler would not be tied to the
        // test that caused it.
        app_->setExceptionHandler([this](const std::exception& e) { errors_ << platform::errorMessage(e); });
        global_ = std::make_unique<TF_PesquisaGlobal>();
        global2_ = std::make_unique<TF_PesquisaGlobal2>();
        global5_ = std::make_unique<TF_PesquisaGlobal5>();
        report_ = std::make_unique<TF_PesquisaGlobal5Report>();
    }

    void cleanupTestCase()
    {
        // The dialogs are destroyed before the application object, in reverse of the order in
        // which initTestCase() created them.
        global_.reset();
        global2_.reset();
        global5_.reset();
        report_.reset();
        app_.reset();
    }

    void init()
    {
        db_ = std::make_unique<TestDatabase>();
        // Companies 1 to 5 are granted to KORVO and 9 is not, so kCompanies lists 0 to 5 while the
        // table itself holds six rows. Each warehouse row is code, name, company and active flag:
        // 3 and 5 are inactive, and 1, 2, 4 and 6 are active.
        db_->exec(u("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES"
                    " (1, 'ABC Carnes Ltda'), (2, 'Frigorífico Boi Bom'), (3, 'Abatedouro Central'),"
                    " (4, 'Aba Alimentos'), (5, 'D''Avila Frios'), (9, 'ABC Sem Permissão');"
                    "INSERT INTO USUARIO_EMPRESA VALUES ('KORVO', 1), ('KORVO', 2), ('KORVO', 3), ('KORVO', 4),"
                    " ('KORVO', 5);"
                    "INSERT INTO ALMOXARIFADO VALUES (1, 'Central', 1, 1), (2, 'Câmara Fria', 1, 1),"
                    " (3, 'Depósito Antigo', 1, 0), (4, 'Expedição', 2, 1), (5, 'Desativado Norte', 2, 0),"
                    " (6, 'Túnel', 2, 1);"));
        database_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        // The adopted handle is the one the rows above were inserted through, so the dialogs work
        // on that same data.
        database_->adopt(QStringLiteral("Default"), QStringLiteral("SQLITE"), db_->handle());
        errors_.clear();
        ui::MessageBox::clearRecorded();
        // Answers each message box with Ok, so that none waits for a user. The record read by
        // messages() still gets an entry.
        ui::MessageBox::setAnswerer([](const ui::MessageRecord&) { return ui::MessageButton::Ok; });
    }

    void cleanup()
    {
        // A watch left behind would run its steps on the next test's dialog, with references to
        // locals that no longer exist. They are dropped before the check below, since a failing
        // QVERIFY2 returns at once.
        for (QObject* dialog :
             std::initializer_list<QObject*>{global_.get(), global2_.get(), global5_.get(), report_.get()})
            dropWatches(dialog);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
        ui::MessageBox::clearAnswerer();
        // Released before db_, whose connection it uses.
        database_.reset();
        db_.reset();
    }

    // Single-choice lookup ------------------------------------------------------------------

    void companyWordMatchingOneRowReturnsItsCode()
    {
        // Two companies start with "ABC", but 9 is not permitted, so the word matches one row. In
        // that case Enter in the word box accepts at once and no second key is needed.
        QStringList lines;
        whenShown(global5_.get(), [&] {
            QCOMPARE(focused(), global5_->search.Word_Search);
            QCOMPARE(global5_->search.ComboBox1->currentText(), u("Razão Social"));
            QCOMPARE(global5_->search.ComboBox2->currentText(), u("Iniciado"));
            type(QStringLiteral("abc"));
            key(Qt::Key_Return);
            lines = global5_->Query->sql();
        });
        QCOMPARE(code(openCompanies()), 1);
        // The caller's statement is wrapped unchanged as a sub-query and the condition is set
        // outside it, on the column title. The typed "abc" becomes 'ABC%': upper case, with the
        // wildcard at the end for "Iniciado".
        QCOMPARE(lines, QStringList({QStringLiteral("SELECT * FROM ("), kCompanies, QStringLiteral(")"), WM,
                                     u("WHERE Upper(\"Razão Social\") LIKE 'ABC%' "), OM}));
        QVERIFY(!global5_->Query->active());
    }

    void companyWordMatchingSeveralRowsKeepsTheDialogOpen()
    {
        // Starts as something other than Null, so the final check proves that Open() returned
        // Null.
        db::Value result = db::Value(std::int64_t(-1));
        whenShown(global5_.get(), [&] {
            global5_->search.Word_Search->selectAll(); // the previous word stays in the box
            type(QStringLiteral("ab"));
            key(Qt::Key_Return);
            QVERIFY(global5_->isVisible());
            QCOMPARE(focused(), global5_->DBGrid1);
            // Companies 1, 3 and 4 start with "AB" and keep the code order of the inner statement.
            // With more than one match the dialog stays open and the focus moves to the first row
            // of the grid.
            QCOMPARE(column(*global5_->Query, u("Código")), QList<qint64>({1, 3, 4}));
            QCOMPARE(global5_->Query->recNo(), 0);
            key(Qt::Key_Escape);
            QVERIFY(!global5_->isVisible());
        });
        result = openCompanies();
        QVERIFY(result.isNull());
    }

    void companyEnterOnTheGridReturnsTheCurrentRow()
    {
        // The word lists 1, 3 and 4. Down moves from the first row to the second, and Enter on the
        // grid returns its code, 3.
        whenShown(global5_.get(), [&] {
            global5_->search.Word_Search->clear();
            type(QStringLiteral("ab"));
            key(Qt::Key_Return);
            key(Qt::Key_Down);
            key(Qt::Key_Return);
        });
        QCOMPARE(code(openCompanies()), 3);
    }

    void companyDoubleClickReturnsTheRow()
    {
        whenShown(global5_.get(), [&] {
            ui::DataGrid* grid = global5_->DBGrid1;
            // The dialog opens with the unfiltered list 0, 1, 2 and so on, whatever word an
            // earlier test left in the box. The third row, index 2, is therefore company 2.
            doubleClick(grid->viewport(), cellCenter(grid, 2, 1));
        });
        QCOMPARE(code(openCompanies()), 2);
    }

    void companyWithoutSearchControls()
    {
        QStringList before;
        QStringList after;
        // With pgSingle there is no word to search by: the panel is hidden, the grid has the focus
        // and F3 must leave the statement alone. Enter then returns the first row, "<Todas>" with
        // code 0.
        whenShown(global5_.get(), [&] {
            QVERIFY(global5_->Panel1->isHidden());
            QVERIFY(global5_->B_Localiza->isHidden());
            QCOMPARE(focused(), global5_->DBGrid1);
            before = global5_->Query->sql();
            key(Qt::Key_F3);
            after = global5_->Query->sql();
            key(Qt::Key_Return);
        });
        QCOMPARE(code(openCompanies(pgSingle)), 0);
        QCOMPARE(global5_->tag(), 0);
        QCOMPARE(after, before);
        // One line fewer than the six of a word search, because there is no WHERE line.
        QCOMPARE(before.size(), 5);
    }

    void titleClickOrdersAndKeepsTheFilter()
    {
        QList<qint64> byName;
        QStringList lines;
        whenShown(global5_.get(), [&] {
            global5_->search.ComboBox2->setCurrentIndex(2); // "Contendo"
            global5_->search.Word_Search->setText(QStringLiteral("a"));
            // F3 runs the search just as Enter does in the word box. Company 2 has no A in its
            // name and drops out, and the title click must not bring it back.
            key(Qt::Key_F3);
            clickTitle(global5_->DBGrid1, 1);
            byName = column(*global5_->Query, u("Código"));
            lines = global5_->Query->sql();
        });
        // The steps do not choose a row, so the watch closes the dialog and Open() returns Null.
        QVERIFY(openCompanies().isNull());
        // Names holding an A, by name in binary order: "<Todas>", "ABC ...", "Aba ...", "Abatedouro ...",
        // "D'Avila ...".
        QCOMPARE(byName, QList<qint64>({0, 1, 4, 3, 5}));
        // Skips the three lines that wrap the caller's statement. The filter is still under its
        // marker, and the ordering has been added under the other one.
        QCOMPARE(lines.mid(3),
                 QStringList({WM, u("WHERE Upper(\"Razão Social\") LIKE '%A%' "), OM, u("ORDER BY \"Razão Social\"")}));
    }

    void rowIdColumnIsNeitherShownNorOffered()
    {
        const QString sql = u("SELECT ROWID, codigo_empresa \"Código\", razao_social \"Razão Social\" FROM EMPRESA");
        QStringList offered;
        bool rowIdHidden = false;
        whenShown(global5_.get(), [&] {
            for (int i = 0; i < global5_->search.ComboBox1->count(); ++i)
                offered << global5_->search.ComboBox1->itemText(i);
            rowIdHidden = global5_->DBGrid1->isColumnHidden(0);
            QCOMPARE(global5_->search.ComboBox1->currentText(), u("Razão Social"));
        });
        // The column numbers count ROWID as well, although it is hidden: 2 is the code and 3 the
        // name. That is why "Razão Social" is the column selected on opening.
        QVERIFY(global5_->Open(sql, 2, 3, 1, pgWordSearch, QString()).isNull());
        QVERIFY(rowIdHidden);
        QCOMPARE(offered, QStringList({u("Código"), u("Razão Social")}));
    }

    void largeTableShowsFirstRowsAndFetchesOnScroll()
    {
        // The recursion stops once x reaches 100001, which gives a table far larger than a grid
        // should read in one go.
        db_->exec(u("CREATE TABLE GRANDE (ID INTEGER, NOME TEXT);"
                    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100001)"
                    " INSERT INTO GRANDE SELECT x, 'Item ' || x FROM n;"));
        int shown = 0;
        int afterScroll = 0;
        whenShown(global5_.get(), [&] {
            shown = global5_->Query->fetchedCount();
            QScrollBar* bar = global5_->DBGrid1->verticalScrollBar();
            bar->setValue(bar->maximum());
            // Lets work queued by the scroll run before the count is read again.
            QCoreApplication::processEvents();
            afterScroll = global5_->Query->fetchedCount();
        });
        QVERIFY(
            global5_->Open(QStringLiteral("SELECT ID, NOME FROM GRANDE"), 1, 2, 1, pgWordSearch, QString()).isNull());
        // Both bounds matter: some rows must be there on opening, but fewer than 1000 of the
        // 100001. Scrolling to the end must fetch more, yet still not the whole table.
        QVERIFY2(shown > 0 && shown < 1000, qPrintable(QString::number(shown)));
        QVERIFY2(afterScroll > shown && afterScroll < 100001, qPrintable(QString::number(afterScroll)));
    }

    // The company lookup after typing "ab" and Enter, saved as a picture of the screen when
    // EST04_SCREENSHOT names a file (run it under a real display server, e.g. xvfb-run).
    void companyLookupScreenshot()
    {
        const QString file = qEnvironmentVariable("EST04_SCREENSHOT");
        if (file.isEmpty())
            QSKIP("EST04_SCREENSHOT is not set");
        QPixmap picture;
        whenShown(global5_.get(), [&] {
            global5_->search.Word_Search->clear();
            type(QStringLiteral("ab"));
            key(Qt::Key_Return);
            key(Qt::Key_Down);
            // Gives the window time to be painted, because the picture is taken from the screen
            // and not rendered from the widget. Using frameGeometry() includes the window frame.
            QTest::qWait(200);
            picture =
                global5_->screen()->grabWindow(0, global5_->frameGeometry().x(), global5_->frameGeometry().y(),
                                               global5_->frameGeometry().width(), global5_->frameGeometry().height());
        });
        QVERIFY(openCompanies().isNull());
        QVERIFY(picture.save(file));
    }

    // Multi-choice lookup -------------------------------------------------------------------

    void warehouseLookupFiltersActiveRows()
    {
        QStringList firstSearch;
        whenShown(report_.get(), [&] {
            ui::DataGrid* grid = report_->cxGrid1DBTableView1;
            // Copied before any key is pressed, so it shows the search the dialog runs by itself
            // on opening: an empty word and active rows.
            firstSearch = report_->Query->sql();
            QCOMPARE(focused(), report_->search.Word_Search);
            QVERIFY(report_->pnlAtivo->isVisible());
            QVERIFY(report_->pnlMultiplasSelecao->isHidden());
            QCOMPARE(report_->search.ComboBox2->currentText(), u("Contendo"));
            // Just the code and the description are visible. The check box column and the active
            // flag are among the hidden ones.
            for (int c = 0; c < kReportGridColumns; ++c)
                QCOMPARE(grid->isColumnHidden(c), c != 1 && c != 2);
            QCOMPARE(column(*report_->Query, u("Código")), QList<qint64>({1, 2, 4, 6}));
            for (int row = 0; row < 4; ++row)
                QVERIFY(!rowHasRed(grid, row));

            // Adds the inactive rows to the active ones. Codes 3 and 5 then stand at indexes 2 and
            // 4, and those are the rows expected in red.
            QTest::mouseClick(report_->chkInativos, Qt::LeftButton);
            QCOMPARE(column(*report_->Query, u("Código")), QList<qint64>({1, 2, 3, 4, 5, 6}));
            // Puts the current row on index 0, away from the rows whose colour is checked next.
            report_->Query->moveTo(0);
            QVERIFY(!rowHasRed(grid, 1));
            QVERIFY(rowHasRed(grid, 2));
            QVERIFY(rowHasRed(grid, 4));

            // Unticks the active state, so the inactive rows 3 and 5 remain.
            QTest::mouseClick(report_->chkAtivos, Qt::LeftButton);
            QCOMPARE(column(*report_->Query, u("Código")), QList<qint64>({3, 5}));

            // Neither state: the message, and the grid stays as it was.
            QTest::mouseClick(report_->chkInativos, Qt::LeftButton);
            QCOMPARE(messages(), QStringList({u("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")}));
            QCOMPARE(ui::MessageBox::recorded().front().kind, ui::MessageKind::Information);
            QCOMPARE(column(*report_->Query, u("Código")), QList<qint64>({3, 5}));

            // With the active rows back in the list, one Down from the top reaches code 2.
            QTest::mouseClick(report_->chkAtivos, Qt::LeftButton);
            grid->setFocus();
            key(Qt::Key_Down);
            key(Qt::Key_Return);
        });
        report_->parametrosPesquisa.Sql = kWarehouses;
        const std::optional<QStringList> result = report_->Open();
        // The active condition comes after the ORDER BY marker and still extends the WHERE,
        // because the marker is an SQL comment. The empty word gives '%%', which matches any name
        // that is not Null.
        QCOMPARE(firstSearch,
                 QStringList({QStringLiteral("SELECT T.*  FROM ("), kWarehouses, QStringLiteral(") T "), WM,
                              u("WHERE Upper(\"Descrição\") LIKE '%%' "), OM, QStringLiteral(" AND ATIVO = 1 ")}));
        QVERIFY(result);
        // A single choice returns all fields of the row as text, including the active flag that
        // the grid hides.
        QCOMPARE(*result, QStringList({u("2"), u("Câmara Fria"), u("1")}));
    }

    void warehouseWordMatchingOneRowAccepts()
    {
        // "fria" occurs in one active warehouse, so Enter in the word box accepts it without going
        // through the grid.
        whenShown(report_.get(), [&] {
            type(u("fria"));
            key(Qt::Key_Return);
        });
        report_->parametrosPesquisa.Sql = kWarehouses;
        const std::optional<QStringList> result = report_->Open();
        QVERIFY(result);
        QCOMPARE(result->value(0), u("2"));
    }

    void multipleSelectionReturnsMarkedCodesInRowOrder()
    {
        QList<qint64> afterSearch;
        whenShown(report_.get(), [&] {
            ui::DataGrid* grid = report_->cxGrid1DBTableView1;
            QVERIFY(report_->pnlMultiplasSelecao->isVisible());
            QVERIFY(!grid->isColumnHidden(kReportCheckBoxColumn));
            QCOMPARE(report_->search.ComboBox1->count(), 2); // SEL is not offered
            // The box may still hold the word of an earlier test. Clearing it and searching again
            // lists all six warehouses.
            report_->search.Word_Search->clear();
            key(Qt::Key_F3);

            // Marks made before a search are gone after it.
            QTest::mouseClick(report_->b_SelecionarTodos, Qt::LeftButton);
            QCOMPARE(column(*report_->Query, QStringLiteral("SEL")), QList<qint64>({1, 1, 1, 1, 1, 1}));
            key(Qt::Key_F3);
            afterSearch = column(*report_->Query, QStringLiteral("SEL"));

            // Rows 5 and 2 ticked by a click, row 4 with the space bar; then invert twice.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 4, 0));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 1, 0));
            // This click lands on the description of code 4 and so does not tick it. It makes the
            // row current, and two steps to the left then bring the current cell from column 2 to
            // the check box in column 0, where the space bar works.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 3, 2));
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Left);
            QTest::keyClick(grid, Qt::Key_Left);
            QTest::keyClick(grid, Qt::Key_Space);
            QTest::mouseClick(report_->b_InverterSelecao, Qt::LeftButton);
            // The ticks on codes 2, 4 and 5 read 0, 1, 0, 1, 1, 0, and inverting them gives 1, 0,
            // 1, 0, 0, 1. The second inversion restores the original marks before B_OK.
            QCOMPARE(column(*report_->Query, QStringLiteral("SEL")), QList<qint64>({1, 0, 1, 0, 0, 1}));
            QCOMPARE(report_->Query->recNo(), 3); // the marking buttons come back to the current row
            QTest::mouseClick(report_->b_InverterSelecao, Qt::LeftButton);
            QTest::mouseClick(report_->B_OK, Qt::LeftButton);
        });
        report_->parametrosPesquisa.Sql = kWarehousesToMark;
        report_->parametrosPesquisa.utilizaMultiplasSelecao = true;
        const std::optional<QStringList> result = report_->Open();
        QCOMPARE(afterSearch, QList<qint64>({0, 0, 0, 0, 0, 0}));
        QVERIFY(result);
        // The rows were ticked in the order 5, 2, 4, but the codes come back in the order of the
        // list.
        QCOMPARE(*result, QStringList({u("2"), u("4"), u("5")}));
        // The parameters fall back to their defaults after an accepted choice too, not just after
        // a cancel, so the caller sets them before each Open().
        QVERIFY(!report_->parametrosPesquisa.utilizaMultiplasSelecao);
    }

    void multipleSelectionOfOneRowReturnsAllItsFields()
    {
        whenShown(report_.get(), [&] {
            // One row matches, so Enter accepts it with no box ticked. The answer is then all
            // fields of that row, SEL with its 0 included, and not a list of marked codes.
            report_->search.Word_Search->setText(u("Túnel"));
            report_->search.RadioIdentico->setChecked(true);
            report_->search.Word_Search->setFocus();
            key(Qt::Key_Return);
        });
        report_->parametrosPesquisa.Sql = kWarehousesToMark;
        report_->parametrosPesquisa.utilizaMultiplasSelecao = true;
        report_->parametrosPesquisa.DefaultField = 2;
        const std::optional<QStringList> result = report_->Open();
        // Restored before the checks, since a failing check returns from the test and would leave
        // the shared dialog set to exact case for the tests that follow.
        report_->search.RadioMaiuscula->setChecked(true);
        QVERIFY(result);
        QCOMPARE(*result, QStringList({u("0"), u("6"), u("Túnel")}));
    }

    void multipleSelectionDoubleClickMarksAndAccepts()
    {
        whenShown(report_.get(), [&] {
            ui::DataGrid* grid = report_->cxGrid1DBTableView1;
            // The first click ticks the box; the double click keeps it ticked and accepts.
            doubleClick(grid->viewport(), cellCenter(grid, 2, kReportCheckBoxColumn));
        });
        // Cleared before Open(), because the search on opening uses the word in the box and an old
        // one would shorten the list. Index 2 is code 3 only in the full list.
        report_->search.Word_Search->clear();
        report_->parametrosPesquisa.Sql = kWarehousesToMark;
        report_->parametrosPesquisa.utilizaMultiplasSelecao = true;
        const std::optional<QStringList> result = report_->Open();
        QVERIFY(result);
        // Accepting through a tick returns the code alone, in contrast to the one-row search
        // above, which returns the whole row.
        QCOMPARE(*result, QStringList({u("3")}));
    }

    void cancelResetsTheParameters()
    {
        whenShown(report_.get(), [&] {
            QVERIFY(report_->pnlMultiplasSelecao->isVisible());
            key(Qt::Key_Escape);
        });
        report_->search.Word_Search->clear();
        // A reference to the dialog's own parameters, so the values read after Open() are the ones
        // the dialog has reset. Each is first set to something other than its default: for
        // example, ResultField goes from 2 back to 1 and DefaultOperator from 4 back to 3.
        TParametrosPesquisa& p = report_->parametrosPesquisa;
        p.Sql = kWarehousesToMark;
        p.utilizaMultiplasSelecao = true;
        p.ResultField = 2;
        p.DefaultField = 1;
        p.DefaultOperator = 4;
        p.nomeCampoAtivo = QStringLiteral("SEL");
        QVERIFY(!report_->Open());
        QVERIFY(p.Sql.isEmpty());
        QVERIFY(!p.utilizaMultiplasSelecao);
        QCOMPARE(p.ResultField, 1);
        QCOMPARE(p.DefaultField, 2);
        QCOMPARE(p.DefaultOperator, 3);
        QVERIFY(p.nomeCampoAtivo.isEmpty());

        // The next use starts from the defaults: single choice.
        whenShown(report_.get(), [&] {
            QVERIFY(report_->pnlMultiplasSelecao->isHidden());
            QCOMPARE(report_->search.ComboBox2->currentText(), u("Contendo"));
        });
        p.Sql = kWarehouses;
        QVERIFY(!report_->Open());
    }

    void refusedStatementGivesNoListAndNoMessage()
    {
        // No steps are registered, because Open() has to return by itself when the database
        // refuses the statement. The caller gets an empty optional and the parameters are reset as
        // after a cancel.
        report_->parametrosPesquisa.Sql = QStringLiteral("SELECT NADA FROM TABELA_QUE_NAO_EXISTE");
        report_->parametrosPesquisa.utilizaMultiplasSelecao = true;
        QVERIFY(!report_->Open());
        QVERIFY(!report_->parametrosPesquisa.utilizaMultiplasSelecao);
        QVERIFY(messages().isEmpty());
    }

    // Word-search lookups -------------------------------------------------------------------

    void wordSearchResultsAfterAcceptAndCancel()
    {
        QString parameter;
        whenShown(global_.get(), [&] {
            QCOMPARE(focused(), global_->Word_Search);
            QVERIFY(global_->Word_Search->text().isEmpty());
            // Before any word is typed the parameter is already "%%", so the list opens with every
            // company that has a name.
            QCOMPARE(global_->Query->param(QStringLiteral("WordSearch")).toString(), QStringLiteral("%%"));
            global_->RadioButton2->setChecked(true);
            // The blanks around the word are dropped and it is put in upper case. With
            // RadioButton2 the wildcard goes at the end, so "  ab " becomes "AB%".
            type(QStringLiteral("  ab "));
            key(Qt::Key_Return);
            parameter = global_->Query->param(QStringLiteral("WordSearch")).toString();
            QCOMPARE(focused(), global_->DBGrid1);
            // Company 9 is in the list because this statement does not check permissions. Down
            // from the first row reaches code 3.
            QCOMPARE(column(*global_->Query, u("Código")), QList<qint64>({1, 3, 4, 9}));
            key(Qt::Key_Down);
            key(Qt::Key_Return);
        });
        prepareGlobal(true);
        QCOMPARE(code(global_->Open()), 3);
        QCOMPARE(parameter, QStringLiteral("AB%"));
        // The fields of the chosen row, counted from 1, can still be read after the dialog has
        // closed and its query is no longer active.
        QCOMPARE(code(global_->GetResults(1)), 3);
        QCOMPARE(global_->GetResults(2).toString(), u("Abatedouro Central"));
        QVERIFY(!global_->Query->active());

        whenShown(global_.get(), [&] {
            global_->DBGrid1->setFocus();
            key(Qt::Key_Escape);
        });
        prepareGlobal(true);
        QVERIFY(global_->Open().isNull());
        // A cancel returns Null but leaves the results of the last accepted row in place, so a
        // caller has to look at what Open() returned before using GetResults().
        QCOMPARE(global_->GetResults(2).toString(), u("Abatedouro Central"));
        // Puts the shared dialog back to searching anywhere in the name, which the next tests rely
        // on.
        global_->RadioButton1->setChecked(true);
    }

    void wordSearchTitleClicksToggleAndKeepTheParameter()
    {
        QList<qint64> ascending;
        QList<qint64> descending;
        whenShown(global_.get(), [&] {
            type(QStringLiteral("a"));
            key(Qt::Key_Return);
            // The first click on a title sorts upwards and the second on the same title sorts
            // downwards. Company 2 stays out both times, which shows that the word survives each
            // change of the statement.
            clickTitle(global_->DBGrid1, 1);
            ascending = column(*global_->Query, u("Código"));
            clickTitle(global_->DBGrid1, 1);
            descending = column(*global_->Query, u("Código"));
        });
        prepareGlobal(true);
        QVERIFY(global_->Open().isNull());
        // Every name holding an A (upper-cased), by name.
        QCOMPARE(ascending, QList<qint64>({1, 9, 4, 3, 5}));
        QCOMPARE(descending, QList<qint64>({5, 3, 4, 9, 1}));
    }

    void wordSearchOrderingRefusedPutsTheStatementBack()
    {
        const QStringList statement{u("SELECT codigo_empresa * 1 FROM EMPRESA"),
                                    u("WHERE Upper(razao_social) LIKE :WordSearch")};
        QStringList after;
        // Stays at -1 if the query is not active, so 6 proves that the list was opened again and
        // not merely that its text was put back.
        int rows = -1;
        whenShown(global_.get(), [&] {
            clickTitle(global_->DBGrid1, 0); // an expression: no column of that name to order by
            after = global_->Query->sql();
            rows = global_->Query->active() ? global_->Query->recordCount() : -1;
        });
        global_->Query->setSql(statement);
        global_->WordSearch = true;
        QVERIFY(global_->Open().isNull());
        QCOMPARE(messages(), QStringList({u("Erro no filtro!")}));
        QCOMPARE(ui::MessageBox::recorded().front().kind, ui::MessageKind::Error);
        // After the refused ordering the statement must equal the caller's lines exactly, with no
        // ORDER BY left over that would make the next search fail as well.
        QCOMPARE(after, statement);
        QCOMPARE(rows, 6);
    }

    void wordSearchWithoutSearchPanel()
    {
        QString lines;
        // Without WordSearch the caller's statement has no parameter to fill, so the panel is
        // hidden, the search action is disabled and F3 changes nothing. A list of one row still
        // waits for Enter when the dialog opens.
        whenShown(global_.get(), [&] {
            QVERIFY(global_->Panel1->isHidden());
            QVERIFY(!global_->Pesquisar1->isEnabled());
            QCOMPARE(column(*global_->Query, u("Código")), QList<qint64>({1}));
            key(Qt::Key_F3);
            lines = global_->Query->sqlText();
            key(Qt::Key_Return);
        });
        global_->Query->setSql({u("SELECT codigo_empresa \"Código\" FROM EMPRESA WHERE codigo_empresa = 1")});
        global_->WordSearch = false;
        QCOMPARE(code(global_->Open()), 1);
        QCOMPARE(lines, u("SELECT codigo_empresa \"Código\" FROM EMPRESA WHERE codigo_empresa = 1"));
    }

    void global2SearchNeverAcceptsAndOrdersByTitle()
    {
        QList<qint64> found;
        // "boi" matches one company, yet this dialog stays open and moves the focus to the grid,
        // where TF_PesquisaGlobal5 would have accepted. A second Enter is needed.
        whenShown(global2_.get(), [&] {
            QCOMPARE(global2_->search.ComboBox2->currentText(), u("Contendo"));
            QCOMPARE(focused(), global2_->search.Word_Search);
            global2_->search.Word_Search->clear();
            type(QStringLiteral("boi"));
            key(Qt::Key_Return);
            QVERIFY(global2_->isVisible());
            QCOMPARE(focused(), global2_->DBGrid1);
            found = column(*global2_->Query, u("Código"));
            key(Qt::Key_Return);
        });
        // Result column 2 makes the lookup return the name instead of the code.
        QCOMPARE(global2_->Open(kCompanies, 2, 2, 1, pgWordSearch).toString(), u("Frigorífico Boi Bom"));
        QCOMPARE(found, QList<qint64>({2}));

        whenShown(global2_.get(), [&] {
            QVERIFY(global2_->Panel1->isHidden());
            QVERIFY(!global2_->Pesquisar1->isEnabled());
            key(Qt::Key_Escape);
        });
        QVERIFY(global2_->Open(kCompanies, 1, 2, 1, pgSingle).isNull());
    }

    // Search words full of SQL ----------------------------------------------------------------

    void hostileWordFindsNothing_data()
    {
        // Each word holds characters that mean something in SQL, such as quotes, comment marks,
        // brackets or a semicolon. The dialogs must treat the whole word as text to look for, and
        // no name contains it.
        QTest::addColumn<QString>("word");
        QTest::newRow("quote") << u("x' OR '1'='1");
        QTest::newRow("statement") << u("x'; DELETE FROM EMPRESA; --");
        QTest::newRow("comment") << u("x' /* ) */ --");
        QTest::newRow("identifier") << u("\"Código\" \" ) --");
        QTest::newRow("sub-query") << u("') UNION SELECT 1, 'X' FROM DUAL --");
    }

    void hostileWordFindsNothing()
    {
        QFETCH(QString, word);
        // The counts start at -1, so a 0 at the end shows that the steps ran and the search gave
        // an empty list.
        int rows5 = -1;
        int rowsReport = -1;
        int rowsGlobal = -1;
        whenShown(global5_.get(), [&] {
            global5_->search.ComboBox2->setCurrentIndex(2); // "Contendo"
            global5_->search.Word_Search->setText(word);
            // With no match Enter does not accept, so the dialog stays open until the watch closes
            // it and Open() returns Null.
            key(Qt::Key_Return);
            rows5 = global5_->Query->recordCount();
        });
        QVERIFY(openCompanies().isNull());

        whenShown(report_.get(), [&] {
            report_->search.Word_Search->setText(word);
            key(Qt::Key_F3);
            rowsReport = report_->Query->recordCount();
        });
        report_->parametrosPesquisa.Sql = kWarehouses;
        QVERIFY(!report_->Open());

        whenShown(global_.get(), [&] {
            global_->Word_Search->setText(word);
            key(Qt::Key_Return);
            rowsGlobal = global_->Query->recordCount();
        });
        prepareGlobal(true);
        QVERIFY(global_->Open().isNull());

        QCOMPARE(rows5, 0);
        QCOMPARE(rowsReport, 0);
        QCOMPARE(rowsGlobal, 0);
        // Counted straight from the table: all six companies must still be there after the word
        // containing a DELETE has gone through three dialogs.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), QStringLiteral("6"));
        // Empties the shared word boxes so that the next row of data and later tests do not start
        // with this word.
        global5_->search.Word_Search->clear();
        report_->search.Word_Search->clear();
    }
};

// Creates the QApplication and runs the slots. The class is declared in a .cpp file, so the moc
// output has to be included after it.
QTEST_MAIN(TestLookupDialogs)
#include "tst_lookup_dialogs.moc"
