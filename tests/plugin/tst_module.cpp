// The module's start-up, DBSync, the report call with its clock check, LibExit, and the shared
// query routines, in-process on the embedded database.
#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include "erpdb/objects_version.h"
#include "errors/U_Erro.h"
#include "errors/modal.h"
#include "platform/clock.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/format_settings.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_application.h"
#include "platform/ui/translation_dispatcher.h"
#include "plugin/module.h"
#include "session/U_Datamodule_Library.h"
#include "session/U_KORVO.h"
#include "stock_age/U_RIdadeEstoque.h"
#include "support/test_database.h"

using plugin::Module;

// Module::current() is one object for the whole process: initTestCase starts it and
// cleanupTestCase ends it, while each test gets a database of its own from init. What a test
// leaves in the module, such as the language, therefore carries over to the next one until a sync
// changes it.
class TestModule : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db_;

    // Calls dbSync as a host would, with the handle of this test's database. The sync reads and
    // deletes the session rows, so a test has to insert its KORVO_SESSION rows before calling
    // this.
    void sync(const char* session = "Default", const char* driver = "SQLITE")
    {
        const Est04ConnectionHandle handle{session, driver, db_->handle()};
        Module::current().dbSync(&handle);
    }
    // DataModule_Library() gives null after libExit, so this may be called only between startUp
    // and libExit.
    db::Database& database() { return DataModule_Library()->Database1; }

private slots:
    void initTestCase()
    {
        Module::startUp();
        QCOMPARE(platform::FormatSettings::instance().shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    }
    void cleanupTestCase()
    {
        // The data module goes with libExit, ahead of shutDown, and the null check between the two
        // calls proves it.
        Module::current().libExit();
        QVERIFY(DataModule_Library() == nullptr);
        Module::shutDown();
    }
    void init()
    {
        db_ = std::make_unique<TestDatabase>();
        // Message boxes are recorded for the whole process. Clearing the record lets a test count
        // its own messages from zero, and the answerer replies Ok so that no box waits for a user.
        ui::MessageBox::clearRecorded();
        ui::MessageBox::setAnswerer([](const ui::MessageRecord&) { return ui::MessageButton::Ok; });
    }
    void cleanup()
    {
        // The module's database may still hold the handle adopted from db_, so it is closed before
        // db_ destroys the connection behind that handle.
        database().close();
        db_.reset();
    }

    void sessionRowsBecomeTheParameterList()
    {
        // The third column sets the order of the list: LANGUAGE (1), DEFAULT COMPANY (2), XY (3).
        // Each *BDE* in a name is removed, not just the leading one, so *BDE*X*BDE*Y becomes XY.
        // The lower-case prefix does not match: that row stays out of the list despite its order
        // of 0, and stays in the table.
        db_->exec(QStringLiteral("INSERT INTO KORVO_SESSION VALUES ('*BDE*DEFAULT COMPANY', '5', 2),"
                                 " ('*BDE*LANGUAGE', '2', 1), ('*BDE*X*BDE*Y', 'v', 3), ('*bde*LOWER', 'z', 0)"));
        sync();
        QCOMPARE(database().params(), QStringList({QStringLiteral("LANGUAGE=2"), QStringLiteral("DEFAULT COMPANY=5"),
                                                   QStringLiteral("XY=v")}));
        QVERIFY(database().adopted());
        QCOMPARE(DataModule_Library()->language(), 2);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT GROUP_CONCAT(NAME) FROM KORVO_SESSION")),
                 QStringLiteral("*bde*LOWER"));
    }

    void parameterTextEndsLinesWithCrLf()
    {
        // This first pair is used up by the sync. The same rows are inserted again after the
        // database has been closed and adopted by hand, so that LeParametrosSessao finds them
        // itself.
        db_->exec(QStringLiteral("INSERT INTO KORVO_SESSION VALUES ('*BDE*A', '1', 1), ('*BDE*B', '', 2)"));
        sync();
        database().close();
        database().adopt(QStringLiteral("Default"), QStringLiteral("SQLITE"), db_->handle());
        db_->exec(QStringLiteral("INSERT INTO KORVO_SESSION VALUES ('*BDE*A', '1', 1), ('*BDE*B', '', 2)"));
        // An empty value still gives a line, "B=", and the last line ends with CR LF too. The
        // second call returns an empty text because the first one deleted the rows it read.
        QCOMPARE(LeParametrosSessao(), QStringLiteral("A=1\r\nB=\r\n"));
        QCOMPARE(LeParametrosSessao(), QString());
    }

    void language_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("language");
        // The number in the row becomes the language, and the parameter's name matches in either
        // case. A value that is not a number, or no LANGUAGE row at all, gives language 1.
        QTest::newRow("spanish") << QStringLiteral("('*BDE*LANGUAGE', '2', 1)") << 2;
        QTest::newRow("english") << QStringLiteral("('*BDE*language', '3', 1)") << 3;
        QTest::newRow("not a number") << QStringLiteral("('*BDE*LANGUAGE', 'en', 1)") << 1;
        QTest::newRow("missing") << QStringLiteral("('*BDE*OTHER', '3', 1)") << 1;
    }
    void language()
    {
        QFETCH(QString, rows);
        QFETCH(int, language);
        // Starts from 3 so that the rows expecting 1 or 2 pass only if the sync really changes the
        // language, the fall-back to 1 included.
        DataModule_Library()->setLanguage(3);
        db_->exec(QStringLiteral("INSERT INTO KORVO_SESSION VALUES ") + rows);
        sync();
        QCOMPARE(DataModule_Library()->language(), language);
        // The data module and the translation dispatcher each hold a language, and the sync has to
        // set both.
        QCOMPARE(ui::ModuleApplication::instance().translation().activeLanguage(), language);
    }

    void noSessionRowsEmptyTheList()
    {
        // With no rows the sync still succeeds. It leaves an empty parameter list and language 1,
        // whatever an earlier test had set.
        sync();
        QCOMPARE(database().params(), QStringList());
        QCOMPARE(DataModule_Library()->language(), 1);
    }

    void secondSyncClosesOpenDataSets()
    {
        sync();
        // The query is open on the connection of the first sync. The second sync adopts the handle
        // anew, and a data set left open across that would keep a cursor from the earlier
        // connection.
        db::Query q(QStringLiteral("Data_Base"));
        q.setSql({QStringLiteral("SELECT * FROM EMPRESA")});
        q.open();
        sync();
        QVERIFY(!q.active());
    }

    void foreignHandlesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("session");
        QTest::addColumn<QByteArray>("driver");
        // Each row has one wrong part and one right part, so the session name and the driver name
        // are each shown to be enough for a refusal.
        QTest::newRow("other session") << QByteArray("Session2") << QByteArray("SQLITE");
        QTest::newRow("unknown driver") << QByteArray("Default") << QByteArray("ORACLE");
    }
    void foreignHandlesAreRefused()
    {
        QFETCH(QByteArray, session);
        QFETCH(QByteArray, driver);
        // The handle takes plain char pointers. The two QByteArrays live until the end of the
        // test, so the pointers stay valid throughout the call.
        QVERIFY_THROWS_EXCEPTION(db::DbError, sync(session.constData(), driver.constData()));
    }

    void clockLimit_data()
    {
        QTest::addColumn<double>("difference");
        QTest::addColumn<bool>("accepted");
        // Times are counted in days, so a second is 1/86400 and three hours are 3/24 = 0.125. The
        // limit itself is accepted in both directions, and one second more is refused.
        const double second = 1.0 / 86400;
        QTest::newRow("equal") << 0.0 << true;
        QTest::newRow("three hours ahead") << 0.125 << true;
        QTest::newRow("three hours behind") << -0.125 << true;
        QTest::newRow("three hours and a second ahead") << 0.125 + second << false;
        QTest::newRow("three hours and a second behind") << -0.125 - second << false;
    }
    void clockLimit()
    {
        QFETCH(double, difference);
        QFETCH(bool, accepted);
        // 46000.5 and 0.125 are both exact in binary, so their sum 46000.625 is exact as well and
        // the rows at the limit are not blurred by rounding.
        const double local = 46000.5;
        QCOMPARE(plugin::clockWithinLimit(local + difference, local), accepted);
    }

    void modalReportChecksTheServerClock_data()
    {
        // Uses the same differences as clockLimit, but sends them through the whole report call,
        // with the offset applied to the database's clock.
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("shown");
        const double second = 1.0 / 86400;
        QTest::newRow("same clock") << 0.0 << true;
        QTest::newRow("server three hours ahead") << 0.125 << true;
        QTest::newRow("server three hours behind") << -0.125 << true;
        QTest::newRow("server three hours and a second ahead") << 0.125 + second << false;
        QTest::newRow("server three hours and a second behind") << -0.125 - second << false;
    }
    void modalReportChecksTheServerClock()
    {
        QFETCH(double, offset);
        QFETCH(bool, shown);
        sync();
        // Both clocks to the second, so that the difference is exactly the server's offset.
        platform::Clock::set([] {
            // A QTime built from hour, minute and second has zero milliseconds. With the fraction
            // kept, a local 12:00:00.4 against a server's 09:00:00 would be 0.4 seconds past the
            // limit, and the row for exactly three hours behind would fail.
            const QDateTime now = QDateTime::currentDateTime();
            return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
        });
        // Seventeen significant digits carry a double through text and back unchanged, so the
        // server gets exactly the offset of the row.
        db_->exec(QStringLiteral("SELECT EST04_SET_CLOCK_OFFSET(%1)").arg(offset, 0, 'g', 17));
        bool opened = false;
        // The window lets pending events run while it is made, so the probe waits for it.
        QTimer probe;
        // openReport(true) does not return while the window is open, so a timer running in the
        // window's event loop has to close it. The title is compared before closing, which tells
        // the report from another modal window. If the report is refused, opened stays false.
        connect(&probe, &QTimer::timeout, this, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = w->windowTitle() == QStringLiteral("EST04 - Relatório de Idade do Estoque");
                w->close();
            }
        });
        probe.start(10);
        Module::current().openReport(true);
        probe.stop();
        // Done before the first check: a failing QCOMPARE returns from the test at once and would
        // leave the replaced clock in place for later tests.
        platform::Clock::set({});
        QCOMPARE(opened, shown);
        if (shown) {
            QVERIFY(ui::MessageBox::recorded().empty());
        } else {
            // A refusal gives exactly one message. The size is checked first, since the next two
            // lines read element 0.
            QCOMPARE(ui::MessageBox::recorded().size(), size_t(1));
            QCOMPARE(ui::MessageBox::recorded()[0].kind, ui::MessageKind::Warning);
            QCOMPARE(ui::MessageBox::recorded()[0].text,
                     QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        }
        QVERIFY(Module::current().lastReportWindow() == nullptr); // destroyed before the call returned
    }

    void nonModalReportsStayOpen()
    {
        // The server is set five days off, far past the three hours that stop a modal report, and
        // still both windows open without a message.
        sync();
        db_->exec(QStringLiteral("SELECT EST04_SET_CLOCK_OFFSET(5)")); // no clock check
        Module::current().openReport(false);
        // A QPointer turns null when its widget is destroyed. Testing first after the second call
        // therefore proves that the second report did not replace the first window.
        QPointer<QWidget> first = Module::current().lastReportWindow();
        Module::current().openReport(false);
        QPointer<QWidget> second = Module::current().lastReportWindow();
        QVERIFY(first && second && first != second);
        QVERIFY(first->isVisible() && second->isVisible());
        QVERIFY(ui::MessageBox::recorded().empty());
        // Non-modal windows outlive the call that opened them, so the test deletes them itself
        // before cleanup closes the database.
        delete first.data();
        delete second.data();
    }

    // A database whose objects are of another version, or no ERP database at all, is refused
    // before the report window opens: the error window names it and says what to do, in the
    // language the host's parameter sets (the command line's follows the locale).
    void reportRefusesAnotherObjectsVersion_data()
    {
        // The change is SQL that is run before the sync. In the messages @db marks the place of
        // the file name, which is not known yet: Qt Test builds the rows before init creates a
        // database.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        const QString older =
            QStringLiteral("@db was made by an older version of EST04 (objects version 1); run: est04 upgrade-db @db");
        const QString newer =
            QStringLiteral("@db was made by a newer version (%1); this EST04 knows up to %2")
                .arg(QString::number(erpdb::kObjectsVersion + 1), QString::number(erpdb::kObjectsVersion));
        const QString none = QStringLiteral("@db is not an ERP database (it has no table PARAM_REL_IDADE_ESTOQUE)");
        const QString olderVersion = QStringLiteral("DROP TABLE EST04_OBJECTS_VERSION");
        const QString newerVersion =
            QStringLiteral("UPDATE EST04_OBJECTS_VERSION SET VERSION = %1").arg(erpdb::kObjectsVersion + 1);
        // With the version table alone gone, the database counts as version 1.
        // PARAM_REL_IDADE_ESTOQUE has to go too before it counts as no ERP database.
        const QString noErp = QStringLiteral("DROP TABLE EST04_OBJECTS_VERSION; DROP TABLE PARAM_REL_IDADE_ESTOQUE");
        // Runs the three changes in both modes, six rows in English (3). The rows after the loop
        // cover Portuguese (1) and Spanish (2) in one mode each.
        for (const bool modal : {true, false}) {
            const QString how = modal ? QStringLiteral(", modal") : QStringLiteral(", non-modal");
            // Version 1 differs from this version by the version's record alone.
            QTest::newRow(qPrintable(QStringLiteral("older") + how)) << olderVersion << modal << 3 << older;
            QTest::newRow(qPrintable(QStringLiteral("newer") + how)) << newerVersion << modal << 3 << newer;
            QTest::newRow(qPrintable(QStringLiteral("no ERP database") + how)) << noErp << modal << 3 << none;
        }
        QTest::newRow("older, Portuguese")
            << olderVersion << true << 1
            << QString::fromUtf8("@db vem de uma versão mais antiga do EST04 (versão dos objetos 1); "
                                 "execute: est04 upgrade-db @db");
        QTest::newRow("newer, Portuguese")
            << newerVersion << false << 1
            << QString::fromUtf8("@db vem de uma versão mais nova (%1); este EST04 conhece até a %2")
                   .arg(QString::number(erpdb::kObjectsVersion + 1), QString::number(erpdb::kObjectsVersion));
        QTest::newRow("no ERP database, Portuguese")
            << noErp << true << 1
            << QString::fromUtf8("@db não é um banco de dados do ERP (não tem a tabela PARAM_REL_IDADE_ESTOQUE)");
        QTest::newRow("older, Spanish")
            << olderVersion << false << 2
            << QString::fromUtf8("@db proviene de una versión anterior de EST04 (versión de los objetos 1); "
                                 "ejecute: est04 upgrade-db @db");
    }
    void reportRefusesAnotherObjectsVersion()
    {
        QFETCH(QString, change);
        QFETCH(bool, modal);
        QFETCH(int, language);
        QFETCH(QString, message);
        db_->exec(change);
        // SERVER NAME gives the module the name that the message shows for the database. Both rows
        // have to be in place before the sync, which also takes the language from them.
        db_->exec(QStringLiteral("INSERT INTO KORVO_SESSION VALUES ('*BDE*SERVER NAME', '%1', 1)").arg(db_->file()));
        db_->exec(QStringLiteral("INSERT INTO KORVO_SESSION VALUES ('*BDE*LANGUAGE', '%1', 2)").arg(language));
        sync();
        message.replace(QLatin1String("@db"), db_->file());
        QString shown;
        bool seen = false;
        // Registered before openReport because the error window is shown and closed during that
        // call, for a non-modal report too. The handler copies the text while the window exists,
        // and reject() lets the call go on.
        modal::whenShown<TF_Erro>(
            this,
            [&](TF_Erro& window) {
                shown = window.Memo1->toPlainText();
                window.reject();
            },
            &seen);
        // Counts the report windows shown from here on. A null lastReportWindow would not be
        // enough, since it is also null after a modal report that was shown and closed.
        const modal::ShowCounter<TF_RIdadeEstoque> reports;
        Module::current().openReport(modal);
        QVERIFY(seen);
        QCOMPARE(shown, message);
        QCOMPARE(reports.count(), 0);
        QVERIFY(Module::current().lastReportWindow() == nullptr);
    }

    // ---- shared query routines ----

    void nomeEmpresa_data()
    {
        QTest::addColumn<double>("codigo");
        QTest::addColumn<QString>("nome");
        // Code 0 and negative codes mean all companies, while an unknown code gives an empty name.
        // Only ASCII letters are put in upper case, so "São" becomes "SãO".
        QTest::newRow("all") << 0.0 << QStringLiteral("<Todas>");
        QTest::newRow("negative") << -3.0 << QStringLiteral("<Todas>");
        QTest::newRow("missing") << 77.0 << QString();
        QTest::newRow("accents keep their case") << 1.0 << QStringLiteral("FRIGORíFICO SãO JOãO LTDA");
    }
    void nomeEmpresa()
    {
        QFETCH(double, codigo);
        QFETCH(QString, nome);
        sync();
        db_->exec(QStringLiteral(
            "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico São João Ltda')"));
        QCOMPARE(NomeEmpresa(codigo), nome);
    }

    void buscaCampo()
    {
        sync();
        // The store has code 3 and belongs to company 2, so the two lookups below differ only in
        // whether the extra condition fits the row.
        db_->exec(QStringLiteral(
            "INSERT INTO LINHA VALUES (10, '0101', 'Bovinos'); INSERT INTO LINHA VALUES (11, '0102', 'X');"
            "UPDATE LINHA SET DESCRICAO = DESCRICAO WHERE 0;"
            "INSERT INTO ALMOXARIFADO VALUES (3, 'Câmara 3', 2, 1)"));
        // The key is passed as text, which keeps the leading zero of "0101". The extra condition
        // is empty, so the key alone selects the row.
        const auto linha = [](const QString& codigo) {
            return BuscaCampo(QStringLiteral("KORVO_VEN.LINHA"), QStringLiteral("SEQUENCIAL_LINHA"),
                              QStringLiteral("CODIGO_LINHA"), QString(), db::Value(codigo));
        };
        QCOMPARE(linha(QStringLiteral("0101")).toInteger(), 10);
        QVERIFY(linha(QStringLiteral("9999")).isNull());
        const db::Value nome =
            BuscaCampo(QStringLiteral("KORVO_MAT.ALMOXARIFADO"), QStringLiteral("NOME"),
                       QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("CODIGO_EMPRESA = 2"), db::Value(3.0));
        QCOMPARE(nome.toString(), QStringLiteral("Câmara 3"));
        QVERIFY(BuscaCampo(QStringLiteral("KORVO_MAT.ALMOXARIFADO"), QStringLiteral("NOME"),
                           QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("CODIGO_EMPRESA = 1"), db::Value(3.0))
                    .isNull());
        // Here the row exists but its LOGOTIPO is null. The result is null just as for a missing
        // row, so a caller cannot tell the two apart.
        db_->exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (4, 'Sem logo')"));
        QVERIFY(BuscaCampo(QStringLiteral("KORVO_FIS.EMPRESA"), QStringLiteral("LOGOTIPO"),
                           QStringLiteral("CODIGO_EMPRESA"), QString(), db::Value(4))
                    .isNull());
    }

    void currentCompanyAndLogo()
    {
        sync();
        QCOMPARE(EmpresaAtual().toInteger(), 0); // no company set: GET_EMPRESA gives null
        QVERIFY(LogotipoEmpresa() == nullptr);
        // The logo is encoded as BMP in memory and stored as a bound parameter, because raw bytes
        // cannot be written into the SQL text. The 8 by 4 size is what the test recognises after
        // decoding.
        QImage logo(8, 4, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "BMP");
        db::Database& d = database();
        d.execute(QStringLiteral(
                      "INSERT INTO KORVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (2, 'B', :logo)"),
                  {{QStringLiteral("logo"), db::Value(bmp)}});
        DataModule_Library()->SetEmpresa(2);
        QCOMPARE(EmpresaAtual().toInteger(), 2);
        const std::unique_ptr<QImage> image = LogotipoEmpresa();
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(8, 4));
        d.close(); // no connection and no parameters to open one: still no error, just no logo
        // Parameters left in the list could let the next query open a connection by itself, as the
        // next test does.
        d.setParams({});
        QVERIFY(LogotipoEmpresa() == nullptr);
    }

    void ownConnectionSetsUpTheSession()
    {
        // After the sync the adopted connection is closed and replaced by a SERVER NAME parameter
        // alone, so the query in EmpresaAtual has to open the database itself.
        sync();
        database().close();
        database().setParams({QStringLiteral("SERVER NAME=") + db_->file()});
        // The role's password is the module's configuration (set up by initTestCase's environment).
        const QByteArray hash = QCryptographicHash::hash("saltsegredo", QCryptographicHash::Sha256).toHex();
        // The stored hash is the SHA-256, in hex, of the salt followed by the password. It fits
        // only if that password equals the one main writes to the settings file.
        db_->exec(QStringLiteral("INSERT INTO KORVO_ROLE VALUES ('KORVO_USER', 'salt', '%1')")
                      .arg(QString::fromLatin1(hash)));
        QCOMPARE(EmpresaAtual().toInteger(), 1); // no DEFAULT COMPANY: company 1
    }
};

int main(int argc, char** argv)
{
    // The module's configuration lives in a folder of the test's own.
    QTemporaryDir config;
    // Set before the application and the module exist, so that neither looks for settings in the
    // user's own folder.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    {
        // The inner block ends the life of the QSettings object, whose destructor writes the file
        // to disk before the tests start.
        QSettings settings(config.path() + QStringLiteral("/korvo/est04.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("connection/rolePassword"), QStringLiteral("segredo"));
    }
    QApplication app(argc, argv);
    TestModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_module.moc"
