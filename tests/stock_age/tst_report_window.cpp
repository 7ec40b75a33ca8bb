// The stock-age report window on the embedded database, driven with real keys and clicks: the
// filters, their lookups and exit checks, the mode, the bracket grid and the run.
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "errors/U_Erro.h"
#include "fixture.h"
#include "framework/NumEdit.h"
#include "framework/U_Preview.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/label.h"
#include "platform/report/report.h"
#include "platform/report/view/page_viewer.h"
#include "platform/report/view/print_report.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/message_box.h"
#include "plugin/module.h"
#include "session/U_Datamodule_Library.h"
#include "stock_age/U_RIdadeEstoque.h"
#include "stock_age/layout_etiquetas.h"
#include "stock_age/layout_relatorio.h"
#include "support/pdf_text.h"
#include "support/xlsx_reader.h"
#include "tests/support/modal_watch.h"

using plugin::Module;

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

QWidget* focused()
{
    return QApplication::focusWidget();
}

QString focusedName()
{
    return focused() ? focused()->objectName() : QString();
}

// Runs the steps on the next modal window the code under test opens, once its showing is over
// and it is active, and closes it should the steps leave it open (a failed check inside them must
// not hang the test). The watch ends with the object, so no step outlives the test that set it.
using OnNextModal = testsupport::ModalWatch;

QStringList messages()
{
    QStringList texts;
    for (const ui::MessageRecord& r : ui::MessageBox::recorded())
        texts << r.text;
    return texts;
}

// Every row of the open query as text, without the clock column.
QStringList linhas(db::Query& q)
{
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (int i = 0; i < q.fieldCount(); ++i)
            if (q.field(i).name() != QLatin1String("P_DATA_ESTOQUE"))
                row << q.field(i).asString();
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

// The error window's message and technical text for the next error a handler meets.
struct ErroMostrado {
    QString memo;
    QString tecnica;
};
std::unique_ptr<OnNextModal> esperarErro(ErroMostrado& erro)
{
    return std::make_unique<OnNextModal>([&erro](QWidget* modal) {
        auto* janela = qobject_cast<TF_Erro*>(modal);
        QVERIFY(janela);
        erro.memo = janela->Memo1->toPlainText();
        erro.tecnica = janela->sMensagemTecnica;
        QTest::mouseClick(janela->SpeedButton1, Qt::LeftButton);
    });
}

} // namespace

class TestReportWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::Database> fx_;
    std::unique_ptr<db::Connection> connection_;
    QPointer<TF_RIdadeEstoque> w_;

    db::Query& dias() { return w_->Q_DiasFabricacao(); }

    void exec(const QString& sql)
    {
        db::Query q;
        q.setSql({sql});
        q.execSql();
    }

    QString scalar(const QString& sql)
    {
        db::Query q;
        q.setSql({sql});
        q.open();
        return q.field(0).asString();
    }

    void abrirJanela()
    {
        delete w_.data();
        w_ = new TF_RIdadeEstoque();
        w_->show();
        QVERIFY(QTest::qWaitForWindowActive(w_));
    }

    // Gives the entry the focus as the user's Tab does. Keys reach it, and leaving it (by a key,
    // or by a click on a button of the toolbar, which clears the focus) runs its exit check, only
    // while its window is the active one: the window is made active and the focus waited for,
    // as a loaded machine may still be handing the activation back from a window closed before.
    void focar(QWidget* entry)
    {
        entry->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(entry->window()));
        entry->setFocus(Qt::TabFocusReason);
        // The grid hands the focus on to the editor of its current cell.
        QTRY_VERIFY(focused() && (focused() == entry || entry->isAncestorOf(focused())));
    }

    // Types into the entry after giving it the focus, then leaves it with Tab.
    void digitar(QWidget* entry, const QString& text)
    {
        focar(entry);
        QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Tab);
    }

    // Edits bracket row `row` (0-based) of the grid with the keys: first and last day.
    void editarFaixa(int row, const QString& inicial, const QString& final_)
    {
        ui::DataGrid* grid = w_->gridDiasFabricacao;
        focar(grid);
        const QPoint at = grid->visualRect(grid->model()->index(row, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(grid->cellEditor());
        QTest::keyClick(grid->cellEditor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(grid->cellEditor(), inicial);
        QTest::keyClick(grid->cellEditor(), Qt::Key_Tab);
        QVERIFY(grid->cellEditor());
        QTest::keyClick(grid->cellEditor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(grid->cellEditor(), final_);
    }

    // The text beside an entry.
    QLabel* rotuloDe(const QString& entry) const
    {
        const QMap<QString, QLabel*> labels{{u("edtEmpresa"), w_->lblEmpresa},
                                            {u("edtAlmoxarifado"), w_->lblAlmoxarifadoDescricao},
                                            {u("edtLinhaProduto"), w_->lblLinha},
                                            {u("EdtProduto"), w_->lblProdutoSel}};
        return labels.value(entry);
    }

    // Imprime with the print dialog cancelled: the run binds and opens the query, nothing prints.
    void executarSemImprimir()
    {
        // The click clears the focus of the entry being edited, which runs its exit check only
        // in the active window.
        QTRY_VERIFY(w_->isActiveWindow());
        w_->PrintDialog1Handler = [](QPrintDialog&) { return false; };
        QTest::mouseClick(w_->B_Imprime, Qt::LeftButton);
    }

    // Visualiza, and the preview's pages written to a PDF once laid out, as the user who prints
    // the preview to a file gets them; the preview is then closed.
    QString previaEmPdf(const QTemporaryDir& dir, const QString& nome)
    {
        w_->activateWindow(); // back from an earlier preview
        [&] { QVERIFY(QTest::qWaitForWindowActive(w_)); }();
        const QString arquivo = dir.filePath(nome);
        const OnNextModal watch([&](QWidget* modal) {
            auto* preview = qobject_cast<TF_Preview*>(modal);
            QVERIFY(preview);
            QTRY_VERIFY(preview->Executed);
            w_->ppRelatorio->writePdf(arquivo);
            QTest::mouseClick(preview->B_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(w_->B_Visualiza, Qt::LeftButton);
        [&] { QVERIFY(watch.ran()); }();
        return arquivo;
    }

    // The figure printed beside a caption: the first word to its right on its line, or on the
    // line under it, that holds a digit.
    static QString numeroAoLado(const QString& arquivo, int pagina, const QString& rotulo, double abaixo = 0)
    {
        const std::vector<PdfWord> palavras = pdfWords(arquivo, pagina);
        for (const PdfWord& r : palavras) {
            if (r.text != rotulo)
                continue;
            for (const PdfWord& w : palavras) {
                const double dy = w.box.center().y() - r.box.center().y();
                if (w.box.left() > r.box.right() && w.box.left() < r.box.right() + 70 && dy > abaixo - 2
                    && dy < abaixo + 2 && w.text.contains(QRegularExpression(QStringLiteral("\\d"))))
                    return w.text;
            }
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        Module::startUp();
        ui::MessageBox::setAnswerer([](const ui::MessageRecord&) { return ui::MessageButton::Ok; });
    }

    void cleanupTestCase()
    {
        ui::MessageBox::clearAnswerer();
        Module::current().libExit();
        Module::shutDown();
    }

    void init()
    {
        fx_ = std::make_unique<fixture::Database>(QStringLiteral("sqlite"), QStringLiteral("Fixture"));
        fixture::Etiqueta e;
        e.produto = 101, e.producao = -10, e.peso = 12.5;
        fx_->add(e);
        e.produto = 102, e.producao = -20, e.peso = 7;
        fx_->add(e);
        e.produto = 103, e.almoxarifado = 30, e.producao = -40, e.peso = 3;
        fx_->add(e);
        e.produto = 104, e.almoxarifado = 20, e.producao = -70, e.peso = 2;
        fx_->add(e);

        connection_ = db::openSqlite(fx_->file());
        const Est04ConnectionHandle handle{"Default", "SQLITE", connection_->nativeHandle()};
        Module::current().dbSync(&handle);
        // The session's clock at noon of the fixture's day, and every company allowed.
        db::Query relogio;
        relogio.setSql({QStringLiteral("SELECT EST04_SET_CLOCK_OFFSET(:D) X FROM DUAL")});
        relogio.setFloat(QStringLiteral("D"),
                         fx_->hoje() + 0.5 - scalar(QStringLiteral("SELECT SYSDATE X FROM DUAL")).toDouble());
        relogio.open();
        relogio.close();
        exec(QStringLiteral("INSERT INTO KORVO.USUARIO_EMPRESA SELECT USER, CODIGO_EMPRESA FROM KORVO_FIS.EMPRESA"));

        ui::MessageBox::clearRecorded();
        ui::MessageBox::setAnswerer([](const ui::MessageRecord&) { return ui::MessageButton::Ok; });
        abrirJanela();
    }

    void cleanup()
    {
        delete w_.data();
        DataModule_Library()->Database1.close();
        connection_.reset();
        fx_.reset();
    }

    void initialState()
    {
        QCOMPARE(w_->windowTitle(), u("EST04 - Relatório de Idade do Estoque"));
        QCOMPARE(w_->clientArea()->size(), QSize(727, 455));
        QCOMPARE(w_->edtEmpresa->Value(), 0.0);
        QCOMPARE(w_->lblEmpresa->text(), u("<Todas>"));
        QCOMPARE(w_->edtAlmoxarifado->Value(), 0.0);
        QCOMPARE(w_->lblAlmoxarifadoDescricao->text(), QString());
        QCOMPARE(w_->edtLinhaProduto->Value(), 0.0);
        QCOMPARE(w_->lblLinha->text(), u("<Todas>"));
        QCOMPARE(w_->EdtProduto->text(), u("0"));
        QCOMPARE(w_->EdtProduto->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(w_->lblProdutoSel->text(), u("<Todos>"));
        QCOMPARE(w_->edtDiasVencer->Value(), 5.0);
        for (TNumEdit* e : {w_->edtEmpresa, w_->edtAlmoxarifado, w_->edtLinhaProduto, w_->edtDiasVencer}) {
            QCOMPARE(e->Decimals(), 0);
            QCOMPARE(e->Alignment(), Qt::AlignRight);
            QVERIFY(e->ShowSeparator());
        }
        for (QCheckBox* c : {w_->chkTendal, w_->chkDesossa, w_->chkMiudos, w_->chkSubProduto, w_->ckbEtiquetasVencidas})
            QVERIFY2(c->isChecked(), qPrintable(c->objectName()));
        QCOMPARE(w_->chkMiudos->text(), u("Miúdos"));
        QCOMPARE(w_->chkSubProduto->text(), u("Sub-Produto"));
        QCOMPARE(w_->ckbEtiquetasVencidas->text(), u("Listar Etiquetas Vencidas"));
        QCOMPARE(w_->gpDiasFabricacao->title(), u("Dias Fabricação"));
        QVERIFY(w_->RbIdadeEstoque->isChecked());
        QVERIFY(!w_->RbValidadeEstoque->isChecked());
        QCOMPARE(w_->btnAlterar->toolTip(), u("Atualizar dias fabricação"));
        QVERIFY(w_->B_Visualiza->isVisible());
        QVERIFY(w_->B_Imprime->isVisible());
        QVERIFY(!w_->B_Exportar->isVisible());
        QVERIFY(!w_->B_Envia->isVisible());
        // The show step seeded the default brackets and shows them with their LINHA.
        QCOMPARE(fx_->count(QStringLiteral("KORVO_VEN.PARAM_REL_IDADE_ESTOQUE")), 6);
        QCOMPARE(dias().recordCount(), 6);
        QCOMPARE(w_->gridDiasFabricacao->model()->headerData(0, Qt::Horizontal).toString(), u("Descrição"));
        QCOMPARE(w_->gridDiasFabricacao->columnWidth(0), 166);
        QCOMPARE(w_->gridDiasFabricacao->model()->index(5, 0).data().toString(), u("Acima de 65 Dias"));
        QCOMPARE(focusedName(), u("edtEmpresa"));
    }

    void enterWalksTheFieldsInTabOrder()
    {
        focar(w_->edtEmpresa);
        QStringList visited{focusedName()};
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(focused(), Qt::Key_Return);
            visited << focusedName();
        }
        QCOMPARE(visited, QStringList({u("edtEmpresa"), u("edtAlmoxarifado"), u("edtLinhaProduto"), u("EdtProduto"),
                                       u("edtDiasVencer"), u("chkTendal"), u("chkDesossa"), u("chkMiudos"),
                                       u("chkSubProduto"), u("ckbEtiquetasVencidas"), u("gridDiasFabricacao")}));
        QVERIFY(w_->isVisible());
        QVERIFY(messages().isEmpty());
    }

    void f3OpensTheEntrysLookup_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("company") << u("edtEmpresa") << u("F_PesquisaGlobal5");
        QTest::newRow("warehouse") << u("edtAlmoxarifado") << u("F_PesquisaGlobal5Report");
        QTest::newRow("product") << u("EdtProduto") << u("F_PesquisaGlobal5");
        QTest::newRow("line: none") << u("edtLinhaProduto") << QString();
    }
    void f3OpensTheEntrysLookup()
    {
        QFETCH(QString, entry);
        QFETCH(QString, dialog);
        auto* field = w_->findChild<QWidget*>(entry);
        QVERIFY(field);
        focar(field);
        QString opened;
        const OnNextModal watch([&](QWidget* modal) {
            opened = modal->objectName();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QTest::keyClick(field, Qt::Key_F3);
        // A dialog opened later, from an event the key left behind, is met here as well.
        QCoreApplication::processEvents();
        QCOMPARE(watch.ran(), !dialog.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(opened, dialog);
        QVERIFY(QTest::qWaitForWindowActive(w_));
        QCOMPARE(focusedName(), entry); // a cancelled lookup changes nothing
        QVERIFY(messages().isEmpty());
    }

    // F3 on a code entry opens its lookup with every column as wide as its title and the texts
    // the grid shows: no description cut ("Frigorifico C…") before a search is run.
    void lookupsOpenWithReadableColumns_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("row"); // a row with a long description
        QTest::newRow("company") << u("edtEmpresa")
                                 << QStringList{u("INSERT INTO KORVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES "
                                                  "(7, 'Frigorífico Vale do Rio Grande Indústria e Comércio Ltda')"),
                                                u("INSERT INTO KORVO.USUARIO_EMPRESA VALUES (USER, 7)")};
        QTest::newRow("product") << u("EdtProduto")
                                 << QStringList{u("INSERT INTO KORVO_VEN.PRODUTO VALUES "
                                                  "(106, '6001', 'PICANHA BOVINA RESFRIADA EMBALADA A VÁCUO', 1, "
                                                  "'CCO')")};
    }
    void lookupsOpenWithReadableColumns()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, row);
        for (const QString& sql : row)
            exec(sql);
        auto* field = w_->findChild<QWidget*>(entry);
        QVERIFY(field);
        focar(field);
        QStringList cut;
        int shown = 0;
        const OnNextModal watch([&](QWidget* modal) {
            auto* grid = modal->findChild<ui::DataGrid*>(QStringLiteral("DBGrid1"));
            QVERIFY(grid);
            const QFontMetrics titles(grid->horizontalHeader()->font());
            const QFontMetrics cells(grid->font());
            const int rows = grid->model()->rowCount();
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (grid->isColumnHidden(c))
                    continue;
                const int width = grid->columnWidth(c);
                const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
                if (titles.horizontalAdvance(title) > width)
                    cut << title;
                for (int r = 0; r < rows; ++r) {
                    if (grid->visualRect(grid->model()->index(r, c)).top() > grid->viewport()->height())
                        break;
                    ++shown;
                    const QString text = grid->model()->index(r, c).data().toString();
                    if (cells.horizontalAdvance(text) > width)
                        cut << text;
                }
            }
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QTest::keyClick(field, Qt::Key_F3);
        QVERIFY(watch.ran());
        QVERIFY(shown > 2);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('|'))));
    }

    // Qt's own dialogs speak the language the host's parameter sets: the print dialog that
    // Imprime opens, read as the user reads its buttons.
    void qtDialogsSpeakTheHostsLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("print");
        QTest::newRow("Portuguese") << 1 << u("&Opções >>") << u("&Imprimir");
        QTest::newRow("Spanish") << 2 << u("&Opciones >>") << u("Im&primir");
        QTest::newRow("English") << 3 << u("&Options >>") << u("&Print");
    }
    void qtDialogsSpeakTheHostsLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, options);
        QFETCH(QString, print);
        exec(QStringLiteral("INSERT INTO KORVO.KORVO_SESSION VALUES ('*BDE*LANGUAGE', '%1', 1)").arg(language));
        const Est04ConnectionHandle handle{"Default", "SQLITE", connection_->nativeHandle()};
        Module::current().dbSync(&handle);
        abrirJanela(); // as the host opens it after DBSync
        QStringList buttons;
        const OnNextModal watch([&](QWidget* modal) {
            if (auto* erro = qobject_cast<TF_Erro*>(modal))
                QFAIL(qPrintable(erro->Memo1->toPlainText()));
            QVERIFY2(qobject_cast<QPrintDialog*>(modal), modal->metaObject()->className());
            for (const QPushButton* b : modal->findChildren<QPushButton*>())
                if (b->isVisible())
                    buttons << b->text();
        });
        QTest::mouseClick(w_->B_Imprime, Qt::LeftButton);
        QVERIFY(watch.ran());
        QVERIFY2(buttons.contains(options) && buttons.contains(print), qPrintable(buttons.join(QLatin1Char('|'))));
    }

    void lookupsFillEntryAndLabel_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("company") << u("btnEmpresa") << u("frigorifico c") << u("edtEmpresa") << u("123")
                                 << u("Frigorifico Cento e Vinte e Tres");
        QTest::newRow("company <Todas>") << u("btnEmpresa") << u("<todas") << u("edtEmpresa") << u("0") << u("<Todas>");
        QTest::newRow("warehouse") << u("btnAlmoxarifado") << u("norte") << u("edtAlmoxarifado") << u("30")
                                   << u("Camara Norte");
        QTest::newRow("line") << u("btnLinha") << u("suinos") << u("edtLinhaProduto") << u("20") << u("SUINOS");
        QTest::newRow("line <Todas>") << u("btnLinha") << u("<todas") << u("edtLinhaProduto") << u("0") << u("<Todas>");
        QTest::newRow("product") << u("sbtPesquisaProduto") << u("picanha") << u("EdtProduto") << u("1001")
                                 << u("PICANHA");
    }
    void lookupsFillEntryAndLabel()
    {
        QFETCH(QString, button);
        QFETCH(QString, word);
        QFETCH(QString, entry);
        QFETCH(QString, value);
        QFETCH(QString, label);
        if (entry == QLatin1String("edtEmpresa")) // start from another value to see the change
            digitar(w_->edtEmpresa, u("1"));
        const OnNextModal watch([&](QWidget*) {
            QTest::keyClicks(focused(), word);
            QTest::keyClick(focused(), Qt::Key_Return);
        });
        QTest::mouseClick(w_->findChild<QToolButton*>(button), Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
        auto* field = w_->findChild<QLineEdit*>(entry);
        if (auto* numeric = qobject_cast<TNumEdit*>(field))
            QCOMPARE(QString::number(numeric->Value()), value);
        else
            QCOMPARE(field->text(), value);
        QCOMPARE(rotuloDe(entry)->text(), label);
        QVERIFY(messages().isEmpty());
    }

    void exitChecks_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("remains");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("focus");
        QTest::newRow("company found") << u("edtEmpresa") << u("1") << QString() << u("1") << u("Frigorifico Um")
                                       << u("edtAlmoxarifado");
        QTest::newRow("company not found") << u("edtEmpresa") << u("99") << u("Empresa não Encontrada!") << u("0")
                                           << QString() << u("edtAlmoxarifado");
        QTest::newRow("warehouse found") << u("edtAlmoxarifado") << u("30") << QString() << u("30") << u("Camara Norte")
                                         << u("edtLinhaProduto");
        QTest::newRow("warehouse not found") << u("edtAlmoxarifado") << u("99") << u("Almoxarifado não Encontrado!")
                                             << u("0") << QString() << u("edtAlmoxarifado");
        QTest::newRow("line found") << u("edtLinhaProduto") << u("20") << QString() << u("20") << u("SUINOS")
                                    << u("EdtProduto");
        QTest::newRow("line not found") << u("edtLinhaProduto") << u("99") << u("Linha de Produto não Encontrada!")
                                        << u("0") << QString() << u("edtLinhaProduto");
        QTest::newRow("product found") << u("EdtProduto") << u("1001") << QString() << u("1001") << u("PICANHA")
                                       << u("edtDiasVencer");
        // Other ways of writing a code are written back in digits, as the run reads the entry.
        QTest::newRow("product in exponent form")
            << u("EdtProduto") << u("1.001e3") << QString() << u("1001") << u("PICANHA") << u("edtDiasVencer");
        QTest::newRow("product with a blank after")
            << u("EdtProduto") << u("1001 ") << QString() << u("1001") << u("PICANHA") << u("edtDiasVencer");
        QTest::newRow("product not found")
            << u("EdtProduto") << u("9999") << u("Produto não encontrado para esta linha ou não cadastrado no sistema!")
            << u("0") << u("<Todos>") << u("EdtProduto");
        QTest::newRow("product emptied") << u("EdtProduto") << QString() << QString() << u("0") << u("<Todos>")
                                         << u("edtDiasVencer");
    }
    void exitChecks()
    {
        QFETCH(QString, entry);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, remains);
        QFETCH(QString, label);
        QFETCH(QString, focus);
        auto* field = w_->findChild<QLineEdit*>(entry);
        if (typed.isEmpty()) {
            focar(field);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClick(field, Qt::Key_Tab);
        } else {
            digitar(field, typed);
        }
        QCOMPARE(messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(ui::MessageBox::recorded().front().kind, ui::MessageKind::Warning);
        if (auto* numeric = qobject_cast<TNumEdit*>(field))
            QCOMPARE(QString::number(numeric->Value()), remains);
        else
            QCOMPARE(field->text(), remains);
        QCOMPARE(rotuloDe(entry)->text(), label);
        QCOMPARE(focusedName(), focus);
    }

    void checksFollowTheChosenCompanyAndLine()
    {
        // A warehouse of another company is refused once a company is chosen.
        digitar(w_->edtEmpresa, u("1"));
        digitar(w_->edtAlmoxarifado, u("30"));
        QCOMPARE(messages(), QStringList{u("Almoxarifado não Encontrado!")});
        digitar(w_->edtAlmoxarifado, u("20"));
        QCOMPARE(w_->lblAlmoxarifadoDescricao->text(), u("Camara 20"));

        // A product of another line is refused; changing the line keeps the product until its
        // entry is left again.
        ui::MessageBox::clearRecorded();
        digitar(w_->EdtProduto, u("1001"));
        digitar(w_->edtLinhaProduto, u("20"));
        QCOMPARE(w_->EdtProduto->text(), u("1001"));
        digitar(w_->EdtProduto, u("1001"));
        QCOMPARE(messages(), QStringList{u("Produto não encontrado para esta linha ou não cadastrado no sistema!")});
        QCOMPARE(w_->EdtProduto->text(), u("0"));
    }

    void modeChangesGroupCaptionAndReportTitle()
    {
        auto& titulo = w_->layout().ppRelatorio().element<report::Label>(QStringLiteral("ppLabelTituloRelatorio"));
        QTest::mouseClick(w_->RbValidadeEstoque, Qt::LeftButton);
        QCOMPARE(w_->gpDiasFabricacao->title(), u("Dias de Validade"));
        QCOMPARE(titulo.caption(), u("Vencimentos do Estoque"));
        QTest::mouseClick(w_->RbIdadeEstoque, Qt::LeftButton);
        QCOMPARE(w_->gpDiasFabricacao->title(), u("Dias de Fabricação"));
        QCOMPARE(titulo.caption(), u("Idade do Estoque"));
    }

    void runBindsEveryParameter()
    {
        digitar(w_->edtDiasVencer, u("7"));
        digitar(w_->edtEmpresa, u("1"));
        digitar(w_->edtAlmoxarifado, u("10"));
        digitar(w_->edtLinhaProduto, u("10"));
        digitar(w_->EdtProduto, u("1001"));
        QTest::mouseClick(w_->chkMiudos, Qt::LeftButton);
        QTest::mouseClick(w_->ckbEtiquetasVencidas, Qt::LeftButton);
        QTest::mouseClick(w_->RbValidadeEstoque, Qt::LeftButton);
        editarFaixa(1, u("16"), u("20")); // posted by the run, not stored
        executarSemImprimir();
        QVERIFY(messages().isEmpty());

        db::Query& q = *w_->Q_Relatorio;
        QVERIFY(q.active());
        const auto param = [&q](const char* name) { return q.param(QString::fromLatin1(name)); };
        QCOMPARE(param("DIAS_VENCER").toDouble(), 7.0);
        QCOMPARE(param("CODIGO_EMPRESA").toDouble(), 1.0);
        QCOMPARE(param("ALMOXARIFADO").toDouble(), 10.0);
        QCOMPARE(param("LINHA").toDouble(), 1.0); // the line's internal number, not its code
        QCOMPARE(param("TENDAL").toDouble(), 1.0);
        QCOMPARE(param("DESOSSA").toDouble(), 1.0);
        QCOMPARE(param("MIUDO").toDouble(), 0.0);
        QCOMPARE(param("SUBPRODUTO").toDouble(), 1.0);
        QCOMPARE(param("IMPRIMI_ETIQUETA_VENCIDA").toDouble(), 0.0);
        QCOMPARE(param("P_CODIGO_PRODUTO").toDouble(), 1001.0);
        QCOMPARE(param("TIPO_RELATORIO").toString(), u("V"));
        const double faixas[6][2] = {{1, 15}, {16, 20}, {26, 35}, {36, 45}, {46, 65}, {66, 9999}};
        for (int k = 1; k <= 6; ++k) {
            const QString n = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
            QCOMPARE(q.param(u("DIAS_INCIAL_") + n).toDouble(), faixas[k - 1][0]);
            QCOMPARE(q.param(u("DIAS_FINAL_") + n).toDouble(), faixas[k - 1][1]);
        }
        QCOMPARE(linhas(q).size(), 1);
        // The edit was posted with its rebuilt description, and the table still holds the default.
        QVERIFY(dias().locate(QStringLiteral("LINHA"), db::Value(2)));
        QCOMPARE(dias().fieldByName(QStringLiteral("DESCRICAO")).asString(), u("16 - 20"));
        QCOMPARE(scalar(QStringLiteral("SELECT MAX(VALOR_FINAL) FROM KORVO_VEN.PARAM_REL_IDADE_ESTOQUE "
                                       "WHERE VALOR_INICIAL = 16")),
                 u("25"));
        QCOMPARE(w_->cabecalho().descricoesFaixas[1], std::optional<QString>(u("16 - 20")));
    }

    void bracketWithoutRowBindsZeroToZero()
    {
        exec(QStringLiteral("UPDATE KORVO_VEN.PARAM_REL_IDADE_ESTOQUE SET NUMERO_COLUNA = 7 WHERE VALOR_INICIAL = 26"));
        w_->close();
        abrirJanela();
        executarSemImprimir();
        // The unnumbered rows take their rank among all rows, so no row has LINHA 3.
        QCOMPARE(w_->Q_Relatorio->param(u("DIAS_INCIAL_03")).toDouble(), 0.0);
        QCOMPARE(w_->Q_Relatorio->param(u("DIAS_FINAL_03")).toDouble(), 0.0);
        QCOMPARE(w_->Q_Relatorio->param(u("DIAS_INCIAL_04")).toDouble(), 36.0);
        QCOMPARE(w_->cabecalho().descricoesFaixas[2], std::nullopt);
    }

    void overlapCheckAtItsBoundaries_data()
    {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("final_");
        QTest::addColumn<bool>("refused");
        // Bracket 2 against 1 - 15 and 26 - 35 beside it.
        QTest::newRow("first day on another's last") << u("15") << u("20") << true;
        QTest::newRow("first day on another's first") << u("1") << u("2") << true;
        QTest::newRow("last day on another's first") << u("16") << u("26") << true;
        QTest::newRow("last day on another's last") << u("20") << u("35") << true;
        QTest::newRow("one day outside") << u("16") << u("25") << false;
        QTest::newRow("enclosing others") << u("16") << u("10000") << false;
        QTest::newRow("first after last") << u("25") << u("16") << false;
    }
    void overlapCheckAtItsBoundaries()
    {
        QFETCH(QString, inicial);
        QFETCH(QString, final_);
        QFETCH(bool, refused);
        editarFaixa(1, inicial, final_);
        QTest::keyClick(w_->gridDiasFabricacao->cellEditor(), Qt::Key_Down); // leaving the row posts it
        QCOMPARE(messages(), refused ? QStringList{u("Operação não Permitida! Faixa Cadastrada.")} : QStringList());
        QCOMPARE(dias().state() == db::Query::State::Edit, refused);
        QCOMPARE(dias().recNo(), refused ? 1 : 2);
    }

    void refusedEditEndsTheRunSilently()
    {
        editarFaixa(1, u("16"), u("30"));
        bool previewed = false;
        const OnNextModal watch([&](QWidget*) { previewed = true; });
        QTest::mouseClick(w_->B_Visualiza, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(messages(), QStringList{u("Operação não Permitida! Faixa Cadastrada.")});
        QVERIFY(!previewed);
        QVERIFY(!watch.ran());
        QVERIFY(!w_->Q_Relatorio->active());
        QVERIFY(!w_->BotaoClicado);
        QCOMPARE(dias().state(), db::Query::State::Edit); // the user's values stay in edit
    }

    void refusedExitCheckEndsTheRun()
    {
        focar(w_->edtLinhaProduto);
        QTest::keyClicks(w_->edtLinhaProduto, u("99"));
        QTest::mouseClick(w_->B_Imprime, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{u("Linha de Produto não Encontrada!")});
        QVERIFY(!w_->Q_Relatorio->active());
        // The next run is not affected.
        ui::MessageBox::clearRecorded();
        executarSemImprimir();
        QVERIFY(w_->Q_Relatorio->active());
    }

    void unknownLineCodeNotLeftStopsTheRunWithTheConversionError()
    {
        w_->edtLinhaProduto->setValue(99); // never entered, so never checked
        ErroMostrado erro;
        const auto watch = esperarErro(erro);
        executarSemImprimir();
        QVERIFY(!erro.memo.isEmpty());
        QVERIFY(erro.tecnica.contains(u("Could not convert variant")));
        QVERIFY(messages().isEmpty());
        QVERIFY(!w_->Q_Relatorio->active());
    }

    void nonNumericProductRunsForEveryProduct()
    {
        focar(w_->EdtProduto);
        QTest::keyClick(w_->EdtProduto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w_->EdtProduto, u("10a1"));
        ErroMostrado erro;
        const auto watch = esperarErro(erro);
        executarSemImprimir();
        // Leaving the entry met the conversion error, shown by the error window; the entry and
        // its label stay as they were.
        QVERIFY2(watch->ran(), "the error window was not shown");
        QVERIFY(erro.tecnica.contains(u("10a1")));
        QVERIFY(messages().isEmpty());
        QCOMPARE(w_->EdtProduto->text(), u("10a1"));
        QCOMPARE(w_->lblProdutoSel->text(), u("<Todos>"));
        QVERIFY(w_->Q_Relatorio->active());
        QCOMPARE(w_->Q_Relatorio->param(u("P_CODIGO_PRODUTO")).toDouble(), 0.0);
        QCOMPARE(linhas(*w_->Q_Relatorio).size(), 4);
        const stock_age::CabecalhoRelatorio c = w_->cabecalho();
        QCOMPARE(c.textoProduto, u("10a1"));
        QCOMPARE(c.rotuloProduto, u("<Todos>"));
    }

    // The conversion error of a product entry that is no number reaches the user in the ERP's
    // words, as every other conversion error; the technical text keeps the raw one.
    void productWithLettersShowsTheConversionErrorInPortuguese_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << u("abc");
        QTest::newRow("letter inside") << u("10a1");
        QTest::newRow("decimal comma") << u("1,5");
        QTest::newRow("two numbers") << u("12 34");
    }
    void productWithLettersShowsTheConversionErrorInPortuguese()
    {
        QFETCH(QString, text);
        ErroMostrado erro;
        const auto watch = esperarErro(erro);
        digitar(w_->EdtProduto, text);
        QCOMPARE(erro.memo, u("'%1' não é um número válido. Corrija o valor informado.").arg(text));
        QCOMPARE(erro.tecnica, u("'%1' is not a valid floating point value").arg(text));
        QVERIFY(messages().isEmpty());
    }

    // By age every box has a bracket, the expired ones too: the chart page says that the bar
    // "Vencidos" repeats kilograms the brackets hold, and says nothing of it where they do not
    // (by expiry the expired boxes fall before the first bracket; without them, no bar).
    void chartSaysTheExpiredAreInTheBrackets_data()
    {
        QTest::addColumn<bool>("porIdade");
        QTest::addColumn<bool>("vencidas");
        QTest::addColumn<bool>("nota");
        QTest::newRow("by age, expired listed") << true << true << true;
        QTest::newRow("by age, expired not listed") << true << false << false;
        QTest::newRow("by expiry, expired listed") << false << true << false;
    }
    void chartSaysTheExpiredAreInTheBrackets()
    {
        QFETCH(bool, porIdade);
        QFETCH(bool, vencidas);
        QFETCH(bool, nota);
        fixture::Etiqueta e; // an expired box
        e.produto = 101, e.producao = -50, e.validade = -3, e.peso = 4;
        fx_->add(e);
        QTest::mouseClick(w_->ckbImprimirGrafico, Qt::LeftButton);
        QTest::mouseClick(porIdade ? w_->RbIdadeEstoque : w_->RbValidadeEstoque, Qt::LeftButton);
        if (!vencidas)
            QTest::mouseClick(w_->ckbEtiquetasVencidas, Qt::LeftButton);
        QTemporaryDir dir;
        const QString arquivo = previaEmPdf(dir, QStringLiteral("grafico.pdf"));
        const QStringList paginas = pdfPageTexts(arquivo);
        QVERIFY(!paginas.isEmpty());
        const QString grafico = withoutSpaces(paginas.last());
        QVERIFY2(grafico.contains(
                     withoutSpaces(porIdade ? u("Quilos por faixa de idade") : u("Quilos por faixa de validade"))),
                 qPrintable(grafico));
        QCOMPARE(grafico.contains(withoutSpaces(u("Os quilos vencidos já estão nas faixas de idade"))), nota);
        QVERIFY(messages().isEmpty());
    }

    // The chart page after a run that selected nothing shows that run's figures, not the run's
    // before: "Média de Dias" 0,0 where it read the earlier run's average.
    void chartAverageFollowsARunThatSelectedNothing()
    {
        QTest::mouseClick(w_->ckbImprimirGrafico, Qt::LeftButton);
        QTemporaryDir dir;
        const QString primeira = previaEmPdf(dir, QStringLiteral("primeira.pdf"));
        const int ultima = int(pdfPageTexts(primeira).size()) - 1;
        QVERIFY(ultima >= 1);
        // (12.5 x 10 + 7 x 20 + 3 x 40 + 2 x 70) / 24.5 days
        QCOMPARE(numeroAoLado(primeira, ultima, u("Dias")), u("21,4"));

        digitar(w_->EdtProduto, u("5001")); // a product without a box in stock
        QCOMPARE(w_->lblProdutoSel->text(), u("SEBO"));
        const QString vazia = previaEmPdf(dir, QStringLiteral("vazia.pdf"));
        const QStringList paginas = pdfPageTexts(vazia);
        QVERIFY(!paginas.isEmpty());
        QVERIFY2(withoutSpaces(paginas.last()).contains(withoutSpaces(u("Média de Dias"))), qPrintable(paginas.last()));
        QCOMPARE(numeroAoLado(vazia, int(paginas.size()) - 1, u("Dias")), u("0,0"));
        QVERIFY(messages().isEmpty());
    }

    // The label list previewed twice, a filter changed in between: the second preview prints the
    // second run's labels, not the first run's.
    void labelListSecondPreviewFollowsTheFilters()
    {
        digitar(w_->edtDiasVencer, u("120"));
        QTest::mouseClick(w_->RbEtiquetasVencimento, Qt::LeftButton);
        QTemporaryDir dir;
        const QString todas =
            withoutSpaces(pdfPageTexts(previaEmPdf(dir, QStringLiteral("todas.pdf"))).join(QString()));
        QVERIFY2(todas.contains(u("1001-PICANHA")) && todas.contains(u("205-ALCATRA")), qPrintable(todas));
        digitar(w_->EdtProduto, u("205"));
        const QString alcatra =
            withoutSpaces(pdfPageTexts(previaEmPdf(dir, QStringLiteral("alcatra.pdf"))).join(QString()));
        QVERIFY2(alcatra.contains(u("205-ALCATRA")), qPrintable(alcatra));
        QVERIFY2(!alcatra.contains(u("PICANHA")) && !alcatra.contains(u("FARINHA")), qPrintable(alcatra));
        QVERIFY(messages().isEmpty());
    }

    // The PDF names its document in its title (what a viewer shows in its title bar): the
    // report's or the list's, printed to a file from the preview or written by the export.
    void pdfTitleNamesTheDocument_data()
    {
        QTest::addColumn<bool>("lista");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("report") << false << u("EST04 - Relatório de Idade do Estoque");
        QTest::newRow("label list") << true << u("EST04 - Etiquetas por Vencimento");
    }
    void pdfTitleNamesTheDocument()
    {
        QFETCH(bool, lista);
        QFETCH(QString, titulo);
        if (lista)
            QTest::mouseClick(w_->RbEtiquetasVencimento, Qt::LeftButton);
        QTemporaryDir dir;
        const QString impresso = dir.filePath(QStringLiteral("impresso.pdf"));
        const OnNextModal watch([&](QWidget* modal) {
            auto* preview = qobject_cast<TF_Preview*>(modal);
            QVERIFY(preview);
            QTRY_VERIFY(preview->Executed);
            preview->ppViewer1->setPrintDialogHandler([&](QPrintDialog& dialog) {
                dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog.printer()->setOutputFileName(impresso);
                return true;
            });
            QTest::mouseClick(preview->B_Imprime, Qt::LeftButton);
            QTest::mouseClick(preview->B_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(w_->B_Visualiza, Qt::LeftButton);
        QVERIFY(watch.ran());
        const QString exportado = dir.filePath(QStringLiteral("exportado.pdf"));
        ui::MessageBox::setAnswerer([](const ui::MessageRecord&) { return ui::MessageButton::No; });
        w_->exportar_pdf(*w_->ppRelatorio, exportado);
        for (const QString& arquivo : {impresso, exportado}) {
            QPdfDocument pdf;
            QCOMPARE(pdf.load(arquivo), QPdfDocument::Error::None);
            QCOMPARE(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), titulo);
        }
    }

    void imprimePrintsTheRowsVisualizaPreviews()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("impresso.pdf"));
        bool previewed = false;
        const OnNextModal watch([&](QWidget* modal) {
            previewed = qobject_cast<TF_Preview*>(modal) != nullptr;
            QVERIFY(F_Preview() == modal);
            QTest::mouseClick(modal->findChild<QToolButton*>(QStringLiteral("B_Sair")), Qt::LeftButton);
        });
        QTest::mouseClick(w_->B_Visualiza, Qt::LeftButton);
        QVERIFY(previewed);
        QVERIFY(F_Preview() == nullptr); // released after the preview
        QVERIFY(w_->ppRelatorio->allowPrintToFile());
        const QStringList visualizadas = linhas(*w_->Q_Relatorio);
        QCOMPARE(visualizadas.size(), 4);

        bool asked = false;
        w_->PrintDialog1Handler = [&](QPrintDialog& dialog) {
            asked = true;
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(pdf);
            return true;
        };
        QTest::mouseClick(w_->B_Imprime, Qt::LeftButton);
        QVERIFY(asked);
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(linhas(*w_->Q_Relatorio), visualizadas);
        QVERIFY(messages().isEmpty());
    }

    void previewAndCommandLinePrintTheSamePages_data()
    {
        QTest::addColumn<bool>("grafico");
        QTest::newRow("table") << false;
        QTest::newRow("with the chart page") << true;
    }
    void previewAndCommandLinePrintTheSamePages()
    {
        QFETCH(bool, grafico);
        // The same filters and brackets in the window (with a bracket edited and stored) and on
        // the command line, over the same database file.
        editarFaixa(1, u("16"), u("30"));
        QTest::keyClick(w_->gridDiasFabricacao->cellEditor(), Qt::Key_Escape);
        editarFaixa(1, u("16"), u("24"));
        QTest::keyClick(w_->gridDiasFabricacao->cellEditor(), Qt::Key_Down);
        ui::MessageBox::setAnswerer([](const ui::MessageRecord&) { return ui::MessageButton::Yes; });
        QTest::mouseClick(w_->btnAlterar, Qt::LeftButton);
        digitar(w_->edtEmpresa, u("1"));
        digitar(w_->EdtProduto, u("205"));
        QTest::mouseClick(w_->ckbEtiquetasVencidas, Qt::LeftButton);
        QTest::mouseClick(w_->RbValidadeEstoque, Qt::LeftButton);
        if (grafico)
            QTest::mouseClick(w_->ckbImprimirGrafico, Qt::LeftButton);
        QCOMPARE(w_->ckbImprimirGrafico->isChecked(), grafico);

        QTemporaryDir dir;
        const QString janela = dir.filePath(QStringLiteral("janela.pdf"));
        int pages = 0;
        const OnNextModal watch([&](QWidget* modal) {
            pages = w_->ppRelatorio->pageCount();
            w_->ppRelatorio->writePdf(janela);
            QTest::mouseClick(modal->findChild<QToolButton*>(QStringLiteral("B_Sair")), Qt::LeftButton);
        });
        QTest::mouseClick(w_->B_Visualiza, Qt::LeftButton);
        QVERIFY(pages > 0);

        const QString linha = dir.filePath(QStringLiteral("linha.pdf"));
        QProcess est04;
        est04.start(qEnvironmentVariable("EST04_BINARY_DIR") + QStringLiteral("/bin/est04"),
                    QStringList{QStringLiteral("pdf"), QStringLiteral("--db"), fx_->file(), QStringLiteral("--empresa"),
                                QStringLiteral("1"), QStringLiteral("--produto"), QStringLiteral("205"),
                                QStringLiteral("--sem-vencidas"), QStringLiteral("--modo"), QStringLiteral("validade"),
                                QStringLiteral("--out"), linha}
                        + (grafico ? QStringList{QStringLiteral("--grafico")} : QStringList()));
        QVERIFY(est04.waitForFinished(60000));
        QCOMPARE(est04.exitCode(), 0);

        // The stock date carries the clock's seconds; everything else must match.
        const auto semHora = [](QStringList pages) {
            for (QString& p : pages)
                p.replace(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d(:\\d\\d)?")), QStringLiteral("hh:mm"));
            return pages;
        };
        const QStringList daJanela = semHora(pdfPageTexts(janela));
        QCOMPARE(daJanela.size(), pages);
        QVERIFY(daJanela.join(QString()).contains(u("205 - ALCATRA")));
        QVERIFY(daJanela.join(QString()).contains(u("Vencimentos do Estoque")));
        QVERIFY(daJanela.join(QString()).contains(u("16 - 24")));
        QCOMPARE(semHora(pdfPageTexts(linha)), daJanela);
        QCOMPARE(daJanela.last().contains(u("Quilos por faixa de validade")), grafico);
    }

    // "Imprimir gráfico": off at open, in the option group under the mode (the filter rows keep
    // their places); ticked, the preview holds the report's pages as before and one page more,
    // the chart page; cleared again, the report is as before.
    void chartBoxAddsOnePage()
    {
        QVERIFY(!w_->ckbImprimirGrafico->isChecked());
        QCOMPARE(w_->ckbImprimirGrafico->text(), u("Imprimir gráfico"));
        QCOMPARE(w_->ckbImprimirGrafico->parentWidget(), w_->gbOpcao);
        QVERIFY(w_->ckbImprimirGrafico->isVisible());
        QVERIFY(w_->gbOpcao->rect().contains(w_->ckbImprimirGrafico->geometry()));
        QVERIFY(w_->ckbImprimirGrafico->geometry().top() > w_->RbValidadeEstoque->geometry().bottom());

        const auto previa = [&] {
            QList<QStringList> paginas;
            const OnNextModal watch([&](QWidget* modal) {
                for (int p = 0; p < w_->ppRelatorio->pageCount(); ++p)
                    paginas << w_->ppRelatorio->page(p).texts();
                QTest::mouseClick(modal->findChild<QToolButton*>(QStringLiteral("B_Sair")), Qt::LeftButton);
            });
            QTest::mouseClick(w_->B_Visualiza, Qt::LeftButton);
            return paginas;
        };
        const auto semHora = [](QList<QStringList> paginas) {
            for (QStringList& p : paginas)
                for (QString& t : p)
                    t.replace(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d(:\\d\\d)?")), QStringLiteral("hh:mm"));
            return paginas;
        };
        const QList<QStringList> antes = semHora(previa());
        QVERIFY(!antes.isEmpty());
        QTest::mouseClick(w_->ckbImprimirGrafico, Qt::LeftButton);
        QVERIFY(w_->ckbImprimirGrafico->isChecked());
        const QList<QStringList> com = semHora(previa());
        QCOMPARE(com.size(), antes.size() + 1);
        QCOMPARE(com.mid(0, antes.size()), antes);
        QVERIFY(com.last().contains(u("Quilos por faixa de idade (dias desde a produção)")));
        QVERIFY(com.last().contains(QStringLiteral("Pag.: %1").arg(com.size())));
        QTest::mouseClick(w_->ckbImprimirGrafico, Qt::LeftButton);
        QCOMPARE(semHora(previa()), antes);
    }

    // One window previewed twice, its bracket grid, product entry and expired-labels box changed
    // in between (the other boxes left checked): every header value of the page follows the
    // window, and the box is drawn as the window's box stands.
    void headerFollowsTheWindowOnEveryPreview()
    {
        const struct {
            const char* faixaFinal;
            bool vencidas;
            const char* produto;
            const char* impresso;
        } vezes[] = {{"24", false, "205", "205 - ALCATRA"}, {"23", true, "0", "<Todos>"}};
        QTemporaryDir dir;
        for (const auto& v : vezes) {
            w_->activateWindow(); // back from the preview
            QVERIFY(QTest::qWaitForWindowActive(w_));
            editarFaixa(1, u("16"), u(v.faixaFinal));
            QVERIFY(w_->gridDiasFabricacao->cellEditor());
            QTest::keyClick(w_->gridDiasFabricacao->cellEditor(), Qt::Key_Up); // posts the row
            if (w_->ckbEtiquetasVencidas->isChecked() != v.vencidas)
                QTest::mouseClick(w_->ckbEtiquetasVencidas, Qt::LeftButton);
            digitar(w_->EdtProduto, u(v.produto));
            QVERIFY(w_->chkTendal->isChecked() && w_->chkDesossa->isChecked() && w_->chkMiudos->isChecked()
                    && w_->chkSubProduto->isChecked());
            QCOMPARE(w_->ckbEtiquetasVencidas->isChecked(), v.vencidas);

            const QString arquivo = dir.filePath(QStringLiteral("%1.pdf").arg(u(v.faixaFinal)));
            QMap<QString, QString> impresso;
            bool marcado = !v.vencidas;
            QRectF caixa;
            const OnNextModal watch([&](QWidget* modal) {
                // The preview lays the report out when its page field takes the focus; until then
                // the report still holds the pages of the run before.
                auto* preview = qobject_cast<TF_Preview*>(modal);
                QVERIFY(preview);
                QTRY_VERIFY(preview->Executed);
                const report::Page& p = w_->ppRelatorio->page(0);
                for (const char* nome :
                     {"pplblDiasColuna02", "pplblDiasColuna02CX", "pplblDiasColuna02KG", "ppLabelP_PRODUTO"})
                    if (const report::PlacedItem* item = p.item(u(nome)))
                        impresso[u(nome)] = item->text();
                if (const report::PlacedItem* box = p.item(u("ppChkListaVencidos"))) {
                    marcado = box->checked;
                    caixa = box->rect;
                }
                w_->ppRelatorio->writePdf(arquivo);
                QTest::mouseClick(modal->findChild<QToolButton*>(QStringLiteral("B_Sair")), Qt::LeftButton);
            });
            QTest::mouseClick(w_->B_Visualiza, Qt::LeftButton);
            QCOMPARE(impresso.value(u("pplblDiasColuna02")), u("16 - ") + u(v.faixaFinal));
            QCOMPARE(impresso.value(u("pplblDiasColuna02CX")), u("Cx"));
            QCOMPARE(impresso.value(u("pplblDiasColuna02KG")), u("Kg"));
            QCOMPARE(impresso.value(u("ppLabelP_PRODUTO")), u(v.impresso));
            QCOMPARE(marcado, v.vencidas);
            const double tinta = pdfInk(arquivo, 0, caixa);
            QVERIFY2(v.vencidas ? tinta > 0.05 : tinta >= 0 && tinta < 0.01, qPrintable(QString::number(tinta)));
            const QString texto = withoutSpaces(pdfPageTexts(arquivo).value(0));
            QVERIFY2(texto.contains(u("16-") + u(v.faixaFinal)), qPrintable(texto));
            QVERIFY2(texto.contains(u("Produto:") + withoutSpaces(u(v.impresso))), qPrintable(texto));
        }
    }

    // The third option, under the other two in "Opção" and above "Imprimir gráfico": chosen, the
    // bracket grid, its store button and the chart box are disabled, every filter stays usable,
    // and the window's query and report are the list's; the other two options give back the
    // report's, everything enabled again.
    void labelModeDisablesWhatDoesNotApply()
    {
        QCOMPARE(w_->RbEtiquetasVencimento->text(), u("Etiquetas por Vencimento"));
        QCOMPARE(w_->RbEtiquetasVencimento->parentWidget(), w_->gbOpcao);
        QVERIFY(w_->RbEtiquetasVencimento->isVisible());
        QVERIFY(!w_->RbEtiquetasVencimento->isChecked());
        QVERIFY(w_->gbOpcao->rect().contains(w_->RbEtiquetasVencimento->geometry()));
        QVERIFY(w_->RbEtiquetasVencimento->geometry().top() >= w_->RbValidadeEstoque->geometry().bottom());
        QVERIFY(w_->ckbImprimirGrafico->geometry().top() >= w_->RbEtiquetasVencimento->geometry().bottom());

        QWidget* const naoValem[] = {w_->gridDiasFabricacao, w_->btnAlterar, w_->ckbImprimirGrafico};
        QWidget* const filtros[] = {
            w_->edtEmpresa, w_->btnEmpresa, w_->edtAlmoxarifado,    w_->btnAlmoxarifado,      w_->edtLinhaProduto,
            w_->btnLinha,   w_->EdtProduto, w_->sbtPesquisaProduto, w_->edtDiasVencer,        w_->chkTendal,
            w_->chkDesossa, w_->chkMiudos,  w_->chkSubProduto,      w_->ckbEtiquetasVencidas, w_->B_Visualiza,
            w_->B_Imprime};
        for (QRadioButton* modo : {w_->RbValidadeEstoque, w_->RbIdadeEstoque}) {
            QTest::mouseClick(w_->RbEtiquetasVencimento, Qt::LeftButton);
            QVERIFY(w_->RbEtiquetasVencimento->isChecked());
            for (QWidget* c : naoValem)
                QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
            for (QWidget* c : filtros)
                QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
            QCOMPARE(w_->MainTable, w_->Q_Etiquetas);
            QCOMPARE(w_->ppRelatorio, &w_->layoutEtiquetas().ppEtiquetas());

            QTest::mouseClick(modo, Qt::LeftButton);
            QVERIFY(modo->isChecked() && !w_->RbEtiquetasVencimento->isChecked());
            for (QWidget* c : naoValem)
                QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
            QCOMPARE(w_->MainTable, w_->Q_Relatorio);
            QCOMPARE(w_->ppRelatorio, &w_->layout().ppRelatorio());
            QCOMPARE(w_->gpDiasFabricacao->title(),
                     modo == w_->RbIdadeEstoque ? u("Dias de Fabricação") : u("Dias de Validade"));
        }
        QVERIFY(messages().isEmpty());
    }

    // A number reads the same in the window as on paper, under the user's regional settings, and
    // under the module's own on a machine without any (the C locale): "Dias a Vencer" 1234, shown
    // by its field once left, and a label 1234 days from its expiry in the list's column "Dias a
    // Vencer".
    void diasAVencerReadsTheSameOnScreenAndOnPaper_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no regional settings") << QLocale::c() << u("1.234");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << u("1,234");
    }
    void diasAVencerReadsTheSameOnScreenAndOnPaper()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, shown);
        const platform::FormatSettings saved = platform::FormatSettings::instance();
        const auto restore = qScopeGuard([&] { platform::FormatSettings::instance() = saved; });
        platform::FormatSettings::instance() = platform::FormatSettings::fromLocale(locale);
        abrirJanela(); // its reports made under these settings
        fixture::Etiqueta e;
        e.produto = 101, e.producao = -1, e.validade = 1234.5;
        fx_->add(e);

        digitar(w_->edtDiasVencer, u("1234"));
        const QString naJanela = w_->edtDiasVencer->DisplayText();
        QTest::mouseClick(w_->RbEtiquetasVencimento, Qt::LeftButton);
        QStringList dias;
        const OnNextModal lista([&](QWidget* modal) {
            auto* preview = qobject_cast<TF_Preview*>(modal);
            QVERIFY(preview);
            QTRY_VERIFY(preview->Executed);
            for (int p = 0; p < w_->ppRelatorio->pageCount(); ++p)
                for (const report::PlacedItem* item : w_->ppRelatorio->page(p).itemsNamed(u("ppDBTextDias")))
                    dias << item->text();
            QTest::mouseClick(preview->B_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(w_->B_Visualiza, Qt::LeftButton);
        QVERIFY(lista.ran());
        QVERIFY2(dias.contains(naJanela), qPrintable(naJanela + u(" in the window; on paper: ") + dias.join(u'|')));
        QCOMPARE(naJanela, shown);
    }

    // In the third option the bracket group is disabled whole and drawn as the platform draws a
    // disabled grid: its cells, titles and current cell in the platform's disabled colours, none
    // in the black of the window's enabled controls. Its title says that the brackets are not
    // used; the report's options give back the grid as it was.
    void labelModeShowsTheBracketGridDisabled()
    {
        ui::DataGrid* grid = w_->gridDiasFabricacao;
        const QRgb black = grid->palette().color(QPalette::Active, QPalette::Text).rgb();
        const auto drawsBlack = [&] {
            const QImage image = grid->grab().toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) == black)
                        return true;
            return false;
        };
        QVERIFY(drawsBlack()); // enabled: its texts in black
        QTest::mouseClick(w_->RbEtiquetasVencimento, Qt::LeftButton);
        QVERIFY(!w_->gpDiasFabricacao->isEnabled() && !grid->isEnabled());
        QCOMPARE(w_->gpDiasFabricacao->title(), u("Faixas de dias (não usadas na lista de etiquetas)"));
        const QPalette platform = QApplication::palette();
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText,
                                               QPalette::Base, QPalette::Highlight, QPalette::HighlightedText})
            QCOMPARE(grid->palette().color(QPalette::Disabled, role), platform.color(QPalette::Disabled, role));
        QVERIFY(platform.color(QPalette::Disabled, QPalette::Text).rgb() != black);
        QVERIFY(!drawsBlack());

        QTest::mouseClick(w_->RbValidadeEstoque, Qt::LeftButton);
        QVERIFY(w_->gpDiasFabricacao->isEnabled() && grid->isEnabled());
        QCOMPARE(w_->gpDiasFabricacao->title(), u("Dias de Validade"));
        QVERIFY(drawsBlack());
    }

    // Visualiza in the third option previews the list under the window's filters, "Dias a Vencer"
    // as its horizon, and the preview prints it to a file; back in the first option (its chart box
    // ticked before the switch), Visualiza previews the report with its chart page as before.
    void labelModePreviewsTheListThenTheReportAgain()
    {
        QTest::mouseClick(w_->ckbImprimirGrafico, Qt::LeftButton);
        QVERIFY(w_->ckbImprimirGrafico->isChecked());
        digitar(w_->edtDiasVencer, u("120"));
        QTest::mouseClick(w_->RbEtiquetasVencimento, Qt::LeftButton);

        QTemporaryDir dir;
        const QString impresso = dir.filePath(QStringLiteral("lista.pdf"));
        QStringList primeira;
        bool imprimiu = false;
        const OnNextModal lista([&](QWidget* modal) {
            auto* preview = qobject_cast<TF_Preview*>(modal);
            QVERIFY(preview);
            QTRY_VERIFY(preview->Executed);
            primeira = w_->ppRelatorio->page(0).texts();
            preview->ppViewer1->setPrintDialogHandler([&](QPrintDialog& dialog) {
                imprimiu = true;
                dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog.printer()->setOutputFileName(impresso);
                return true;
            });
            QTest::mouseClick(preview->B_Imprime, Qt::LeftButton);
            QTest::mouseClick(preview->B_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(w_->B_Visualiza, Qt::LeftButton);
        QVERIFY(lista.ran());
        QVERIFY2(primeira.contains(u("Etiquetas por Vencimento")), qPrintable(primeira.join(u'|')));
        QVERIFY(primeira.contains(u("A 120 dias de Vencer")));
        QVERIFY(primeira.contains(u("Almoxarifado:")) && primeira.contains(u("10 - Camara 10")));
        QVERIFY(primeira.contains(u("205 - ALCATRA")) && primeira.contains(u("4001 - FARINHA")));
        QVERIFY(imprimiu);
        const QString texto = withoutSpaces(pdfPageTexts(impresso).value(0));
        QVERIFY2(texto.contains(u("EtiquetasporVencimento")) && texto.contains(u("Totalgeral4")), qPrintable(texto));
        QVERIFY(w_->Q_Etiquetas->active());
        QCOMPARE(w_->Q_Etiquetas->param(u("DIAS_VENCER")).toDouble(), 120.0);
        QVERIFY(!w_->Q_Relatorio->active()); // the report's statement did not run
        QVERIFY(w_->ckbImprimirGrafico->isChecked() && !w_->ckbImprimirGrafico->isEnabled());

        w_->activateWindow(); // back from the preview
        QVERIFY(QTest::qWaitForWindowActive(w_));
        QTest::mouseClick(w_->RbIdadeEstoque, Qt::LeftButton);
        QVERIFY(w_->ckbImprimirGrafico->isEnabled() && w_->ckbImprimirGrafico->isChecked());
        QList<QStringList> paginas;
        const OnNextModal relatorio([&](QWidget* modal) {
            auto* preview = qobject_cast<TF_Preview*>(modal);
            QVERIFY(preview);
            QTRY_VERIFY(preview->Executed);
            for (int p = 0; p < w_->ppRelatorio->pageCount(); ++p)
                paginas << w_->ppRelatorio->page(p).texts();
            QTest::mouseClick(preview->B_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(w_->B_Visualiza, Qt::LeftButton);
        QVERIFY(relatorio.ran());
        QVERIFY(w_->Q_Relatorio->active());
        QCOMPARE(linhas(*w_->Q_Relatorio).size(), 4);
        QVERIFY(paginas.size() >= 2);
        QVERIFY(paginas.first().contains(u("Idade do Estoque")));
        QVERIFY(!paginas.first().contains(u("Etiquetas por Vencimento")));
        QVERIFY(paginas.last().contains(u("Quilos por faixa de idade (dias desde a produção)")));
        QVERIFY(messages().isEmpty());
    }

    // Every filter of the window goes into the list's statement as into the report's; the header
    // shows the product as the window does. A bracket edit left pending is the report's: the list
    // neither posts nor checks it, and the report's next run does, as before.
    void labelModeBindsEveryFilter()
    {
        digitar(w_->edtDiasVencer, u("7"));
        digitar(w_->edtEmpresa, u("1"));
        digitar(w_->edtAlmoxarifado, u("10"));
        digitar(w_->edtLinhaProduto, u("10"));
        digitar(w_->EdtProduto, u("1001"));
        QTest::mouseClick(w_->chkMiudos, Qt::LeftButton);
        QTest::mouseClick(w_->ckbEtiquetasVencidas, Qt::LeftButton);
        editarFaixa(1, u("16"), u("20"));
        QTest::mouseClick(w_->RbEtiquetasVencimento, Qt::LeftButton);
        executarSemImprimir();
        QVERIFY(messages().isEmpty());

        db::Query& q = *w_->Q_Etiquetas;
        QVERIFY(q.active());
        const auto param = [&q](const char* name) { return q.param(QString::fromLatin1(name)).toDouble(); };
        QCOMPARE(param("DIAS_VENCER"), 7.0);
        QCOMPARE(param("CODIGO_EMPRESA"), 1.0);
        QCOMPARE(param("ALMOXARIFADO"), 10.0);
        QCOMPARE(param("LINHA"), 1.0); // the line's internal number, not its code
        QCOMPARE(param("TENDAL"), 1.0);
        QCOMPARE(param("DESOSSA"), 1.0);
        QCOMPARE(param("MIUDO"), 0.0);
        QCOMPARE(param("SUBPRODUTO"), 1.0);
        QCOMPARE(param("IMPRIMI_ETIQUETA_VENCIDA"), 0.0);
        QCOMPARE(param("P_CODIGO_PRODUTO"), 1001.0);
        const report::Page& p = w_->layoutEtiquetas().ppEtiquetas().page(0);
        QVERIFY(p.item(u("ppLabelP_PRODUTO")) && p.item(u("ppLabelP_EMPRESA")));
        QCOMPARE(p.item(u("ppLabelP_PRODUTO"))->text(), u("1001 - PICANHA"));
        QCOMPARE(p.item(u("ppLabelP_EMPRESA"))->text(), u("(01) - Frigorifico Um"));
        QVERIFY(!p.item(u("ppChkListaVencidos"))->checked);
        QVERIFY(!w_->Q_Relatorio->active());
        QCOMPARE(dias().state(), db::Query::State::Edit);

        QTest::mouseClick(w_->RbValidadeEstoque, Qt::LeftButton);
        executarSemImprimir();
        QVERIFY(messages().isEmpty());
        QVERIFY(w_->Q_Relatorio->active());
        QCOMPARE(w_->Q_Relatorio->param(u("DIAS_FINAL_02")).toDouble(), 20.0);
        QCOMPARE(w_->Q_Relatorio->param(u("TIPO_RELATORIO")).toString(), u("V"));
        QVERIFY(dias().state() != db::Query::State::Edit);
    }

    // The window's exports take the list in the third option: the workbook its rows, the PDF its
    // pages; Imprime prints it.
    void labelModeExportsAndPrintsTheList()
    {
        digitar(w_->edtDiasVencer, u("120"));
        QTest::mouseClick(w_->RbEtiquetasVencimento, Qt::LeftButton);
        QTemporaryDir dir;
        const QString impresso = dir.filePath(QStringLiteral("impresso.pdf"));
        w_->PrintDialog1Handler = [&](QPrintDialog& dialog) {
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(impresso);
            return true;
        };
        QTest::mouseClick(w_->B_Imprime, Qt::LeftButton);
        QVERIFY(withoutSpaces(pdfPageTexts(impresso).value(0)).contains(u("EtiquetasporVencimento")));

        ui::MessageBox::setAnswerer([](const ui::MessageRecord&) { return ui::MessageButton::No; });
        const QString planilha = dir.filePath(QStringLiteral("lista.xlsx"));
        w_->exportar_excel2(*w_->MainTable, planilha);
        const XlsxContent x = readXlsx(planilha);
        QVERIFY(!x.sheets.empty());
        QCOMPARE(x.sheets[0].cells.at(u("F1")).value, u("SEQUENCIAL_ETIQUETA"));
        QStringList etiquetas;
        for (int row = 2; x.sheets[0].cells.count(u("F%1").arg(row)); ++row)
            etiquetas << QString::number(x.sheets[0].cells.at(u("F%1").arg(row)).value.toDouble());
        QCOMPARE(etiquetas, QStringList({u("2"), u("1"), u("4"), u("3")}));

        const QString arquivo = dir.filePath(QStringLiteral("lista.pdf"));
        w_->exportar_pdf(*w_->ppRelatorio, arquivo);
        QVERIFY(withoutSpaces(pdfPageTexts(arquivo).value(0)).contains(u("EtiquetasporVencimento")));
        QVERIFY(messages().contains(u("Relatório exportado com sucesso")));
    }

    // The window's print of a list of many pages lays each page out, prints it and drops it: the
    // list keeps no page while it prints, however long it is. The print shows the page it is at
    // and its Cancelar ends the run there.
    void printOfALongListKeepsNoPages_data()
    {
        QTest::addColumn<int>("cancelarNa"); // the page whose progress Cancelar is clicked on; 0: never
        QTest::newRow("every page") << 0;
        QTest::newRow("cancelled on page 3") << 3;
    }
    void printOfALongListKeepsNoPages()
    {
        QFETCH(int, cancelarNa);
        // 2,000 labels more, of the fixture's first product, expiring over the next 40 days.
        fx_->raw("WITH RECURSIVE S(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM S WHERE I < 2000) "
                 "INSERT INTO ETIQUETA (SEQUENCIAL_ETIQUETA, SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO, PESO, "
                 "DATA_PRODUCAO, DATA_VALIDADE, CANCELADO, EXPEDIDO, TIPO, LIBERADO_SAIDA) "
                 "SELECT 1000 + I, E.SEQUENCIAL_PRODUTO, E.CODIGO_ALMOXARIFADO, E.PESO, E.DATA_PRODUCAO, "
                 "E.DATA_VALIDADE - 100 + I % 40, 0, 0, E.TIPO, 0 FROM S, ETIQUETA E WHERE E.SEQUENCIAL_ETIQUETA = 1");
        digitar(w_->edtDiasVencer, u("9999"));
        QTest::mouseClick(w_->RbEtiquetasVencimento, Qt::LeftButton);
        QTemporaryDir dir;
        const QString impresso = dir.filePath(QStringLiteral("longa.pdf"));
        w_->PrintDialog1Handler = [&](QPrintDialog& dialog) {
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(impresso);
            return true;
        };
        report::Report& lista = w_->layoutEtiquetas().ppEtiquetas();
        int guardadas = 0; // the most pages the list held at once while printing
        int pagina = 0;    // the last page the progress named
        bool cancelou = false;
        const QRegularExpression naPagina(QStringLiteral("^Imprimindo a página (\\d+)\\.\\.\\.$"));
        QTimer sonda;
        sonda.setInterval(0);
        connect(&sonda, &QTimer::timeout, this, [&] {
            auto* progresso = w_->findChild<QProgressDialog*>(QString::fromLatin1(report::kPrintProgressName));
            if (!progresso || !progresso->isVisible())
                return;
            guardadas = std::max(guardadas, lista.generatedPageCount());
            if (const auto m = naPagina.match(progresso->labelText()); m.hasMatch())
                pagina = std::max(pagina, m.captured(1).toInt());
            if (cancelarNa > 0 && pagina >= cancelarNa && !cancelou) {
                cancelou = true;
                QTest::mouseClick(progresso->findChild<QPushButton*>(), Qt::LeftButton);
            }
        });
        sonda.start();
        QTest::mouseClick(w_->B_Imprime, Qt::LeftButton);
        sonda.stop();

        QCOMPARE(guardadas, 0);
        QVERIFY(messages().isEmpty());
        QVERIFY(!w_->findChild<QProgressDialog*>(QString::fromLatin1(report::kPrintProgressName)));
        if (cancelarNa == 0) {
            const QStringList paginas = pdfPageTexts(impresso);
            QVERIFY2(paginas.size() >= 30, qPrintable(QString::number(paginas.size())));
            QCOMPARE(pagina, int(paginas.size()));
            QVERIFY(withoutSpaces(paginas.constLast()).contains(u("Total")));
        } else {
            QVERIFY(cancelou);
            QCOMPARE(pagina, cancelarNa); // no page laid out after the one cancelled on
            QVERIFY(!QFileInfo(impresso).exists() || pdfPageTexts(impresso).size() <= cancelarNa);
        }
    }

    void storingTheBracketsAsksFirst()
    {
        editarFaixa(0, u("0"), u("15"));
        QTest::keyClick(w_->gridDiasFabricacao->cellEditor(), Qt::Key_Down);
        ui::MessageBox::setAnswerer([](const ui::MessageRecord&) { return ui::MessageButton::No; });
        QTest::mouseClick(w_->btnAlterar, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{u("Deseja atualizar os parâmetros de Dias Fabricação para o Relatório de "
                                           "Idade do Estoque ?")});
        QCOMPARE(ui::MessageBox::recorded().front().kind, ui::MessageKind::Confirmation);
        QCOMPARE(scalar(QStringLiteral("SELECT MIN(VALOR_INICIAL) FROM KORVO_VEN.PARAM_REL_IDADE_ESTOQUE")), u("1"));

        ui::MessageBox::setAnswerer([](const ui::MessageRecord&) { return ui::MessageButton::Yes; });
        QTest::mouseClick(w_->btnAlterar, Qt::LeftButton);
        QCOMPARE(scalar(QStringLiteral("SELECT MIN(VALOR_INICIAL) FROM KORVO_VEN.PARAM_REL_IDADE_ESTOQUE")), u("0"));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(NUMERO_COLUNA) FROM KORVO_VEN.PARAM_REL_IDADE_ESTOQUE")), u("6"));
    }

    void closingDropsEditsNotStored()
    {
        editarFaixa(0, u("0"), u("15"));
        QTest::keyClick(w_->gridDiasFabricacao->cellEditor(), Qt::Key_Down);
        QVERIFY(messages().isEmpty());
        QTest::mouseClick(w_->B_Sair, Qt::LeftButton);
        QVERIFY(!w_->isVisible());
        QVERIFY(!dias().active());
        abrirJanela();
        QVERIFY(dias().locate(QStringLiteral("LINHA"), db::Value(1)));
        QCOMPARE(dias().fieldByName(QStringLiteral("VALOR_INICIAL")).asFloat(), 1.0);
    }
};

QTEST_MAIN(TestReportWindow)
#include "tst_report_window.moc"
