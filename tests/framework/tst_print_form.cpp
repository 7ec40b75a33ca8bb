// The report form base and the export dialog on the offscreen platform: the guarded preview and
// print buttons with real clicks, the window's texts in the three languages, the .xlsx exports
// read back from the file, the PDF export's question, opening the workbook, and the export
// dialog's path rules with real keys.
#include <deque>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtTest>

#include "export_fixture.h"
#include "framework/C_Print_Form5.h"
#include "framework/NumEdit.h"
#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "framework/file_opener.h"
#include "framework/query_export.h"
#include "framework/save_dialog.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/report/view/page_viewer.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_application.h"
#include "platform/ui/translation_dispatcher.h"
#include "support/preview_report.h"
#include "support/xlsx_reader.h"
#include "tests/support/modal_watch.h"

using ui::MessageButton;
using ui::MessageKind;

namespace {

// The expected texts are compared in full, so the space before the line break and the CR LF pair
// count as much as the words do.
const QString kQuestion = QString::fromUtf8("Exportação concluída! \r\nDeseja visualizar a planilha?");
// xlsxFailureShowsItsMessageAndKeepsTheOldFile() expects this one text both for a query that
// cannot be read and for a missing folder, so the message does not tell the causes apart.
const QString kXlsxError =
    QString::fromUtf8("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
const QString kOverwrite =
    QString::fromUtf8("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
// Ends a successful exportar_excel() and exportar_pdf(); exportar_excel2() ends with kQuestion
// instead.
const QString kExported = QString::fromUtf8("Relatório exportado com sucesso");
const QString kNoPath = QString::fromUtf8("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");

// A file that cannot be opened reads as empty, so a comparison with "antigo" or a check for "%PDF"
// fails in the normal way when the file is missing.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the file or replaces its content. The QFile closes on return, so the data is on disk
// before an export touches the path. A failed QVERIFY marks the test as failed but leaves only
// this helper.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Spreadsheet day number, counted from 30 December 1899: 5 March 2025 gives 45721. The time of day
// is the fraction a caller adds, so + 0.5 means noon.
double daysOf(const QDate& date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

} // namespace

// One application object serves the whole run, while the database is made anew for each test.
// Message boxes, the desktop opener and the program starter are replaced by lambdas that answer
// from the members below and record into them. Qt Test calls init() and cleanup() around every
// test and every data row.
class TestPrintForm : public QObject {
    Q_OBJECT
    std::unique_ptr<ui::ModuleApplication> app_;
    // Copy of the process-wide settings, taken before initTestCase() changes them and put back by
    // cleanupTestCase().
    platform::FormatSettings savedSettings_;
    // Messages of exceptions that reached the application's handler. cleanup() requires it to be
    // empty, so a test that provokes an exception must clear it after checking it.
    QStringList errors_;
    // Answers for the coming message boxes, used up from the front, one per box in the order the
    // boxes appear.
    std::deque<MessageButton> answers_;
    // One entry per attempt, also when desktopWorks_ makes the attempt fail.
    std::vector<QUrl> desktopOpened_;
    // Each entry is the program name followed by its arguments, for example "soffice" and the
    // workbook's path.
    std::vector<QStringList> started_;
    // What the two replaced openers report back. Both are false unless a test sets them, so
    // nothing counts as opened by default.
    bool desktopWorks_ = false;
    bool officeWorks_ = false;
    // Owns the query and the folder that the tests write into. A new one per test is what lets
    // tests compare folder listings exactly.
    std::unique_ptr<ExportFixture> db_;

    // Refers to the recorder's own list, not a copy: later boxes show up in it, and a reference to
    // one of its records must not be used after clearRecorded().
    const std::vector<ui::MessageRecord>& boxes() { return ui::MessageBox::recorded(); }

    // Adds one record with every field filled and one with only the name, so that a single export
    // covers values and nulls. They are expected in sheet rows 2 and 3. The first date is 45721.5,
    // noon on 5 March 2025.
    void addProducts()
    {
        db_->exec(QStringLiteral("INSERT INTO PRODUTO VALUES ('ALCATRA', 12.5, 2.25, 7, %1)")
                      .arg(daysOf(QDate(2025, 3, 5)) + 0.5));
        db_->exec(QStringLiteral("INSERT INTO PRODUTO VALUES ('ZZ SEM DADOS', NULL, NULL, NULL, NULL)"));
    }

    // Runs body once the window that find() gives has been shown, its showing over (a modal
    // window's creation and showing process pending events, so a zero timer or a poll of its
    // visibility could run before it exists or before it is filled), and is active; the window
    // is closed afterwards if the body left it open. cleanup() drops a watch that met no window.
    template <class Find, class Body>
    void whenShown(Find find, Body body)
    {
        // Both callables are copied into the watch and so outlive this call. Whatever the body
        // captures by reference must still exist when the window appears.
        auto* watch =
            new testsupport::ModalWatch([body](QWidget*) { body(); }, [find](QWidget* w) { return w == find(); });
        // As a direct child of the test object the watch can be found by cleanup(), which deletes
        // those left over.
        watch->setParent(this);
    }

    // Shows a window and waits until it is the active one.
    static bool showActive(QWidget& window)
    {
        window.show();
        // Focus and key checks depend on this wait: without an active window
        // QApplication::focusWidget() has nothing to report. The result is false if the window
        // does not become active in time, so callers wrap it in QVERIFY.
        return QTest::qWaitForWindowActive(&window);
    }

private slots:
    void initTestCase()
    {
        app_ = std::make_unique<ui::ModuleApplication>();
        // Turns an exception thrown inside an event handler into an entry that a test can compare;
        // failingHandlerReleasesTheGuard() relies on it.
        app_->setExceptionHandler([this](const std::exception& e) { errors_ << QString::fromUtf8(e.what()); });
        // The copy has to come before the assignments below, or the test's own values would be
        // restored at the end.
        savedSettings_ = platform::FormatSettings::instance();
        auto& fmt = platform::FormatSettings::instance();
        // Fixed separators and date order keep texts such as "12,5" and "05/03/2025 08:30"
        // independent of the machine's regional settings.
        fmt.decimalSeparator = QLatin1Char(',');
        fmt.thousandSeparator = QLatin1Char('.');
        fmt.dateSeparator = QLatin1Char('/');
        fmt.shortDateFormat = QStringLiteral("dd/mm/yyyy");
        ui::MessageBox::setAnswerer([this](const ui::MessageRecord& box) {
            // With no answer queued, the last button is taken. For a Yes/No box that is No, so a
            // test that queues nothing does not open the workbook.
            if (answers_.empty())
                return box.buttons.back();
            // Copied before pop_front(), which would leave a reference to the front element
            // dangling.
            const MessageButton answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
        framework::FileOpener::setDesktopOpener([this](const QUrl& url) {
            // Recorded before the result is given, so that a refused attempt can be counted too.
            desktopOpened_.push_back(url);
            return desktopWorks_;
        });
        framework::FileOpener::setProgramStarter([this](const QString& program, const QStringList& arguments) {
            started_.push_back(QStringList{program} + arguments);
            return officeWorks_;
        });
    }
    // The replaced openers and the answerer capture this object, so they are taken out while it
    // still exists.
    void cleanupTestCase()
    {
        framework::FileOpener::setDesktopOpener({});
        framework::FileOpener::setProgramStarter({});
        ui::MessageBox::clearAnswerer();
        platform::FormatSettings::instance() = savedSettings_;
        app_.reset();
    }
    void init()
    {
        // The lists are filled by callbacks that stay installed for the whole run, so entries from
        // the previous test would otherwise count in this one.
        errors_.clear();
        answers_.clear();
        desktopOpened_.clear();
        started_.clear();
        desktopWorks_ = officeWorks_ = false;
        ui::MessageBox::clearRecorded();
        db_ = std::make_unique<ExportFixture>();
    }
    // Runs after a failed test as well, so it also clears up what a test that ended early left
    // behind.
    void cleanup()
    {
        // A watch whose window never appeared would otherwise run its body on a matching window of
        // a later test.
        qDeleteAll(
            findChildren<QObject*>(QString::fromLatin1(testsupport::ModalWatch::kName), Qt::FindDirectChildrenOnly));
        // Released ahead of the checks, because a failed QCOMPARE or QVERIFY leaves the function
        // at once.
        db_.reset();
        QCOMPARE(errors_, QStringList());
        // Both functions must give null again: a preview window or export dialog that outlives its
        // test is a failure.
        QVERIFY(!F_Preview());
        QVERIFY(!F_RelatorioExportar());
    }

    // ---- Guarded buttons ------------------------------------------------------------------

    void secondClickWhileHandlingIsDropped_data()
    {
        // The rows pair a button with itself and with the other one in both orders, since one flag
        // guards the two buttons together.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("preview, preview") << QStringLiteral("B_Visualiza") << QStringLiteral("B_Visualiza");
        QTest::newRow("preview, print") << QStringLiteral("B_Visualiza") << QStringLiteral("B_Imprime");
        QTest::newRow("print, preview") << QStringLiteral("B_Imprime") << QStringLiteral("B_Visualiza");
    }
    // The first button's handler runs an event loop of its own, in which the second button is
    // clicked. That click must leave no trace, while the same click made after the handler has
    // returned must run.
    void secondClickWhileHandlingIsDropped()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        TF_Print_Form5 form;
        auto* firstButton = form.findChild<QToolButton*>(first);
        auto* secondButton = form.findChild<QToolButton*>(second);
        QStringList calls;
        auto handler = [&](QObject* sender) {
            calls << sender->objectName();
            // The click made after the first handler has ended gets here with two entries in the
            // list. Returning now keeps it from starting another nested click.
            if (calls.size() > 1)
                return;
            // The flag must already be set when the handler starts, otherwise the click below
            // would get through.
            QVERIFY(form.BotaoClicado);
            // The second click arrives through the message processing of the running handler, as
            // it would while a report generates or a modal window is open.
            QEventLoop loop;
            // The timer fires only inside loop.exec(). The click is delivered synchronously, so
            // quit() comes after it has been handled or dropped, and the loop cannot hang.
            QTimer::singleShot(0, &loop, [&] {
                QTest::mouseClick(secondButton, Qt::LeftButton);
                loop.quit();
            });
            loop.exec();
        };
        // One handler serves both events; the sender's object name tells which button caused the
        // call.
        form.EventoVisualizaFilho = handler;
        form.EventoImprimeFilho = handler;
        QVERIFY(showActive(form));

        QTest::mouseClick(firstButton, Qt::LeftButton);
        // For the row "preview, print" the list is just B_Visualiza here, although B_Imprime was
        // clicked too.
        QCOMPARE(calls, QStringList{first});
        QVERIFY(!form.BotaoClicado);
        QVERIFY(boxes().empty()); // dropped silently

        QTest::mouseClick(secondButton, Qt::LeftButton); // after the first returned: it runs
        QCOMPARE(calls, (QStringList{first, second}));
    }

    // The handler throws on its first call only. If the exception left BotaoClicado set, the
    // second click would be dropped and calls would stay at 1.
    void failingHandlerReleasesTheGuard()
    {
        TF_Print_Form5 form;
        int calls = 0;
        form.EventoVisualizaFilho = [&](QObject*) {
            if (++calls == 1)
                throw platform::Error(QStringLiteral("falhou"));
        };
        QVERIFY(showActive(form));
        QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
        QCOMPARE(errors_, QStringList{QStringLiteral("falhou")});
        // The exception was expected, and cleanup() fails on any entry that is left.
        errors_.clear();
        QVERIFY(!form.BotaoClicado);
        QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
        QCOMPARE(calls, 2);
    }

    // Clicking the button takes the focus from the field, and the field's exit handler must have
    // run by the time the report handler starts. A handler that reads the field's value then finds
    // the typed 12.
    void clickRunsTheFieldsExitFirst()
    {
        TF_Print_Form5 form;
        auto* field = new TNumEdit(form.clientArea());
        field->setObjectName(QStringLiteral("edtEmpresa"));
        // Without decimals the value 12 is written as "12", which the expected text "exit 12"
        // needs.
        field->setDecimals(0);
        (new QVBoxLayout(form.clientArea()))->addWidget(field);
        QStringList order;
        field->OnExit = [&](TNumEdit* sender) { order << QStringLiteral("exit %1").arg(sender->Value()); };
        form.EventoVisualizaFilho = [&](QObject*) { order << QStringLiteral("preview"); };
        QVERIFY(showActive(form));
        // The field must hold the focus first, since a field without it has nothing to exit.
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("12"));
        QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
        QCOMPARE(order, (QStringList{QStringLiteral("exit 12"), QStringLiteral("preview")}));
    }

    // ---- Window ----------------------------------------------------------------------------

    void textsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // caption, B_Visualiza, its hint, B_Imprime, its hint, B_Sair, its hint
        QTest::newRow("Portuguese") << int(ui::Portuguese)
                                    << QStringList{QStringLiteral("Relatorio"),
                                                   QStringLiteral("&Visualiza"),
                                                   QString::fromUtf8("Exibir o relatório em vídeo"),
                                                   QStringLiteral("&Imprime"),
                                                   QString::fromUtf8("Imprimir o relatório"),
                                                   QStringLiteral("&Sair"),
                                                   QStringLiteral("Fechar a janela")};
        QTest::newRow("Spanish") << int(ui::Spanish)
                                 << QStringList{QStringLiteral("Reporte"),
                                                QStringLiteral("&Ver"),
                                                QStringLiteral("Vea el informe en video"),
                                                QStringLiteral("&Imprime"),
                                                QStringLiteral("Imprimir el informe"),
                                                QStringLiteral("&Salir"),
                                                QStringLiteral("Cierre la ventana")};
        QTest::newRow("English") << int(ui::English)
                                 << QStringList{QStringLiteral("Report"),
                                                QStringLiteral("&View"),
                                                QStringLiteral("View the report on video"),
                                                QStringLiteral("&Print"),
                                                QStringLiteral("Print the report"),
                                                QStringLiteral("E&xit"),
                                                QStringLiteral("Close the window")};
    }
    void textsFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        // Restores the language even when a check ends the test early. It is declared before the
        // form, so the form is destroyed first and the language changes back afterwards.
        const auto restore = qScopeGuard([this] { app_->translation().setActiveLanguage(ui::Portuguese); });
        TF_Print_Form5 form;
        // Set after the form is built, so the test covers an existing window taking over new
        // texts, not only the texts it was built with.
        app_->translation().setActiveLanguage(language);
        // The order must match the one named beside the "texts" column, because the lists are
        // compared position by position.
        const QStringList shown{form.windowTitle(),     form.B_Visualiza->text(),  form.B_Visualiza->toolTip(),
                                form.B_Imprime->text(), form.B_Imprime->toolTip(), form.B_Sair->text(),
                                form.B_Sair->toolTip()};
        QCOMPARE(shown, texts);
    }

    void enterMovesOnAndEscapeDoesNotClose()
    {
        TF_Print_Form5 form;
        auto* layout = new QVBoxLayout(form.clientArea());
        auto* first = new QLineEdit(form.clientArea());
        auto* second = new QLineEdit(form.clientArea());
        layout->addWidget(first);
        layout->addWidget(second);
        QVERIFY(showActive(form));
        first->setFocus();
        // Return acts like Tab in this window: the focus goes to the next field in creation order
        // and no button is pressed.
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), second);
        QTest::keyClick(second, Qt::Key_Escape);
        // Escape must leave the report form open. The export dialog behaves differently and closes
        // on Escape, as twoExportsFromOneDialogAddAnEmptySheet() shows.
        QVERIFY(form.isVisible());
        // These buttons are hidden by default. The check means something only while the form is
        // shown, because isVisible() is false for every child of a hidden window.
        QVERIFY(!form.B_Exportar->isVisible());
        QVERIFY(!form.B_Envia->isVisible());
    }

    // The window takes Enter before a number field sees it: the focus moves on, and the field,
    // which would refuse the character with its beep, never gets it.
    void enterInANumberFieldMovesOnWithoutABeep()
    {
        TF_Print_Form5 form;
        auto* layout = new QVBoxLayout(form.clientArea());
        auto* number = new TNumEdit(form.clientArea());
        number->setObjectName(QStringLiteral("edtDiasVencer"));
        number->setDecimals(0);
        auto* next = new QLineEdit(form.clientArea());
        layout->addWidget(number);
        layout->addWidget(next);
        int beeps = 0;
        // Counts the beeps instead of sounding them.
        number->setBeeper([&] { ++beeps; });
        int exits = 0;
        number->OnExit = [&](TNumEdit*) { ++exits; };
        QVERIFY(showActive(form));
        number->setFocus();
        QTest::keyClicks(number, QStringLiteral("12"));
        QTest::keyClick(number, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(number->text(), QStringLiteral("12"));
        // Exactly one exit: the focus leaves the field once, and Return does not trigger the
        // handler a second time.
        QCOMPARE(exits, 1);
        QCOMPARE(beeps, 0);
    }

    void previewShowsAndReleasesThePreviewWindow()
    {
        TF_Print_Form5 form;
        auto report = fixtures::stockReport(2, 5);
        bool shown = false;
        // The watch must be in place before Preview(), which returns only after its window has
        // closed. The body stores its result in a flag that is checked outside, since a failed
        // QVERIFY in there would leave only the body.
        whenShown([] { return F_Preview(); },
                  [&] {
                      shown = F_Preview()->ppViewer1->report() == report.get()
                              && F_Preview()->ppViewer1->absolutePageNo() == 1;
                  });
        form.Preview(form.B_Visualiza, *report);
        QVERIFY(shown);
        // Preview() releases its window before it returns.
        QVERIFY(!F_Preview()); // released
    }

    // ---- .xlsx by field type -----------------------------------------------------------------

    void xlsxWithoutRecordsHoldsTheTitleRow()
    {
        TF_Print_Form5 form;
        db::Query& query = db_->query();
        const QString path = db_->dir() + QStringLiteral("/vazio.xlsx");
        // Declining the question is what keeps desktopOpened_ empty in the last check.
        answers_ = {MessageButton::No};
        form.exportar_excel2(query, path);

        QCOMPARE(boxes().size(), size_t(1));
        const ui::MessageRecord& question = boxes().front();
        QCOMPARE(question.kind, MessageKind::Confirmation);
        QCOMPARE(question.caption, QString::fromUtf8(".:: Processo Concluído ::."));
        QCOMPARE(question.text, kQuestion);
        QCOMPARE(question.buttons, (std::vector<MessageButton>{MessageButton::Yes, MessageButton::No}));

        const XlsxContent xlsx = readXlsx(path);
        QCOMPARE(xlsx.sheets.size(), size_t(2)); // the data sheet and the writer's empty one
        QCOMPARE(xlsx.sheets[0].name, QString::fromUtf8("Relatório"));
        QStringList titles;
        // Every cell must be a text in row 1. A reference such as "B2" would mean that a record
        // was written although the table is empty.
        for (const auto& [ref, cell] : xlsx.sheets[0].cells) {
            QVERIFY2(ref.endsWith(QLatin1Char('1')), qPrintable(ref));
            QVERIFY(cell.text);
            titles << cell.value;
        }
        QCOMPARE(titles, (QStringList{QStringLiteral("Produto"), QString::fromUtf8("Preço"), QStringLiteral("Peso"),
                                      QStringLiteral("Quantidade"), QStringLiteral("Validade")}));
        // The second sheet is present but holds no cells.
        QVERIFY(xlsx.sheets[1].cells.empty());
        QVERIFY(desktopOpened_.empty());
    }

    // Exports the two records of addProducts() and checks each column's cell type: row 2 for
    // values, row 3 for nulls.
    void xlsxCellTypesFollowTheFieldTypes()
    {
        addProducts();
        TF_Print_Form5 form;
        db::Query& query = db_->query();
        const QString path = db_->dir() + QStringLiteral("/tipos.xlsx");
        answers_ = {MessageButton::No};
        form.exportar_excel2(query, path);
        // The export moves the caller's query and does not bring it back to the first record.
        QVERIFY(query.eof()); // left after its last record

        const XlsxContent xlsx = readXlsx(path);
        QVERIFY(!xlsx.sheets.empty());
        const auto& cells = xlsx.sheets[0].cells;
        // Gives a default cell for a missing reference, where at() would throw and hide which
        // check failed.
        auto cell = [&](const char* ref) {
            return cells.count(QString::fromLatin1(ref)) ? cells.at(QString::fromLatin1(ref)) : XlsxCell{};
        };
        QVERIFY(cell("A2").text);
        QCOMPARE(cell("A2").value, QStringLiteral("ALCATRA"));
        // Fixed point: its display text, with the regional decimal separator.
        QVERIFY(cell("B2").text);
        QCOMPARE(cell("B2").value, QStringLiteral("12,5"));
        // Floating point and integer: numbers.
        QVERIFY(!cell("C2").text);
        QCOMPARE(cell("C2").value.toDouble(), 2.25);
        QVERIFY(!cell("D2").text);
        QCOMPARE(cell("D2").value.toDouble(), 7.0);
        // Date-time: a number formatted as a date.
        QVERIFY(!cell("E2").text);
        // 45721.5: the day and the time of day both survive as one number.
        QCOMPARE(cell("E2").value.toDouble(), daysOf(QDate(2025, 3, 5)) + 0.5);
        // The value alone is an ordinary number; only a style other than the default makes it a
        // date.
        QVERIFY(cell("E2").style != 0);
        // Nulls: what they read as, 0 for numbers and dates, nothing for texts.
        QVERIFY(!cells.count(QStringLiteral("B3")));
        QCOMPARE(cell("C3").value, QStringLiteral("0"));
        QCOMPARE(cell("D3").value, QStringLiteral("0"));
        QCOMPARE(cell("E3").value, QStringLiteral("0"));
        // Two records end at row 3, so nothing may follow below it.
        QVERIFY(!cells.count(QStringLiteral("A4")));
    }

    void openingTheWorkbook_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<bool>("office");
        QTest::addColumn<int>("officeTries");
        QTest::addColumn<bool>("warning");
        // The office column has no effect in this row, because the starter is not reached once the
        // desktop has opened the file.
        QTest::newRow("desktop program") << true << false << 0 << false;
        QTest::newRow("LibreOffice") << false << true << 1 << false;
        QTest::newRow("neither") << false << false << 1 << true;
    }
    // The desktop opener is tried first. Only if it refuses is soffice started with the path, and
    // only if that fails too does the warning appear.
    void openingTheWorkbook()
    {
        QFETCH(bool, desktop);
        QFETCH(bool, office);
        QFETCH(int, officeTries);
        QFETCH(bool, warning);
        desktopWorks_ = desktop;
        officeWorks_ = office;
        TF_Print_Form5 form;
        const QString path = db_->dir() + QStringLiteral("/abrir.xlsx");
        // Answers the question only. In the "neither" row the warning finds the queue empty and
        // takes its last button.
        answers_ = {MessageButton::Yes};
        form.exportar_excel2(db_->query(), path);

        QCOMPARE(desktopOpened_.size(), size_t(1));
        QCOMPARE(desktopOpened_.front(), QUrl::fromLocalFile(path));
        QCOMPARE(int(started_.size()), officeTries);
        if (officeTries)
            QCOMPARE(started_.front(), (QStringList{QStringLiteral("soffice"), path}));
        // The question is shown in every row; the warning is the second box and comes only when
        // both attempts failed.
        QCOMPARE(boxes().size(), size_t(warning ? 2 : 1));
        if (warning) {
            const ui::MessageRecord& box = boxes().back();
            QCOMPARE(box.kind, MessageKind::Warning);
            QCOMPARE(box.caption, QString::fromUtf8(".:: Advertência ::."));
            QCOMPARE(box.text, QString::fromUtf8("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                                 "Verifique se algum destes softwares estão instalado!"));
        }
    }

    void xlsxFailureShowsItsMessageAndKeepsTheOldFile()
    {
        TF_Print_Form5 form;
        const QString path = db_->dir() + QStringLiteral("/antigo.xlsx");
        // Known old content, so that the check further down can tell an untouched file from a
        // rewritten or emptied one.
        writeFile(path, "antigo");
        db::Query closed; // never opened: the export fails when it reads the first record
        closed.setSql({QStringLiteral("SELECT * FROM PRODUTO")});
        form.exportar_excel2(closed, path);

        QCOMPARE(boxes().size(), size_t(1)); // no question, only the message
        QCOMPARE(boxes().front().kind, MessageKind::Information);
        QCOMPARE(boxes().front().text, kXlsxError);
        QCOMPARE(contents(path), QByteArray("antigo"));
        // The trailing wildcard also catches names that extend the target's, such as
        // "antigo.xlsx.tmp".
        QCOMPARE(QDir(db_->dir()).entryList({QStringLiteral("antigo.xlsx*")}, QDir::Files),
                 QStringList{QStringLiteral("antigo.xlsx")}); // no temporary file left

        // A folder that does not exist: the same message.
        ui::MessageBox::clearRecorded();
        form.exportar_excel2(db_->query(), db_->dir() + QStringLiteral("/nao/existe.xlsx"));
        QCOMPARE(boxes().size(), size_t(1));
        QCOMPARE(boxes().front().text, kXlsxError);
    }

    // Every export refuses the database the module reads, under its own name or a link's, and
    // leaves it whole.
    void exportsNeverReplaceTheDatabase_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("link");
        // Three exports, each with the plain name and through a link, make six rows.
        for (const char* kind : {"by field type", "by text", "pdf"}) {
            QTest::newRow(kind) << QString::fromLatin1(kind) << false;
            QTest::newRow(qPrintable(QLatin1String(kind) + QStringLiteral(", through a link")))
                << QString::fromLatin1(kind) << true;
        }
    }
    void exportsNeverReplaceTheDatabase()
    {
        QFETCH(QString, kind);
        QFETCH(bool, link);
        const QString database = db_->dir() + QStringLiteral("/export.db");
        QString target = database;
        if (link) {
            // The link has a different name from the database, so comparing names would not notice
            // that both lead to the same file.
            target = db_->dir() + QStringLiteral("/saida");
            QVERIFY(QFile::link(database, target));
        }
        const QByteArray before = contents(database);
        auto report = fixtures::stockReport(2, 5);
        TF_Print_Form5 form;
        // A Yes makes sure that any refusal comes from the export itself and not from a declined
        // question.
        answers_ = {MessageButton::Yes}; // replace the file that exists
        QString error;
        // The two .xlsx exports are called below the form, where the error comes out as an
        // exception; exportar_excel2() would show a message box instead.
        try {
            if (kind == QLatin1String("by text"))
                framework::exportQueryByText(db_->query(), target, 0);
            else if (kind == QLatin1String("by field type"))
                framework::exportQueryByFieldType(db_->query(), target, 0);
            else
                form.exportar_pdf(*report, target);
        } catch (const platform::Error& e) {
            error = e.message();
        }
        // Without an exception the error text stays empty and this check fails, so an export that
        // goes through is caught here as well.
        QVERIFY2(error.contains(QStringLiteral("database being read")), qPrintable(error));
        QCOMPARE(contents(database), before);
        // A link must still be a link, not replaced by a regular file of the same name.
        QCOMPARE(QFileInfo(target).isSymLink(), link);
    }

    // More records than a sheet has rows under its title row: both exports refuse with the
    // limit and the records counted to the end, and keep the file that was there. The limit
    // (1,048,576) is lowered by EST04_XLSX_SHEET_ROWS to 3 rows: 2 records fit, 3 do not.
    void xlsxOverASheetsRows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("records");
        QTest::newRow("by field type, one over") << "by field type" << 3;
        QTest::newRow("by field type, to the last row") << "by field type" << 2;
        QTest::newRow("by text, one over") << "by text" << 3;
        // Seven records show that counting goes on to the end: the message must say 7, not stop at
        // the third record where the limit is passed.
        QTest::newRow("by text, far over") << "by text" << 7;
    }
    void xlsxOverASheetsRows()
    {
        QFETCH(QString, kind);
        QFETCH(int, records);
        for (int i = 0; i < records; ++i)
            db_->exec(QStringLiteral("INSERT INTO PRODUTO VALUES ('P%1', 1, 2, 3, NULL)").arg(i));
        const QString path = db_->dir() + QStringLiteral("/limite.xlsx");
        writeFile(path, "antigo");
        qputenv("EST04_XLSX_SHEET_ROWS", "3");
        QString error;
        try {
            if (kind == QLatin1String("by text"))
                framework::exportQueryByText(db_->query(), path, 0);
            else
                framework::exportQueryByFieldType(db_->query(), path, 0);
        } catch (const platform::Error& e) {
            error = e.message();
        }
        // Unset before the first check, because a check that fails returns at once and would leave
        // the lowered limit to the tests that follow.
        qunsetenv("EST04_XLSX_SHEET_ROWS");
        // Title row plus two records fill exactly the three rows, so the last record must be in
        // A3.
        if (records <= 2) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY(readXlsx(path).sheets.front().cells.count(QStringLiteral("A3")));
            return;
        }
        // For three records the message reads 3 rows, 2 of them under the titles, and 3 records;
        // for seven only the last number changes.
        QCOMPARE(error, QString::fromUtf8("Não foi possível gravar o arquivo %1: uma planilha comporta 3 linhas (2 sob "
                                          "a linha de títulos) e a consulta tem %2 registros; restrinja a seleção")
                            .arg(path)
                            .arg(records));
        QCOMPARE(contents(path), QByteArray("antigo"));
        QCOMPARE(QDir(db_->dir()).entryList({QStringLiteral("limite.xlsx*")}, QDir::Files | QDir::Dirs),
                 QStringList{QStringLiteral("limite.xlsx")});
    }

    // ---- .xlsx from the texts ------------------------------------------------------------------

    void textExportTakesNumbersAndDatesFromTheTexts()
    {
        db_->exec(
            QStringLiteral("INSERT INTO PRODUTO VALUES ('00123', 12.5, 2.25, 7, %1)").arg(daysOf(QDate(2025, 3, 5))));
        db_->exec(QStringLiteral("INSERT INTO PRODUTO VALUES ('05/03/2025 08:30', NULL, NULL, NULL, NULL)"));
        db_->exec(QStringLiteral("INSERT INTO PRODUTO VALUES ('CONTRA FILE ESPECIAL', NULL, NULL, NULL, NULL)"));
        TF_Print_Form5 form;
        const QString path = db_->dir() + QStringLiteral("/textos.xlsx");
        // The last argument limits the export to the first two of the query's five columns.
        form.exportar_excel(db_->query(), path, 2);
        QCOMPARE(boxes().size(), size_t(1));
        QCOMPARE(boxes().front().text, kExported);

        const XlsxContent xlsx = readXlsx(path);
        // One sheet only, unlike exportar_excel2(), which leaves an empty second one.
        QCOMPARE(xlsx.sheets.size(), size_t(1));
        const auto& cells = xlsx.sheets[0].cells;
        QStringList refs;
        for (const auto& [ref, cell] : cells)
            refs << ref;
        QCOMPARE(refs,
                 (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4"),
                              QStringLiteral("B1"), QStringLiteral("B2")})); // two columns only
        // The product code '00123' loses its leading zeros, because the text reads as a number.
        QCOMPARE(cells.at(QStringLiteral("A2")).value.toDouble(), 123.0);    // reads as a number
        QVERIFY(!cells.at(QStringLiteral("A2")).text);
        // 45721 for the day plus 8.5 / 24 for half past eight, about 45721.354.
        QCOMPARE(cells.at(QStringLiteral("A3")).value.toDouble(), daysOf(QDate(2025, 3, 5)) + 8.5 / 24);
        QVERIFY(cells.at(QStringLiteral("A3")).style != 0); // a date
        QVERIFY(cells.at(QStringLiteral("A4")).text);
        QCOMPARE(cells.at(QStringLiteral("B2")).value.toDouble(), 12.5); // "12,5" reads as a number
        // Widths as automation set them: a text wider than the column makes it its length + 10
        // ("05/03/2025 08:30", 16); the longer text after it already fits.
        QVERIFY(xlsx.sheets[0].widths.count(0));
        // 16 characters + 10 = 26. "CONTRA FILE ESPECIAL" has 20 and fits, so the width is not
        // raised again. The tolerance of 1 allows for a stored width that differs slightly from
        // the requested one.
        QVERIFY2(qAbs(xlsx.sheets[0].widths.at(0) - 26) < 1.0,
                 qPrintable(QString::number(xlsx.sheets[0].widths.at(0))));
        // The texts of column B are short enough to keep the default width, so none is stored.
        QVERIFY(!xlsx.sheets[0].widths.count(1));
    }

    // The query has five columns and six are asked for. The export must throw, and no file may
    // appear under the name.
    void textExportNeedsTheColumnsItIsGiven()
    {
        TF_Print_Form5 form;
        QVERIFY_THROWS_EXCEPTION(platform::Error,
                                 form.exportar_excel(db_->query(), db_->dir() + QStringLiteral("/x.xlsx"), 6));
        QVERIFY(!QFile::exists(db_->dir() + QStringLiteral("/x.xlsx")));
    }

    // ---- PDF ---------------------------------------------------------------------------------

    void pdfAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<MessageButton>("answer");
        QTest::addColumn<bool>("written");
        // A new file brings no question, so the queued Ok goes to the success message.
        QTest::newRow("new file") << false << MessageButton::Ok << true;
        QTest::newRow("replace: Yes") << true << MessageButton::Yes << true;
        QTest::newRow("replace: No") << true << MessageButton::No << false;
    }
    // The list of box texts has to match in order and number: the overwrite question if the file
    // exists, then the success message if the PDF was written.
    void pdfAsksBeforeReplacing()
    {
        QFETCH(bool, exists);
        QFETCH(MessageButton, answer);
        QFETCH(bool, written);
        const QString path = db_->dir() + QStringLiteral("/rel.pdf");
        if (exists)
            writeFile(path, "antigo");
        auto report = fixtures::stockReport(2, 5);
        TF_Print_Form5 form;
        answers_ = {answer};
        form.exportar_pdf(*report, path);

        std::vector<QString> texts;
        for (const auto& box : boxes())
            texts.push_back(box.text);
        std::vector<QString> expected;
        if (exists)
            expected.push_back(kOverwrite);
        if (written)
            expected.push_back(kExported);
        QCOMPARE(texts, expected);
        if (exists) {
            QCOMPARE(boxes().front().kind, MessageKind::Warning);
            QCOMPARE(boxes().front().buttons, (std::vector<MessageButton>{MessageButton::Yes, MessageButton::No}));
        }
        // A PDF file begins with "%PDF", which the old content does not, so this tells whether the
        // file was replaced.
        QCOMPARE(contents(path).startsWith("%PDF"), written);
        if (!written)
            QCOMPARE(contents(path), QByteArray("antigo"));
    }

    // ---- Export dialog -------------------------------------------------------------------------

    void emptyPathShowsTheMessageAndFocusesThePath()
    {
        TF_RelatorioExportar dialog;
        db::Query& query = db_->query();
        // With a query in place, the missing path is the only thing that stops the export.
        dialog.Q_Registro = &query;
        QVERIFY(showActive(dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Exportar"));
        QCOMPARE(dialog.cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
        QCOMPARE(QApplication::focusWidget(), dialog.cxComboFormaExportar);
        QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);
        QCOMPARE(boxes().size(), size_t(1));
        QCOMPARE(boxes().front().kind, MessageKind::Information);
        QCOMPARE(boxes().front().text, kNoPath);
        QCOMPARE(QApplication::focusWidget(), dialog.caminho);
        // The exact listing shows that nothing was written, under any name.
        QCOMPARE(QDir(db_->dir()).entryList(QDir::Files), QStringList{QStringLiteral("export.db")});
    }

    void pdfPathGetsTheExtensionAppended_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("without extension") << QStringLiteral("rel") << QStringLiteral("rel.pdf");
        // The extension is added without looking at what was typed, so "rel.pdf" becomes
        // "rel.pdf.pdf".
        QTest::newRow("with extension") << QStringLiteral("rel.pdf") << QStringLiteral("rel.pdf.pdf");
        // A Windows path is only a name here: the extension is appended all the same.
        QTest::newRow("Windows path") << QStringLiteral("C:\\Temp\\rel") << QStringLiteral("C:\\Temp\\rel.pdf");
    }
    void pdfPathGetsTheExtensionAppended()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        const QString saved = QDir::currentPath();
        // The typed names are relative, so the current folder must be the fixture's for the file
        // to land where the listing below looks.
        QVERIFY(QDir::setCurrent(db_->dir()));
        // Runs at the end of the test or at a failed check, and so before cleanup() releases the
        // fixture.
        const auto restore = qScopeGuard([saved] { QDir::setCurrent(saved); });
        auto report = fixtures::stockReport(1, 3);
        TF_RelatorioExportar dialog;
        // The PDF choice needs only the report; no query is given to the dialog.
        dialog.ppRelatorio = report.get();
        QVERIFY(showActive(dialog));
        QTest::keyClick(dialog.cxComboFormaExportar, Qt::Key_Down); // "PDF"
        QCOMPARE(dialog.cxComboFormaExportar->currentText(), QStringLiteral("PDF"));
        QTest::keyClick(dialog.cxComboFormaExportar, Qt::Key_Return); // Enter moves to the path
        QCOMPARE(QApplication::focusWidget(), dialog.caminho);
        QTest::keyClicks(dialog.caminho, typed);
        QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);

        QCOMPARE(boxes().size(), size_t(1));
        QCOMPARE(boxes().front().text, kExported);
        QStringList files = QDir(db_->dir()).entryList(QDir::Files);
        files.removeAll(QStringLiteral("export.db"));
        QCOMPARE(files, QStringList{written});
        QVERIFY(contents(written).startsWith("%PDF"));
        QVERIFY(dialog.isVisible()); // the dialog stays open
    }

    // Unlike the PDF choice, the Excel choice adds no extension to a typed path: "planilha" stays
    // "planilha".
    void excelWritesExactlyThePathInTheField()
    {
        TF_RelatorioExportar dialog;
        db::Query& query = db_->query();
        dialog.Q_Registro = &query;
        QVERIFY(showActive(dialog));
        const QString path = db_->dir() + QStringLiteral("/planilha");
        dialog.caminho->setFocus();
        QTest::keyClicks(dialog.caminho, path);
        answers_ = {MessageButton::No};
        QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);
        QCOMPARE(readXlsx(path).sheets.size(), size_t(2));
        QVERIFY(!QFile::exists(path + QStringLiteral(".xlsx")));
    }

    void saveDialogPutsTheChosenNameInThePath()
    {
        TF_RelatorioExportar dialog;
        QVERIFY(showActive(dialog));
        QCOMPARE(dialog.SaveDialog1->defaultSuffix(), QStringLiteral("xlsx"));
        const QString chosen = db_->dir() + QStringLiteral("/escolhido");
        // Takes the place of the user: it selects a name and returns true for accepted.
        framework::SaveDialog::setAnswerer([&](QFileDialog& d) {
            d.selectFile(chosen);
            return true;
        });
        // The answerer refers to the local variable chosen, so it must be removed before the test
        // ends, also after a failed check.
        const auto clear = qScopeGuard([] { framework::SaveDialog::clearAnswerer(); });
        QTest::mouseClick(dialog.b_arquivo, Qt::LeftButton);
        QCOMPARE(dialog.caminho->text(), chosen + QStringLiteral(".xlsx")); // the dialog adds it

        // A cancelled dialog must leave the path from the first choice as it was.
        framework::SaveDialog::setAnswerer([](QFileDialog&) { return false; }); // cancelled
        QTest::mouseClick(dialog.b_arquivo, Qt::LeftButton);
        QCOMPARE(dialog.caminho->text(), chosen + QStringLiteral(".xlsx"));
    }

    // Drives the modal export dialog from the watch's body while exportar_relatorio() is still
    // running. Both exports go to the same path, and the number of sheets is read after each.
    void twoExportsFromOneDialogAddAnEmptySheet()
    {
        addProducts();
        TF_Print_Form5 form;
        db::Query& query = db_->query();
        auto report = fixtures::stockReport(1, 3);
        const QString path = db_->dir() + QStringLiteral("/duas.xlsx");
        std::vector<size_t> sheets;
        bool hiddenForm = false;
        // Becomes null by itself when the form is deleted, which is how the release is checked
        // after the dialog has gone.
        QPointer<TF_Print_Form5> hidden;
        whenShown([] { return F_RelatorioExportar(); },
                  [&] {
                      TF_RelatorioExportar* dialog = F_RelatorioExportar();
                      hidden = dialog->printForm();
                      // The dialog has a report form of its own that is not shown, and
                      // F_Print_Form5() gives that one rather than the form created in this test.
                      hiddenForm = hidden && F_Print_Form5() == hidden && !hidden->isVisible();
                      QCOMPARE(dialog->Q_Registro, &query);
                      QCOMPARE(dialog->ppRelatorio, report.get());
                      QCOMPARE(dialog->NumeroTotalColunas, 3);
                      dialog->caminho->setFocus();
                      QTest::keyClicks(dialog->caminho, path);
                      // One No for each of the two exports' questions.
                      answers_ = {MessageButton::No, MessageButton::No};
                      QTest::mouseClick(dialog->B_Localiza, Qt::LeftButton);
                      sheets.push_back(readXlsx(path).sheets.size());
                      QTest::mouseClick(dialog->B_Localiza, Qt::LeftButton);
                      sheets.push_back(readXlsx(path).sheets.size());
                      // Closes the dialog, which lets exportar_relatorio() return to the checks
                      // below.
                      QTest::keyClick(dialog->caminho, Qt::Key_Escape);
                      QVERIFY(!dialog->isVisible());
                  });
        form.exportar_relatorio(&query, report.get(), 3);
        QVERIFY(hiddenForm);
        // The first export leaves the data sheet and one empty sheet; the second, made from the
        // same dialog, leaves one empty sheet more.
        QCOMPARE(sheets, (std::vector<size_t>{2, 3}));
        QCOMPARE(boxes().size(), size_t(2)); // both exports ran and asked
        const XlsxContent last = readXlsx(path);
        // The first export left the query after its last record. Finding the second record in row
        // 3 again shows that the next export starts over from the first one.
        QCOMPARE(last.sheets[0].cells.at(QStringLiteral("A3")).value, QStringLiteral("ZZ SEM DADOS"));
        QVERIFY(last.sheets[1].cells.empty() && last.sheets[2].cells.empty());
        QVERIFY(hidden.isNull()); // released with the dialog
        // Null although the form of this test still exists: a form created directly does not
        // register itself there.
        QVERIFY(!F_Print_Form5());
    }
};

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestPrintForm)
#include "tst_print_form.moc"
