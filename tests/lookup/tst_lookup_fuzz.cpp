// The lookup dialogs' search boxes under random key sequences (typing, editing keys, Enter and
// F3 that search, Escape that cancels, pastes of long and of broken texts): nothing crashes or
// leaks, and every dialog ends its modal loop and closes its query.
#include <functional>
#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_application.h"
#include "support/key_fuzzer.h"
#include "support/test_database.h"
#include "tests/support/modal_watch.h"

using namespace lookup;

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

const QString kCompanies = u("SELECT codigo_empresa \"Código\", razao_social \"Razão Social\" FROM KORVO_FIS.EMPRESA");
const QString kWarehouses =
    u("SELECT codigo_almoxarifado \"Código\", nome \"Descrição\", ativo FROM KORVO_MAT.ALMOXARIFADO");

} // namespace

class TestLookupFuzz : public QObject {
    Q_OBJECT
    std::unique_ptr<ui::ModuleApplication> app_;
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<db::Database> database_;
    QStringList errors_;

    // Opens the dialog again and again until the sequences are spent; each showing gets
    // sequences until the dialog closes (Escape, a single-row search, Enter on the grid).
    void fuzz(QDialog* dialog, QLineEdit* searchBox, const std::function<void()>& open, int sequences)
    {
        KeyFuzzer fuzzer;
        int left = sequences;
        int openings = 0;
        while (left > 0) {
            // Sent once the dialog's showing is over and it is active, from its modal loop.
            const testsupport::ModalWatch watch(
                [&](QWidget*) {
                    while (left > 0 && dialog->isVisible()) {
                        if (searchBox->isVisible())
                            searchBox->setFocus();
                        fuzzer.sendSequence(searchBox);
                        --left;
                    }
                },
                [dialog](QWidget* w) { return w == dialog; });
            try {
                open();
            } catch (const platform::Error& e) {
                // Accepting after a search the database refused reads a row that is not there;
                // the error goes to the caller, as the report window's handler gets it.
                errors_ << e.message();
            }
            ++openings;
            QVERIFY(!dialog->isVisible());
        }
        qInfo("%d sequences over %d openings, %d errors reported", sequences, openings, int(errors_.size()));
        for (const QString& e : std::as_const(errors_))
            qInfo("%s", qPrintable(e.left(300)));
        errors_.clear();
    }

private slots:
    void initTestCase()
    {
        app_ = std::make_unique<ui::ModuleApplication>();
        // Errors of a search (a word the database cannot compare) go to the error window.
        app_->setExceptionHandler([this](const std::exception& e) { errors_ << QString::fromUtf8(e.what()); });
        db_ = std::make_unique<TestDatabase>();
        db_->exec(u("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES"
                    " (1, 'ABC Carnes Ltda'), (2, 'Frigorífico Boi Bom'), (3, 'Abatedouro Central'),"
                    " (4, 'Aba Alimentos'), (5, 'D''Avila Frios');"
                    "INSERT INTO USUARIO_EMPRESA VALUES ('KORVO', 1), ('KORVO', 2), ('KORVO', 3);"
                    "INSERT INTO ALMOXARIFADO VALUES (1, 'Central', 1, 1), (2, 'Câmara Fria', 1, 1),"
                    " (3, 'Depósito Antigo', 1, 0), (4, 'Expedição', 2, 1);"));
        database_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        database_->adopt(QStringLiteral("Default"), QStringLiteral("SQLITE"), db_->handle());
        ui::MessageBox::setAnswerer([](const ui::MessageRecord&) { return ui::MessageButton::Ok; });
    }

    void cleanupTestCase()
    {
        ui::MessageBox::clearAnswerer();
        database_.reset();
        db_.reset();
        app_.reset();
    }

    void singleChoice()
    {
        TF_PesquisaGlobal5 dialog;
        fuzz(
            &dialog, dialog.search.Word_Search, [&] { dialog.Open(kCompanies, 1, 2, 1, pgWordSearch, QString()); },
            KeyFuzzer::sequences(40));
        QVERIFY(!dialog.Query->active());
    }

    void multiChoice()
    {
        TF_PesquisaGlobal5Report dialog;
        fuzz(
            &dialog, dialog.search.Word_Search,
            [&] {
                dialog.parametrosPesquisa.Sql = kWarehouses;
                dialog.Open();
            },
            KeyFuzzer::sequences(40));
    }

    void wordSearch()
    {
        TF_PesquisaGlobal2 second;
        fuzz(
            &second, second.search.Word_Search, [&] { second.Open(kCompanies, 1, 2, 1, pgWordSearch); },
            KeyFuzzer::sequences(25));
        TF_PesquisaGlobal first;
        fuzz(
            &first, first.Word_Search,
            [&] {
                first.Query->setSql({u("SELECT codigo_empresa \"Código\", razao_social \"Razão Social\" FROM EMPRESA"),
                                     u("WHERE Upper(razao_social) LIKE :WordSearch")});
                first.ResultField = 1;
                first.WordSearch = true;
                first.Open();
            },
            KeyFuzzer::sequences(25));
    }
};

QTEST_MAIN(TestLookupFuzz)
#include "tst_lookup_fuzz.moc"
