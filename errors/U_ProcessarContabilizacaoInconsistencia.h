#pragma once
// TF_ProcessarContabilizacaoInconsistencia: the list of the inconsistencies the online accounting
// recorded for the operation it rejected, in a grid with a row count, and their printed report.
// The error window creates it, shows it modally when there are rows, and releases it.
#include <memory>

#include "framework/C_Form5.h"
#include "platform/report/view/print_report.h"

class QFrame;
class QLabel;

namespace db {
class Query;
}
namespace report {
class Report;
}
namespace ui {
class DataGrid;
}

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    // Opens Q_Inconsistencia (an error there ends the creation) and computes the report's
    // company and period lines (an error there goes to the module's error window and the
    // creation goes on).
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    QFrame* ToolButton1;
    QToolButton* B_Imprime;
    QWidget* cxGrid1;
    ui::DataGrid* cxGrid1DBTableView1;
    QLabel* cxGrid1DBTableView1Footer; // the row count under the "Empresa" column
    db::Query* Q_Inconsistencia;
    std::unique_ptr<report::Report> Relatorio; // its pipeline Q_Relatorio reads Q_Inconsistencia

    // Stands in for the modal print dialog (tests): gets the dialog as prepared, returns whether
    // it was accepted.
    void setPrintDialogHandler(report::PrintDialogHandler handler) { printDialogHandler_ = std::move(handler); }

    // The footer's text for a number of rows: "Total:" and the count grouped by thousands.
    static QString textoTotal(int linhas);

protected:
    void FormCreate();
    void FormShow();
    void B_ImprimeClick();
    void RelatorioBeforePrint();

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void criarRelatorio();
    void atualizarRodape();
    void posicionarRodape();

    report::PrintDialogHandler printDialogHandler_;
    // Context of the grid's connections: it goes before the window's children do.
    QObject conexoesGrade_;
};
