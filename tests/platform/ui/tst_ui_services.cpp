// The module's application object (dispatch of handlers, the silent abort, the default display),
// the hourglass guard, the message box service and the translation dispatcher.
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "erpdb/pg_database.h"
#include "pg_server.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/drivers.h"
#include "platform/errors.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_application.h"
#include "platform/ui/translation_dispatcher.h"
#include "platform/ui/translator.h"
#include "platform/ui/wait_cursor.h"
#include "tests/support/modal_watch.h"

using ui::MessageBox;
using ui::MessageButton;
using ui::MessageKind;

namespace {

// A widget that reports every paint.
class PaintProbe : public QWidget {
public:
    PaintProbe(QWidget* parent, std::function<void()> painted) : QWidget(parent), painted_(std::move(painted)) {}

protected:
    void paintEvent(QPaintEvent*) override { painted_(); }

private:
    std::function<void()> painted_;
};

enum class Thrown { PlatformError, DbError, StdException, Unknown, SilentAbort };

[[noreturn]] void throwOne(Thrown what)
{
    switch (what) {
    case Thrown::PlatformError: throw platform::Error(QStringLiteral("Código inválido"));
    case Thrown::DbError: throw db::DbError(QStringLiteral("ORA-00942: table or view does not exist"));
    case Thrown::StdException: throw std::runtime_error("bad thing");
    case Thrown::Unknown: throw 42;
    case Thrown::SilentAbort: throw platform::SilentAbort();
    }
    throw 0;
}

// Runs `look` once the next modal box has been shown, then closes the box with `button`; while
// the watch it gives lives.
std::unique_ptr<testsupport::ModalWatch> answerNextBox(std::function<void(QMessageBox*)> look, const QString& button)
{
    return std::make_unique<testsupport::ModalWatch>(
        [look = std::move(look), button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            look(box);
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button)
                    b->click();
        },
        [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; });
}

} // namespace

Q_DECLARE_METATYPE(Thrown)

class TestUiServices : public QObject {
    Q_OBJECT
    std::unique_ptr<ui::ModuleApplication> app_;
    std::vector<QString> handled_;

    void installHandler()
    {
        app_->setExceptionHandler([this](const std::exception& e) { handled_.push_back(platform::errorMessage(e)); });
    }

private slots:
    void initTestCase() { app_ = std::make_unique<ui::ModuleApplication>(); }
    void init()
    {
        handled_.clear();
        installHandler();
        app_->translation().setActiveLanguage(ui::Portuguese);
        MessageBox::clearAnswerer();
        MessageBox::clearRecorded();
    }
    void cleanupTestCase() { app_.reset(); }

    void handlerErrorsReachTheInstalledHandler_data()
    {
        QTest::addColumn<Thrown>("thrown");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("platform error") << Thrown::PlatformError << QStringList{QStringLiteral("Código inválido")};
        QTest::newRow("database error") << Thrown::DbError
                                        << QStringList{QStringLiteral("ORA-00942: table or view does not exist")};
        QTest::newRow("std exception") << Thrown::StdException << QStringList{QStringLiteral("bad thing")};
        QTest::newRow("unknown exception") << Thrown::Unknown << QStringList{QStringLiteral("Erro desconhecido.")};
        QTest::newRow("silent abort") << Thrown::SilentAbort << QStringList{};
    }
    // Through a real click on a button connected the module's way.
    void handlerErrorsReachTheInstalledHandler()
    {
        QFETCH(Thrown, thrown);
        QFETCH(QStringList, expected);
        QPushButton button;
        bool after = false;
        ui::connect(&button, &QPushButton::clicked, &button, [&] { throwOne(thrown); });
        ui::connect(&button, &QPushButton::clicked, &button, [&] { after = true; });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(QStringList(handled_.begin(), handled_.end()), expected);
        QVERIFY(after); // the event loop went on to the next handler
        QVERIFY(!QApplication::activeModalWidget());
    }

    void connectPassesSignalArguments()
    {
        QToolButton button;
        button.setCheckable(true);
        std::vector<bool> seen;
        ui::connect(&button, &QToolButton::toggled, &button, [&](bool on) { seen.push_back(on); });
        button.click();
        button.click();
        QCOMPARE(seen, (std::vector<bool>{true, false}));
    }

    // Before the module installs its handler, the platform's default display shows the text.
    void defaultDisplayBeforeAHandlerIsInstalled()
    {
        app_->setExceptionHandler(nullptr);
        QString shown;
        const auto answer = answerNextBox([&](QMessageBox* box) { shown = box->text(); }, QStringLiteral("OK"));
        app_->dispatch([] { throwOne(Thrown::PlatformError); });
        QCOMPARE(shown, QStringLiteral("Código inválido"));

        const testsupport::ModalWatch anyBox([](QWidget*) {});
        app_->dispatch([] { throwOne(Thrown::SilentAbort); });
        QCoreApplication::processEvents();
        QVERIFY(!anyBox.ran());
    }

    void handlerThatFailsDoesNotEscape()
    {
        // Nothing leaves dispatch; the default display shows the error and the handler's failure.
        app_->setExceptionHandler([](const std::exception&) { throw std::runtime_error("handler broke"); });
        QString shown;
        const auto answer = answerNextBox([&](QMessageBox* box) { shown = box->text(); }, QStringLiteral("OK"));
        app_->dispatch([] { throwOne(Thrown::DbError); });
        QCOMPARE(shown, QStringLiteral("ORA-00942: table or view does not exist\n\nhandler broke"));
    }

    void hourglassIsRestoredOnEveryPath()
    {
        QVERIFY(!QGuiApplication::overrideCursor());
        Qt::CursorShape during = Qt::ArrowCursor;
        app_->dispatch([&] {
            const ui::WaitCursor hourglass;
            during = QGuiApplication::overrideCursor()->shape();
            throwOne(Thrown::DbError);
        });
        QCOMPARE(during, Qt::WaitCursor);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(handled_.size(), size_t(1));
        {
            const ui::WaitCursor outer;
            {
                const ui::WaitCursor inner;
            }
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void longStatementKeepsWindowsPainted()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("x.db")));
        QVERIFY(file.open(QIODevice::WriteOnly)); // an empty file is an empty database
        file.close();
        const std::unique_ptr<db::Connection> connection = db::openSqlite(file.fileName());
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool running = false;
        bool paintedWhileRunning = false;
        PaintProbe probe(&window, [&] { paintedWhileRunning = paintedWhileRunning || running; });
        probe.resize(50, 50);
        probe.show();
        QCoreApplication::processEvents();
        int repaints = 0;
        Qt::CursorShape during = Qt::ArrowCursor;
        {
            const ui::BusyWait busy(*connection);
            during = QGuiApplication::overrideCursor()->shape();
            probe.update();
            running = true;
            // A statement that runs for a good fraction of a second inside one step.
            auto rows = connection->query(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 FROM DUAL UNION ALL "
                                                         "SELECT I + 1 FROM N WHERE I < 3000000) "
                                                         "SELECT COUNT(*) C FROM N"),
                                          {});
            std::vector<db::Value> row;
            QVERIFY(rows->next(row));
            QCOMPARE(row.at(0).toInteger(), 3000000);
            running = false;
            repaints = busy.repaints();
        }
        QCOMPARE(during, Qt::WaitCursor);
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(repaints > 0);
        QVERIFY(paintedWhileRunning);
        // Once the guard is gone the connection calls nothing back.
        running = true;
        paintedWhileRunning = false;
        probe.update();
        auto again =
            connection->query(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 FROM DUAL UNION ALL "
                                             "SELECT I + 1 FROM N WHERE I < 1000000) SELECT COUNT(*) C FROM N"),
                              {});
        std::vector<db::Value> row;
        QVERIFY(again->next(row));
        QVERIFY(!paintedWhileRunning);
    }

    // A statement that waits for the server: after a moment a small window says so, and its
    // Cancelar button, clicked, cancels the statement; the connection goes on serving.
    void serverWaitCanBeCancelled()
    {
        if (testpg::server().isEmpty())
            QSKIP("no PostgreSQL server (EST04_TEST_POSTGRES)");
        const QString server = testpg::sharedDatabase().connection();
        const auto holder = db::openPostgres(server);
        erpdb::execPostgres(*holder, "BEGIN; LOCK TABLE korvo_fis.empresa IN ACCESS EXCLUSIVE MODE");
        const auto connection = db::openPostgres(server);
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool noticeSeen = false;
        int windowClicks = 0;
        QPushButton behind(QStringLiteral("Atrás"), &window);
        behind.show();
        QObject::connect(&behind, &QPushButton::clicked, &behind, [&] { ++windowClicks; });
        // Once the notice is up: a click on the window behind it goes nowhere, one on Cancelar
        // cancels.
        QTimer poll;
        poll.setInterval(100);
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QLatin1String(ui::BusyWait::kNoticeName) || !w->isVisible())
                    continue;
                noticeSeen = true;
                poll.stop();
                QTest::mouseClick(&behind, Qt::LeftButton);
                auto* cancel = w->findChild<QPushButton*>(QString::fromLatin1(ui::BusyWait::kCancelName));
                QVERIFY(cancel);
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });
        poll.start();
        QString raised;
        try {
            const ui::BusyWait busy(*connection);
            connection->query(QStringLiteral("SELECT COUNT(*) FROM EMPRESA"), {});
        } catch (const db::DbError& e) {
            raised = e.message();
        }
        poll.stop();
        erpdb::execPostgres(*holder, "ROLLBACK");
        QVERIFY(noticeSeen);
        QVERIFY2(raised.contains(QLatin1String("ORA-01013")), qPrintable(raised));
        QCOMPARE(windowClicks, 0);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String(ui::BusyWait::kNoticeName));
        auto message = connection->query(QStringLiteral("select korvo.pkg_erro.mensagem_erro(:1) mensagem from dual"),
                                         {{QStringLiteral("1"), db::Value(raised)}});
        std::vector<db::Value> row;
        QVERIFY(message->next(row));
        QCOMPARE(row.at(0).toString(), QString::fromUtf8("Consulta cancelada pelo usuário."));
    }

    void windowOwnerIsTheHiddenMainWindow()
    {
        QWidget* owner = ui::windowOwner();
        QVERIFY(owner);
        QCOMPARE(owner, app_->mainWindow());
        QVERIFY(!owner->isVisible());
        QCOMPARE(ui::windowOwner(), owner); // once
    }

    void messageBoxSeamAnswersAndRecords()
    {
        MessageBox::setAnswerer([](const ui::MessageRecord& r) {
            return r.kind == MessageKind::Confirmation ? MessageButton::No : MessageButton::Ok;
        });
        MessageBox::warning(QStringLiteral("Informe a empresa."));
        QVERIFY(!MessageBox::confirm(QStringLiteral("Deseja atualizar?")));
        const MessageButton answer =
            MessageBox::ask(MessageKind::Confirmation, QStringLiteral("Sobrescrever?"),
                            {MessageButton::Yes, MessageButton::No}, QStringLiteral(".:: Processo Concluído ::."));
        QCOMPARE(answer, MessageButton::No);

        const auto& r = MessageBox::recorded();
        QCOMPARE(r.size(), size_t(3));
        QCOMPARE(r[0].kind, MessageKind::Warning);
        QCOMPARE(r[0].text, QStringLiteral("Informe a empresa."));
        QCOMPARE(r[0].caption, QStringLiteral("Aviso"));
        QCOMPARE(r[0].buttons, std::vector<MessageButton>{MessageButton::Ok});
        QCOMPARE(r[1].caption, QStringLiteral("Confirmação"));
        QCOMPARE(r[1].buttons, (std::vector<MessageButton>{MessageButton::Yes, MessageButton::No}));
        QCOMPARE(r[1].answer, MessageButton::No);
        QCOMPARE(r[2].caption, QStringLiteral(".:: Processo Concluído ::."));
    }

    void standardTextsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("captions"); // warning, error, information, confirmation
        QTest::addColumn<QStringList>("buttons");  // ok, yes, no, cancel
        QTest::newRow("portuguese") << 1
                                    << QStringList{QStringLiteral("Aviso"), QStringLiteral("Erro"),
                                                   QStringLiteral("Informação"), QStringLiteral("Confirmação")}
                                    << QStringList{QStringLiteral("OK"), QStringLiteral("&Sim"), QStringLiteral("&Não"),
                                                   QStringLiteral("Cancelar")};
        QTest::newRow("spanish") << 2
                                 << QStringList{QStringLiteral("Advertencia"), QStringLiteral("Error"),
                                                QStringLiteral("Información"), QStringLiteral("Confirmación")}
                                 << QStringList{QStringLiteral("OK"), QStringLiteral("&Sí"), QStringLiteral("&No"),
                                                QStringLiteral("Cancelar")};
        QTest::newRow("english") << 3
                                 << QStringList{QStringLiteral("Warning"), QStringLiteral("Error"),
                                                QStringLiteral("Information"), QStringLiteral("Confirm")}
                                 << QStringList{QStringLiteral("OK"), QStringLiteral("&Yes"), QStringLiteral("&No"),
                                                QStringLiteral("Cancel")};
        QTest::newRow("unknown number is portuguese")
            << 7
            << QStringList{QStringLiteral("Aviso"), QStringLiteral("Erro"), QStringLiteral("Informação"),
                           QStringLiteral("Confirmação")}
            << QStringList{QStringLiteral("OK"), QStringLiteral("&Sim"), QStringLiteral("&Não"),
                           QStringLiteral("Cancelar")};
    }
    void standardTextsFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, buttons);
        app_->translation().setActiveLanguage(language);
        const QStringList shownCaptions{
            MessageBox::caption(MessageKind::Warning), MessageBox::caption(MessageKind::Error),
            MessageBox::caption(MessageKind::Information), MessageBox::caption(MessageKind::Confirmation)};
        const QStringList shownButtons{
            MessageBox::buttonText(MessageButton::Ok), MessageBox::buttonText(MessageButton::Yes),
            MessageBox::buttonText(MessageButton::No), MessageBox::buttonText(MessageButton::Cancel)};
        QCOMPARE(shownCaptions, captions);
        QCOMPARE(shownButtons, buttons);
    }

    // Without the seam a real modal box comes up with the translated caption and buttons.
    void realBoxShowsCaptionAndButtons()
    {
        app_->translation().setActiveLanguage(ui::Spanish);
        QString caption;
        QStringList offered;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        const auto first = answerNextBox(
            [&](QMessageBox* box) {
                caption = box->windowTitle();
                icon = box->icon();
                for (QAbstractButton* b : box->buttons())
                    offered << b->text();
            },
            QStringLiteral("&No"));
        QVERIFY(!MessageBox::confirm(QStringLiteral("¿Continuar?")));
        QCOMPARE(caption, QStringLiteral("Confirmación"));
        QCOMPARE(icon, QMessageBox::Question);
        offered.sort();
        QCOMPARE(offered, (QStringList{QStringLiteral("&No"), QStringLiteral("&Sí")}));

        const auto second = answerNextBox([](QMessageBox*) {}, QStringLiteral("&Sí"));
        QVERIFY(MessageBox::confirm(QStringLiteral("¿Continuar?")));
    }

    void windowsFollowTheLanguage()
    {
        auto window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("F_Print_Form5"));
        auto* exit = new QToolButton(window.get());
        exit->setObjectName(QStringLiteral("B_Sair"));
        auto* table = new ui::Translator(window.get(), QStringLiteral("siLang_F_Print_Form5"));
        table->add({}, "windowTitle",
                   {QStringLiteral("Relatorio"), QStringLiteral("Reporte"), QStringLiteral("Report")});
        table->add(QStringLiteral("B_Sair"), "text",
                   {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
        table->add(QStringLiteral("B_Sair"), "toolTip",
                   {QStringLiteral("Fechar a janela"), QStringLiteral("Cierre la ventana"),
                    QStringLiteral("Close the window")});
        std::vector<int> callbacks;
        table->onRetranslate = [&](int language) { callbacks.push_back(language); };

        app_->translation().setActiveLanguage(ui::English);
        table->link();
        QCOMPARE(window->windowTitle(), QStringLiteral("Report")); // applied on linking
        QCOMPARE(exit->text(), QStringLiteral("E&xit"));

        app_->translation().setActiveLanguage(ui::Spanish);
        QCOMPARE(window->windowTitle(), QStringLiteral("Reporte"));
        QCOMPARE(exit->toolTip(), QStringLiteral("Cierre la ventana"));
        QCOMPARE(callbacks, (std::vector<int>{3, 2}));

        window.reset(); // a window that is gone is not retranslated
        app_->translation().setActiveLanguage(ui::Portuguese);
    }
};

QTEST_MAIN(TestUiServices)
#include "tst_ui_services.moc"
