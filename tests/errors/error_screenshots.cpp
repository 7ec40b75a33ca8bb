// Shows the error window and the accounting inconsistency window as a user meets them, on a
// throw-away database, and saves what the screen shows of each (run under a display server,
// for instance xvfb-run): error_screenshots <error.png> <inconsistencies.png> [report.pdf]
#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

#include "errors/U_Erro.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "session/U_Datamodule_Library.h"
#include "plugin/module.h"
#include "modal.h"
#include "platform/db/db_error.h"
#include "platform/ui/module_application.h"
#include "support/test_database.h"

namespace {

// Grabs the screen area the window covers, title bar and borders included, so anything lying over
// the window is in the picture too. Returns false if the window is never exposed or the file can't
// be written.
bool saveScreen(QWidget& window, const QString& file)
{
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    // Exposure doesn't mean that painting has finished; this wait keeps the event loop running so
    // the contents are drawn before the grab.
    QTest::qWait(300);
    return window.screen()
        ->grabWindow(0, window.x(), window.y(), window.frameGeometry().width(), window.frameGeometry().height())
        .save(file);
}

// Throws inside the dispatch so that the error takes the module's own handling path instead of
// leaving main.
void raise(const QString& message)
{
    ui::dispatch([message] { throw db::DbError(message, 1); });
}

} // namespace

int main(int argc, char** argv)
{
    // Built before the argument count is checked because Qt removes the options it recognises,
    // such as -platform, from argc and argv.
    QApplication application(argc, argv);
    if (argc < 3) {
        qWarning("usage: error_screenshots <error.png> <inconsistencies.png> [report.pdf]");
        return 2;
    }
    const QString errorPng = QString::fromLocal8Bit(argv[1]);
    const QString listPng = QString::fromLocal8Bit(argv[2]);
    const QString pdf = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    TestDatabase database;
    database.exec(QString::fromUtf8(
        "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico São João Ltda');"
        "INSERT INTO INCONSISTENCIA_PENDENTE VALUES"
        " (1, 46085, '104233', 'NF ENTRADA', '000123-1', 'Conta contábil não informada para o fornecedor 3021.'),"
        " (1, 46085, '104234', 'NF ENTRADA', '000124-1', 'Centro de custo inativo na conta 3.1.01.002.'),"
        " (1, 46086, '104301', 'NF SAIDA', '004512-2', 'Histórico padrão 77 não cadastrado. O lançamento de "
        "receita da nota fiscal não pôde ser gerado porque o histórico padrão da operação fiscal 5101 não existe no "
        "plano de contas da empresa 1; cadastre o histórico ou troque a operação fiscal e contabilize novamente.'),"
        " (1, 46087, '104377', 'BAIXA TITULO', 'T-88120', 'Período contábil 03/2026 encerrado.')"));

    plugin::Module::startUp();
    const Est04ConnectionHandle handle{"Default", "SQLITE", database.handle()};
    // The module gets the test database's own connection, so it works on the rows inserted above.
    plugin::Module::current().dbSync(&handle);
    database.exec(QStringLiteral("SELECT PKG_KORVO_SET_EMPRESA(1)"));

    QObject scope;
    bool errorSaved = false;
    // Must be registered before the raise: the action runs inside the window's modal loop, and its
    // click on SpeedButton1 ends that loop even when saving failed.
    modal::whenShown<TF_Erro>(&scope, [&](TF_Erro& w) {
        errorSaved = saveScreen(w, errorPng);
        QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    });
    raise(QStringLiteral("UNIQUE constraint failed: PARAM_REL_IDADE_ESTOQUE.NUMERO_COLUNA"));

    bool listSaved = false;
    modal::whenShown<TF_ProcessarContabilizacaoInconsistencia>(
        &scope, [&](TF_ProcessarContabilizacaoInconsistencia& w) {
            listSaved = saveScreen(w, listPng);
            if (!pdf.isEmpty()) {
                w.setPrintDialogHandler([&](QPrintDialog& dialog) {
                    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
                    dialog.printer()->setOutputFileName(pdf);
                    return true;
                });
                QTest::mouseClick(w.B_Imprime, Qt::LeftButton);
            }
            QTest::mouseClick(w.B_Sair, Qt::LeftButton);
        });
    // CTB_ONLINE in the text, in capitals, selects the inconsistency window instead of the error
    // window; it shows only because pending rows were inserted.
    raise(QStringLiteral("ORA-20100: CTB_ONLINE - lançamento recusado pela contabilização on-line"));

    plugin::Module::current().libExit();
    plugin::Module::shutDown();
    // A window that never showed leaves its flag false, so the result is 1. The PDF has no
    // influence on it.
    return errorSaved && listSaved ? 0 : 1;
}
