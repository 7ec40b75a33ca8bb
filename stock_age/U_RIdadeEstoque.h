#pragma once
// TF_RIdadeEstoque: the stock-age report window. The user picks a company, warehouse, product
// line and product (0 meaning all of them), the product classifications, whether expired labels
// are listed, the about-to-expire horizon and the mode, adjusts the six day brackets in the
// bracket grid and runs the report to the preview or the printer. The third mode, "Etiquetas por
// Vencimento", runs the list of the labels to ship first under the same filters instead.
//
// The window holds the controls and their handlers only: the query and its binding
// (relatorio.h), the bracket table (dias_fabricacao.h) and the printed layouts
// (layout_relatorio.h, layout_etiquetas.h; the list's statement in etiquetas_vencimento.h) are
// plain classes the command line runs too.
#include <memory>

#include "framework/C_Print_Form5.h"
#include "stock_age/filtros_relatorio.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TNumEdit;

namespace db {
class Query;
}
namespace report {
class Report;
}
namespace ui {
class DataGrid;
}
namespace stock_age {
class DiasFabricacao;
class LayoutEtiquetas;
class LayoutRelatorio;
struct CabecalhoEtiquetas;
struct CabecalhoRelatorio;
} // namespace stock_age

class TF_RIdadeEstoque : public TF_Print_Form5 {
    Q_OBJECT
public:
    // Without a parent the window belongs to the module's application object.
    explicit TF_RIdadeEstoque(QWidget* parent = nullptr);
    ~TF_RIdadeEstoque() override;

    // Filters, top to bottom, in tab order.
    TNumEdit* edtEmpresa;
    QToolButton* btnEmpresa;
    QLabel* lblEmpresa;
    TNumEdit* edtAlmoxarifado;
    QToolButton* btnAlmoxarifado;
    QLabel* lblAlmoxarifadoDescricao;
    TNumEdit* edtLinhaProduto;
    QToolButton* btnLinha;
    QLabel* lblLinha;
    QLineEdit* EdtProduto;
    QToolButton* sbtPesquisaProduto;
    QLabel* lblProdutoSel;
    TNumEdit* edtDiasVencer;
    QCheckBox* chkTendal;
    QCheckBox* chkDesossa;
    QCheckBox* chkMiudos;
    QCheckBox* chkSubProduto;
    QCheckBox* ckbEtiquetasVencidas;
    QGroupBox* gpDiasFabricacao;
    ui::DataGrid* gridDiasFabricacao;
    QToolButton* btnAlterar;
    QGroupBox* gbOpcao;
    QRadioButton* RbIdadeEstoque;
    QRadioButton* RbValidadeEstoque;
    QRadioButton* RbEtiquetasVencimento; // the label list: brackets and chart do not apply
    QCheckBox* ckbImprimirGrafico;       // the chart page after the summary; off at open

    db::Query* Q_Relatorio;              // the stock-age query; stays open after a run
    db::Query* Q_Etiquetas;              // the label list's query; stays open after a run of the list
    db::Query& Q_DiasFabricacao() const; // the bracket data set
    stock_age::DiasFabricacao& diasFabricacao() const { return *diasFabricacao_; }
    stock_age::LayoutRelatorio& layout() const { return *layout_; }
    stock_age::LayoutEtiquetas& layoutEtiquetas() const { return *layoutEtiquetas_; }

    // The filters as the controls hold them now (brackets not read).
    stock_age::FiltrosRelatorio filtros() const;
    // What the report's page header shows besides the query's fields; locates the bracket rows.
    stock_age::CabecalhoRelatorio cabecalho() const;

    // Handlers.
    void btnEmpresaClick();
    void edtEmpresaExit();
    void btnAlmoxarifadoClick();
    void edtAlmoxarifadoExit();
    void btnLinhaClick();
    void edtLinhaProdutoExit();
    void sbtPesquisaProdutoClick();
    void EdtProdutoExit();
    void RbIdadeEstoqueClick();
    void RbValidadeEstoqueClick();
    void RbEtiquetasVencimentoClick();
    void btnAlterarClick();
    void FormClose();

protected:
    void FormShow() override;
    // The run, for either toolbar button (Sender tells which).
    void B_VisualizaClick(QObject* Sender) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AtualizarTipoRelatorio();
    // The run's last step, for either mode: the preview (B_Visualiza) or the printer.
    void visualizarOuImprimir(QObject* Sender, report::Report& relatorio);
    // An exit check that refused its entry (after its warning) also ends the action that took
    // the focus away, such as a run.
    [[noreturn]] void recusar();
    void montarTela();

    stock_age::DiasFabricacao* diasFabricacao_; // child of this window
    std::unique_ptr<stock_age::LayoutRelatorio> layout_;
    std::unique_ptr<stock_age::LayoutEtiquetas> layoutEtiquetas_;
    std::unique_ptr<stock_age::CabecalhoEtiquetas> cabecalhoEtiquetas_; // of the list's last run
    bool produtoEntrou_ = false;                                        // EdtProduto was entered since it was last left
    bool saidaRecusada_ = false; // an exit check refused since the last run started
};

// The report window created last (the module-wide reference), if it still exists.
TF_RIdadeEstoque* F_RIdadeEstoque();
