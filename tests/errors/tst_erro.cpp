// The error window as the module's exception handler, in-process on the embedded database with
// real clicks and keys: handler errors of a lookup dialog and of the preview reach it, the ERP's
// message in the memo, the technical text on the clipboard, the silent abort, the accounting
// path with its clean-up whatever happens, and the default display when the window itself fails.
#include <sqlite3.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>

#include "errors/U_Erro.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/NumEdit.h"
#include "framework/U_Preview.h"
#include "session/U_Datamodule_Library.h"
#include "plugin/module.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "modal.h"
#include "platform/db/db_error.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/module_application.h"
#include "support/preview_report.h"
#include "support/test_database.h"

using plugin::Module;

namespace {

struct Seen {
    QString memo;
    QString tecnica;
};

// Reads the error window when it shows and closes it with a real click on OK.
void readAndClickOk(QObject* context, Seen& seen, bool* shown = nullptr)
{
    modal::whenShown<TF_Erro>(
        context,
        [&seen](TF_Erro& w) {
            seen = {w.textoMemo(), w.sMensagemTecnica};
            QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
        },
        shown);
}

// Reads the platform's message box when it shows and closes it with Enter.
void readAndPressEnter(QObject* context, QString& text, bool* shown)
{
    modal::whenShown<QMessageBox>(
        context,
        [&text](QMessageBox& box) {
            text = box.text();
            QTest::keyClick(&box, Qt::Key_Return);
        },
        shown);
}

void raise(const QString& message)
{
    ui::dispatch([message] { throw db::DbError(message, 1); });
}

// Refuses every read of the inconsistency table's columns.
int denyReadingInconsistencies(void*, int action, const char* table, const char*, const char*, const char*)
{
    return action == SQLITE_READ && table && qstricmp(table, "INCONSISTENCIA_CONTABILIZACAO") == 0 ? SQLITE_DENY
                                                                                                   : SQLITE_OK;
}

QString crlfLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace

class TestErro : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db_;
    platform::FormatSettings savedSettings_;

    void sync()
    {
        const Est04ConnectionHandle handle{"Default", "SQLITE", db_->handle()};
        Module::current().dbSync(&handle);
    }
    void pendingInconsistencies(int rows)
    {
        if (rows == 0)
            return;
        db_->exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO INCONSISTENCIA_PENDENTE SELECT 1, 46000 + i, 'CH' || i, 'NF', 'DOC-' || i, "
                           "'Conta contábil não informada para o documento ' || i FROM n")
                .arg(rows));
    }
    int rowsOf(const char* table)
    {
        return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1StringView(table))).toInt();
    }

private slots:
    void initTestCase()
    {
        Module::startUp();
        savedSettings_ = platform::FormatSettings::instance();
        platform::FormatSettings::instance().decimalSeparator = QLatin1Char(',');
        platform::FormatSettings::instance().thousandSeparator = QLatin1Char('.');
    }
    void cleanupTestCase()
    {
        platform::FormatSettings::instance() = savedSettings_;
        Module::current().libExit();
        QVERIFY(F_Erro() == nullptr);
        Module::shutDown();
    }
    void init()
    {
        db_ = std::make_unique<TestDatabase>();
        sync();
        F_Erro()->sMensagemTecnica = QStringLiteral("antes");
        F_Erro()->Memo1->setPlainText(QStringLiteral("antes"));
    }
    void cleanup()
    {
        DataModule_Library()->Database1.close();
        db_.reset();
    }

    void windowLayout()
    {
        TF_Erro& w = *F_Erro();
        QCOMPARE(w.windowTitle(), QStringLiteral("Mensagem"));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.size(), QSize(479, 208));
        QCOMPARE(w.Image1->geometry(), QRect(0, 0, 479, 208));
        QCOMPARE(w.Image1->pixmap().size(), QSize(479, 208));
        QCOMPARE(w.Image2->geometry(), QRect(164, 14, 53, 57));
        QCOMPARE(w.Memo1->geometry(), QRect(159, 71, 305, 90));
        QVERIFY(w.Memo1->isReadOnly());
        QCOMPARE(w.SpeedButton1->geometry(), QRect(270, 169, 100, 25));
        QCOMPARE(w.SpeedButton1->text(), QStringLiteral("&OK"));
        QCOMPARE(w.PopupMenu1->actions(), QList<QAction*>({w.Copiarinformaestcnicas1, w.Fechar1}));
        QCOMPARE(w.Copiarinformaestcnicas1->text(), QString::fromUtf8("Copiar informações técnicas"));
    }

    void lookupDialogErrorReachesTheErrorWindow()
    {
        QObject scope; // ends the answering of modal windows with the test
        // A hundred companies; the statement fails on the last one only, which the dialog does not
        // read until a click on a title orders the rows (and so reads them all).
        db_->exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                           "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) SELECT i, 'EMPRESA ' || i FROM n"));
        const QString sql = QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM KORVO_FIS.EMPRESA "
                                           "WHERE TO_NUMBER(DECODE(CODIGO_EMPRESA, 100, 'x', '1')) = 1");
        Seen seen;
        bool errorShown = false;
        bool dialogShown = false;
        modal::whenShown<TF_PesquisaGlobal5>(
            &scope,
            [&](TF_PesquisaGlobal5& d) {
                readAndClickOk(&scope, seen, &errorShown);
                QHeaderView* titles = d.DBGrid1->horizontalHeader();
                const int column = d.DBGrid1->columnCount() - 1;
                QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                                  QPoint(titles->sectionViewportPosition(column) + 5, titles->height() / 2));
                QVERIFY(d.isVisible()); // the error does not close the dialog
                QTest::mouseClick(d.B_Cancela, Qt::LeftButton);
            },
            &dialogShown);
        QVERIFY(F_PesquisaGlobal5()->Open(sql, 1, 2, 1, pgSingle).isNull());
        QVERIFY(dialogShown);
        QVERIFY(errorShown);
        QVERIFY2(seen.tecnica.contains(QStringLiteral("ORA-01722")), qPrintable(seen.tecnica));
        QCOMPARE(seen.memo, QString::fromUtf8("Número inválido: verifique os valores numéricos informados."));
    }

    void previewErrorReachesTheErrorWindow()
    {
        QObject scope; // ends the answering of modal windows with the test
        auto report = fixtures::stockReport(6, 30);
        TF_Preview preview;
        Seen seen;
        bool errorShown = false;
        modal::whenShown<TF_Preview>(&scope, [&](TF_Preview& p) {
            if (!QTest::qWaitForWindowActive(&p)) {
                p.close();
                return;
            }
            p.NumEdit1->setBeeper([] {});
            QApplication::clipboard()->setText(QStringLiteral("2,5"));
            p.NumEdit1->selectAll();
            QTest::keyClick(p.NumEdit1, Qt::Key_V, Qt::ControlModifier); // over the page number
            readAndClickOk(&scope, seen, &errorShown);
            QTest::keyClick(p.NumEdit1, Qt::Key_Return);
            p.close();
        });
        preview.Execute(*report);
        QVERIFY(errorShown);
        const QString expected = QString::fromUtf8("'2,5' não é um valor inteiro válido");
        QCOMPARE(seen.tecnica, expected);
        QCOMPARE(seen.memo, expected); // already the user's words: the message function keeps it
    }

    void silentAbortShowsNothing()
    {
        modal::ShowCounter<TF_Erro> shows;
        ui::dispatch([] { throw platform::SilentAbort(); });
        QCOMPARE(shows.count(), 0);
        QCOMPARE(F_Erro()->sMensagemTecnica, QStringLiteral("antes"));
        QCOMPARE(F_Erro()->textoMemo(), QStringLiteral("antes"));
    }

    void twoErrorsInARowReplaceMemoAndRawText()
    {
        QObject scope; // ends the answering of modal windows with the test
        Seen first;
        readAndClickOk(&scope, first);
        raise(QStringLiteral("UNIQUE constraint failed: EMPRESA.CODIGO_EMPRESA"));
        QVERIFY(first.memo.startsWith(QString::fromUtf8("Registro já cadastrado")));
        QCOMPARE(first.tecnica, QStringLiteral("UNIQUE constraint failed: EMPRESA.CODIGO_EMPRESA"));

        // The second one closed with Enter in the memo.
        Seen second;
        bool shown = false;
        modal::whenShown<TF_Erro>(
            &scope,
            [&](TF_Erro& w) {
                second = {w.textoMemo(), w.sMensagemTecnica};
                QVERIFY(QTest::qWaitForWindowActive(&w));
                QCOMPARE(QApplication::focusWidget(), w.Memo1);
                QTest::keyClick(w.Memo1, Qt::Key_Return);
            },
            &shown);
        raise(QStringLiteral("Falha sem tradução"));
        QVERIFY(shown);
        QVERIFY(!F_Erro()->isVisible());
        QCOMPARE(second.memo, QStringLiteral("Falha sem tradução"));
        QCOMPARE(second.tecnica, QStringLiteral("Falha sem tradução"));
        QCOMPARE(F_Erro()->sMensagemTecnica, QStringLiteral("Falha sem tradução"));
    }

    void copyPutsTheFiveLinesOnTheClipboard_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("memo"); // as the memo gives it, line breaks as CR LF
        QTest::addColumn<int>("lines");    // the lines the memo shows
        QTest::newRow("engine error") << QStringLiteral("no such column: X")
                                      << QString::fromUtf8(
                                             "O banco de dados não tem um campo de que o sistema precisa. "
                                             "Verifique se o banco de dados foi atualizado para esta "
                                             "versão do sistema ou procure o suporte.")
                                      << 1;
        // The stored messages break their lines with LF, CR LF and CR: each break is one break.
        const struct {
            const char* code;
            const char* breaks;
        } stored[] = {{"ORA-20999", "LF"}, {"ORA-20998", "CR LF"}, {"ORA-20997", "CR"}};
        for (const auto& m : stored)
            QTest::newRow(qPrintable(QStringLiteral("message of two lines, %1").arg(QLatin1String(m.breaks))))
                << QLatin1String(m.code) + QStringLiteral(": duas linhas")
                << QStringLiteral("Primeira linha\r\nSegunda linha") << 2;
        QTest::newRow("message of three lines, CR LF then CR")
            << QStringLiteral("ORA-20996: tres linhas") << QStringLiteral("Um\r\nDois\r\nTres") << 3;
        QTest::newRow("message function gives null") << QString() << QString() << 1;
    }
    void copyPutsTheFiveLinesOnTheClipboard()
    {
        QObject scope; // ends the answering of modal windows with the test
        QFETCH(QString, raw);
        QFETCH(QString, memo);
        QFETCH(int, lines);
        db_->exec(QStringLiteral(
            "INSERT INTO ERRO_MENSAGEM VALUES ('ORA-20999', 'Primeira linha' || char(10) || 'Segunda linha'),"
            " ('ORA-20998', 'Primeira linha' || char(13) || char(10) || 'Segunda linha'),"
            " ('ORA-20997', 'Primeira linha' || char(13) || 'Segunda linha'),"
            " ('ORA-20996', 'Um' || char(13) || char(10) || 'Dois' || char(13) || 'Tres')"));
        QApplication::clipboard()->clear();
        bool shown = false;
        modal::whenShown<TF_Erro>(
            &scope,
            [&](TF_Erro& w) {
                // The memo's menu, by the context-menu event a right click makes, then its item by
                // a click.
                const QPoint at(20, 10);
                QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, w.Memo1->viewport()->mapToGlobal(at));
                QApplication::sendEvent(w.Memo1->viewport(), &rightClick);
                QTRY_VERIFY(w.PopupMenu1->isVisible());
                QTest::mouseClick(w.PopupMenu1, Qt::LeftButton, {},
                                  w.PopupMenu1->actionGeometry(w.Copiarinformaestcnicas1).center());
                QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
            },
            &shown);
        raise(raw);
        QVERIFY(shown);
        QCOMPARE(F_Erro()->textoMemo(), memo);
        // What the memo shows: its lines, none of them empty and none holding a carriage return.
        const QString shownText = F_Erro()->Memo1->toPlainText();
        QCOMPARE(F_Erro()->Memo1->document()->blockCount(), lines);
        QVERIFY2(!shownText.contains(QLatin1Char('\r')) && !shownText.contains(QStringLiteral("\n\n")),
                 qPrintable(shownText));
        QCOMPARE(QApplication::clipboard()->text(),
                 crlfLines({QStringLiteral("****** Mensagem Exibida ******"), memo, QString(),
                            QString::fromUtf8("****** Mensagem Técnica ******"), raw}));
    }

    void accountingPath_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("pending");
        QTest::addColumn<bool>("inconsistencies"); // the inconsistency window shows
        QTest::addColumn<bool>("errorWindow");     // the error window shows
        const QString marked =
            QStringLiteral("ORA-20100: lançamento recusado CTB_ONLINE conta 3.1.01 sem centro de custo");
        QTest::newRow("marker in the middle") << marked << 3 << true << false;
        QTest::newRow("marker in lower case") << QStringLiteral("ORA-20100: recusado ctb_online") << 3 << false << true;
        QTest::newRow("no inconsistency rows") << marked << 0 << false << false;
    }
    void accountingPath()
    {
        QObject scope; // ends the answering of modal windows with the test
        QFETCH(QString, raw);
        QFETCH(int, pending);
        QFETCH(bool, inconsistencies);
        QFETCH(bool, errorWindow);
        pendingInconsistencies(pending);
        modal::ShowCounter<TF_Erro> errorShows;
        modal::ShowCounter<TF_ProcessarContabilizacaoInconsistencia> listShows;
        QString footer;
        int rows = -1;
        if (inconsistencies) {
            modal::whenShown<TF_ProcessarContabilizacaoInconsistencia>(
                &scope, [&](TF_ProcessarContabilizacaoInconsistencia& w) {
                    rows = w.cxGrid1DBTableView1->model()->rowCount();
                    footer = w.cxGrid1DBTableView1Footer->text();
                    // Escape closes it from the grid (a shortcut of the window: it needs the window active).
                    if (QTest::qWaitForWindowActive(&w))
                        QTest::keyClick(w.cxGrid1DBTableView1, Qt::Key_Escape);
                    if (w.isVisible())
                        w.close();
                });
        }
        Seen seen;
        if (errorWindow)
            readAndClickOk(&scope, seen);
        raise(raw);
        QCOMPARE(listShows.count(), inconsistencies ? 1 : 0);
        QCOMPARE(errorShows.count(), errorWindow ? 1 : 0);
        if (inconsistencies) {
            QCOMPARE(rows, pending);
            QCOMPARE(footer, QStringLiteral("Total:%1").arg(pending));
        }
        if (errorWindow) {
            QCOMPARE(seen.tecnica, raw);
            QCOMPARE(rowsOf("INCONSISTENCIA_PENDENTE"), pending); // untouched by the ordinary path
        } else {
            // The error window's own texts stay; the recorded rows are reset and deleted.
            QCOMPARE(F_Erro()->sMensagemTecnica, QStringLiteral("antes"));
            QCOMPARE(rowsOf("INCONSISTENCIA_PENDENTE"), 0);
            QCOMPARE(rowsOf("INCONSISTENCIA_CONTABILIZACAO"), 0);
        }
        // The inconsistency window is gone once the error has been handled.
        QTRY_VERIFY(ui::windowOwner()->findChildren<TF_ProcessarContabilizacaoInconsistencia*>().isEmpty());
    }

    void failureOpeningTheListStillCleansUp()
    {
        QObject scope; // ends the answering of modal windows with the test
        // The engine refuses to read the inconsistency table (an authorisation failure while the
        // window opens its query); recording and deleting the rows still work.
        sqlite3_set_authorizer(db_->handle(), denyReadingInconsistencies, nullptr);
        const auto restore = qScopeGuard([this] { sqlite3_set_authorizer(db_->handle(), nullptr, nullptr); });
        pendingInconsistencies(2);
        QString shown;
        bool boxShown = false;
        readAndPressEnter(&scope, shown, &boxShown);
        modal::ShowCounter<TF_ProcessarContabilizacaoInconsistencia> listShows;
        raise(QStringLiteral("ORA-20100: CTB_ONLINE recusado"));
        // The platform's display shows the error and the failure; the rows are gone all the same.
        QVERIFY(boxShown);
        QVERIFY2(shown.contains(QStringLiteral("CTB_ONLINE recusado")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("prohibited")), qPrintable(shown));
        QCOMPARE(listShows.count(), 0);
        sqlite3_set_authorizer(db_->handle(), nullptr, nullptr);
        QCOMPARE(rowsOf("INCONSISTENCIA_CONTABILIZACAO"), 0);
        QCOMPARE(rowsOf("INCONSISTENCIA_PENDENTE"), 0);
        QTRY_VERIFY(ui::windowOwner()->findChildren<TF_ProcessarContabilizacaoInconsistencia*>().isEmpty());
    }

    void failingTranslationFallsBackToTheDefaultDisplay()
    {
        QObject scope; // ends the answering of modal windows with the test
        // No connection and no parameters to open one: the translation query itself fails.
        DataModule_Library()->Database1.close();
        DataModule_Library()->Database1.setParams({});
        QString shown;
        bool boxShown = false;
        readAndPressEnter(&scope, shown, &boxShown);
        modal::ShowCounter<TF_Erro> errorShows;
        raise(QStringLiteral("UNIQUE constraint failed: EMPRESA.CODIGO_EMPRESA"));
        QVERIFY(boxShown);
        QCOMPARE(errorShows.count(), 0);
        QVERIFY2(shown.startsWith(QStringLiteral("UNIQUE constraint failed: EMPRESA.CODIGO_EMPRESA\n\n")),
                 qPrintable(shown));
        QCOMPARE(F_Erro()->sMensagemTecnica, QStringLiteral("UNIQUE constraint failed: EMPRESA.CODIGO_EMPRESA"));
    }
};

QTEST_MAIN(TestErro)
#include "tst_erro.moc"
