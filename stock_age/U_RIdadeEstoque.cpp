/*
 * Shows the window that collects the filters of the stock report, checks the typed codes against
 * the database and sends the result to the preview or the printer. The constructor makes the
 * queries, builds the controls and then wires them to the layouts and handlers; FormShow() opens
 * the bracket query and FormClose() closes it. Leaving an entry runs its exit check, which fills
 * the text beside it or refuses the code through recusar(), and B_VisualizaClick() reads that
 * refusal before it runs. The option buttons choose between the bracket report and the label list,
 * and with them the query and layout that the base window uses.
 */
#include "stock_age/U_RIdadeEstoque.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/NumEdit.h"
#include "framework/toolbar_strip.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/report/report.h"
#include "platform/report/view/print_report.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_application.h"
#include "platform/ui/translation_dispatcher.h"
#include "platform/ui/translator.h"
#include "platform/ui/wait_cursor.h"
#include "session/U_KORVO.h"
#include "session/module_instances.h"
#include "stock_age/dias_fabricacao.h"
#include "stock_age/etiquetas_vencimento.h"
#include "stock_age/layout_etiquetas.h"
#include "stock_age/layout_relatorio.h"
#include "stock_age/produto.h"
#include "stock_age/relatorio.h"

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// A code entry's value as it goes into a lookup statement: a whole number, quoted.
QString numeroCitado(double valor)
{
    // 12.0 becomes '12'. The cast drops decimals, and the result holds nothing but digits and
    // perhaps a minus sign, so no quote can end the literal early.
    return QLatin1Char('\'') + QString::number(qint64(valor)) + QLatin1Char('\'');
}

QLabel* rotulo(QWidget* parent, const QString& texto)
{
    auto* label = new QLabel(texto, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The texts beside the entries: bold navy.
QLabel* descricao(QWidget* parent, const QString& nome)
{
    auto* label = new QLabel(parent);
    label->setObjectName(nome);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ui::colors::navy());
    label->setPalette(p);
    label->setMinimumWidth(200);
    return label;
}

QToolButton* botaoPesquisa(QWidget* parent, const QString& nome)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setAutoRaise(true); // flat
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // A click on the button does not take the focus from the entry being typed in; the click
    // handler moves the focus itself, to the entry the button belongs to.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(23, 22);
    return b;
}

TNumEdit* entradaNumerica(QWidget* parent, const QString& nome)
{
    auto* e = new TNumEdit(parent);
    e->setObjectName(nome);
    e->setDecimals(0);
    e->setAlignment(Qt::AlignRight);
    e->setShowSeparator(true);
    e->setFixedWidth(81);
    // Zero is the "no filter" value the exit checks of company, warehouse and line test for.
    e->setValue(0);
    return e;
}

// The lookup dialogs belong to the module, not to the window that opens them: when one closes,
// the window takes the activation back, so the focus is where the lookup left it.
[[nodiscard]] auto reativarAoVoltar(QWidget* janela)
{
    // The guard runs when the caller's scope ends, by return or by exception. It has to be kept in
    // a named variable: dropped at once, it would activate the window before the lookup opens.
    return qScopeGuard([janela] { janela->activateWindow(); });
}

QCheckBox* caixa(QWidget* parent, const QString& nome, const QString& texto)
{
    auto* c = new QCheckBox(texto, parent);
    c->setObjectName(nome);
    // Boxes start checked, so a fresh window covers all four product types and the expired labels;
    // the chart box is cleared again after it is made.
    c->setChecked(true);
    return c;
}

} // namespace

TF_RIdadeEstoque::TF_RIdadeEstoque(QWidget* parent)
    : TF_Print_Form5(parent), diasFabricacao_(new stock_age::DiasFabricacao(
                                  [this](stock_age::TipoMensagem tipo, const QString& texto) {
                                      // The bracket object reports its messages through this
                                      // callback, and the window decides which box shows them,
                                      // with itself as the parent.
                                      if (tipo == stock_age::TipoMensagem::Erro)
                                          ui::MessageBox::error(texto, this);
                                      else
                                          ui::MessageBox::warning(texto, this);
                                  },
                                  this)),
      layout_(std::make_unique<stock_age::LayoutRelatorio>()),
      layoutEtiquetas_(std::make_unique<stock_age::LayoutEtiquetas>()),
      cabecalhoEtiquetas_(std::make_unique<stock_age::CabecalhoEtiquetas>())
{
    setObjectName(QStringLiteral("F_RIdadeEstoque"));
    setWindowTitle(u("EST04 - Relatório de Idade do Estoque"));
    // The caption is the same in every language; the toolbar follows the language.
    siLang_F_Print_Form5->add({}, "windowTitle",
                              {u("EST04 - Relatório de Idade do Estoque"), u("EST04 - Relatório de Idade do Estoque"),
                               u("EST04 - Relatório de Idade do Estoque")});
    B_Exportar->hide();
    B_Envia->hide();

    // Both queries have the window as parent and are freed with it. They come before the layouts
    // are wired below, because definirConsulta() takes them by reference.
    Q_Relatorio = new db::Query(QStringLiteral("Data_Base"), this);
    Q_Relatorio->setObjectName(QStringLiteral("Q_Relatorio"));
    stock_age::prepararRelatorio(*Q_Relatorio);
    Q_Etiquetas = new db::Query(QStringLiteral("Data_Base"), this);
    Q_Etiquetas->setObjectName(QStringLiteral("Q_Etiquetas"));
    // The printed list is a picking sheet: within a product, the labels to ship before the expired.
    stock_age::prepararEtiquetas(*Q_Etiquetas, {}, stock_age::OrdemEtiquetas::Separacao);

    // The controls do not exist before this call; the handlers, connections and event filters
    // below dereference them, so it has to stay ahead of them.
    montarTela();

    // The bracket report's header is built from the controls whenever the layout asks for it. The
    // label list instead gets a copy of cabecalhoEtiquetas_, which a run must have filled
    // beforehand.
    layout_->definirConsulta(*Q_Relatorio);
    layout_->lerCabecalho = [this] { return cabecalho(); };
    layoutEtiquetas_->definirConsulta(*Q_Etiquetas);
    layoutEtiquetas_->lerCabecalho = [this] { return *cabecalhoEtiquetas_; };
    // This starting pair matches the option montarTela() checks, Idade do Estoque.
    // AtualizarTipoRelatorio() changes both members later.
    ppRelatorio = &layout_->ppRelatorio();
    MainTable = Q_Relatorio;

    // Both toolbar buttons run the report; the handler tells them apart by the sender.
    EventoImprimeFilho = [this](QObject* sender) { B_VisualizaClick(sender); };

    // The three code entries report their own exit. The product entry is a plain QLineEdit without
    // such a hook, so eventFilter() works out its exit from the focus events. The days entry has
    // no check.
    edtEmpresa->OnExit = [this](TNumEdit*) { edtEmpresaExit(); };
    edtAlmoxarifado->OnExit = [this](TNumEdit*) { edtAlmoxarifadoExit(); };
    edtLinhaProduto->OnExit = [this](TNumEdit*) { edtLinhaProdutoExit(); };
    ui::connect(btnEmpresa, &QToolButton::clicked, this, [this] { btnEmpresaClick(); });
    ui::connect(btnAlmoxarifado, &QToolButton::clicked, this, [this] { btnAlmoxarifadoClick(); });
    ui::connect(btnLinha, &QToolButton::clicked, this, [this] { btnLinhaClick(); });
    ui::connect(sbtPesquisaProduto, &QToolButton::clicked, this, [this] { sbtPesquisaProdutoClick(); });
    // clicked() comes from the user's click and not from setChecked(), so code that changes the
    // option must call AtualizarTipoRelatorio() itself.
    ui::connect(RbIdadeEstoque, &QRadioButton::clicked, this, [this] { RbIdadeEstoqueClick(); });
    ui::connect(RbValidadeEstoque, &QRadioButton::clicked, this, [this] { RbValidadeEstoqueClick(); });
    ui::connect(RbEtiquetasVencimento, &QRadioButton::clicked, this, [this] { RbEtiquetasVencimentoClick(); });
    ui::connect(btnAlterar, &QToolButton::clicked, this, [this] { btnAlterarClick(); });
    // F3 in the company, warehouse and product entries (the line entry has no key handler).
    edtEmpresa->installEventFilter(this);
    edtAlmoxarifado->installEventFilter(this);
    EdtProduto->installEventFilter(this);
}

TF_RIdadeEstoque::~TF_RIdadeEstoque() = default;

void TF_RIdadeEstoque::montarTela()
{
    // The toolbar takes its height from the same window, so it is added to the 455 the entries and
    // groups need.
    resize(727, 455 + framework::ToolbarStrip::kHeight);
    QWidget* area = clientArea();

    edtEmpresa = entradaNumerica(area, QStringLiteral("edtEmpresa"));
    btnEmpresa = botaoPesquisa(area, QStringLiteral("btnEmpresa"));
    lblEmpresa = descricao(area, QStringLiteral("lblEmpresa"));
    lblEmpresa->setText(u("<Todas>"));

    edtAlmoxarifado = entradaNumerica(area, QStringLiteral("edtAlmoxarifado"));
    btnAlmoxarifado = botaoPesquisa(area, QStringLiteral("btnAlmoxarifado"));
    lblAlmoxarifadoDescricao = descricao(area, QStringLiteral("lblAlmoxarifadoDescricao"));

    edtLinhaProduto = entradaNumerica(area, QStringLiteral("edtLinhaProduto"));
    btnLinha = botaoPesquisa(area, QStringLiteral("btnLinha"));
    lblLinha = descricao(area, QStringLiteral("lblLinha"));
    lblLinha->setText(u("<Todas>"));

    EdtProduto = new QLineEdit(area);
    EdtProduto->setObjectName(QStringLiteral("EdtProduto"));
    EdtProduto->setAlignment(Qt::AlignRight);
    EdtProduto->setFixedWidth(81);
    // The text "0" stands for all products. EdtProdutoExit() compares with exactly this text, and
    // puts it back when the entry is left empty.
    EdtProduto->setText(QStringLiteral("0"));
    sbtPesquisaProduto = botaoPesquisa(area, QStringLiteral("sbtPesquisaProduto"));
    lblProdutoSel = descricao(area, QStringLiteral("lblProdutoSel"));
    lblProdutoSel->setText(u("<Todos>"));

    edtDiasVencer = entradaNumerica(area, QStringLiteral("edtDiasVencer"));
    // Replaces the 0 set by entradaNumerica(): the user starts with five days.
    edtDiasVencer->setValue(5);

    chkTendal = caixa(area, QStringLiteral("chkTendal"), u("Tendal"));
    chkDesossa = caixa(area, QStringLiteral("chkDesossa"), u("Desossa"));
    chkMiudos = caixa(area, QStringLiteral("chkMiudos"), u("Miúdos"));
    chkSubProduto = caixa(area, QStringLiteral("chkSubProduto"), u("Sub-Produto"));
    ckbEtiquetasVencidas = caixa(area, QStringLiteral("ckbEtiquetasVencidas"), u("Listar Etiquetas Vencidas"));

    // The bracket grid beside a narrow panel with the store button.
    gpDiasFabricacao = new QGroupBox(u("Dias Fabricação"), area);
    gpDiasFabricacao->setObjectName(QStringLiteral("gpDiasFabricacao"));
    gridDiasFabricacao = new ui::DataGrid(gpDiasFabricacao);
    gridDiasFabricacao->setObjectName(QStringLiteral("gridDiasFabricacao"));
    gridDiasFabricacao->setColumns({ui::GridColumn(QStringLiteral("DESCRICAO"), u("Descrição"), 166, true),
                                    ui::GridColumn(QStringLiteral("VALOR_INICIAL"), u("Valor Inicial")),
                                    ui::GridColumn(QStringLiteral("VALOR_FINAL"), u("Valor Final")),
                                    ui::GridColumn(QStringLiteral("LINHA"), {}, -1, true, false)});
    gridDiasFabricacao->setAlwaysShowEditor(true);
    gridDiasFabricacao->setRowIndicator(true);
    gridDiasFabricacao->setCancelOnExit(true);
    gridDiasFabricacao->setTabKeyNavigation(true);
    // The grid edits the rows of the query that diasFabricacao_ owns. That query is opened in
    // FormShow(), so the grid is filled when the window is shown and not here.
    gridDiasFabricacao->setQuery(&diasFabricacao_->Q_DiasFabricacao());
    btnAlterar = new QToolButton(gpDiasFabricacao);
    btnAlterar->setObjectName(QStringLiteral("btnAlterar"));
    btnAlterar->setToolTip(u("Atualizar dias fabricação"));
    btnAlterar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnAlterar->setAutoRaise(true);
    // The click itself leaves the focus in the grid, so pressing the store button does not count
    // as leaving the grid, which is set to cancel on exit.
    btnAlterar->setFocusPolicy(Qt::NoFocus);
    btnAlterar->setFixedSize(26, 26);
    auto* pnlAlterar = new QWidget(gpDiasFabricacao);
    pnlAlterar->setObjectName(QStringLiteral("pnlAlterar"));
    pnlAlterar->setFixedWidth(30);
    auto* pnlLayout = new QVBoxLayout(pnlAlterar);
    pnlLayout->setContentsMargins(2, 0, 2, 0);
    pnlLayout->addWidget(btnAlterar);
    pnlLayout->addStretch();
    auto* gpLayout = new QHBoxLayout(gpDiasFabricacao);
    gpLayout->setContentsMargins(6, 4, 6, 6);
    gpLayout->addWidget(gridDiasFabricacao, 1);
    gpLayout->addWidget(pnlAlterar);

    gbOpcao = new QGroupBox(u("Opção"), area);
    gbOpcao->setObjectName(QStringLiteral("gbOpcao"));
    RbIdadeEstoque = new QRadioButton(u("Idade do Estoque"), gbOpcao);
    RbIdadeEstoque->setObjectName(QStringLiteral("RbIdadeEstoque"));
    // Radio buttons with the same parent exclude each other, so the three need no button group;
    // checking this one gives the window a valid option from the start. The chart box below shares
    // the parent but is not part of that exclusion.
    RbIdadeEstoque->setChecked(true);
    RbValidadeEstoque = new QRadioButton(u("Prazo de Validade"), gbOpcao);
    RbValidadeEstoque->setObjectName(QStringLiteral("RbValidadeEstoque"));
    RbEtiquetasVencimento = new QRadioButton(u("Etiquetas por Vencimento"), gbOpcao);
    RbEtiquetasVencimento->setObjectName(QStringLiteral("RbEtiquetasVencimento"));
    auto* opcaoLayout = new QVBoxLayout(gbOpcao);
    opcaoLayout->addWidget(RbIdadeEstoque);
    opcaoLayout->addWidget(RbValidadeEstoque);
    opcaoLayout->addWidget(RbEtiquetasVencimento);
    opcaoLayout->addStretch();
    ckbImprimirGrafico = caixa(gbOpcao, QStringLiteral("ckbImprimirGrafico"), u("Imprimir gráfico"));
    // The chart is printed on request only, so the default check from caixa() is taken off.
    ckbImprimirGrafico->setChecked(false);
    opcaoLayout->addWidget(ckbImprimirGrafico);

    // Rows of label, entry, search button and the text beside it; the texts take the width.
    auto* grade = new QGridLayout;
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(6);
    grade->setColumnStretch(3, 1);
    // Adds one grid row: caption in column 0, entry in 1, button in 2, text in 3. A null button or
    // text leaves its cell empty, as in the days row, which has neither.
    const auto linha = [&](int row, const char* texto, QWidget* entrada, QWidget* botao, QWidget* ao_lado) {
        grade->addWidget(rotulo(area, u(texto)), row, 0);
        grade->addWidget(entrada, row, 1);
        if (botao)
            grade->addWidget(botao, row, 2);
        if (ao_lado)
            grade->addWidget(ao_lado, row, 3);
    };
    linha(0, "Empresa", edtEmpresa, btnEmpresa, lblEmpresa);
    linha(1, "Almoxarifado", edtAlmoxarifado, btnAlmoxarifado, lblAlmoxarifadoDescricao);
    linha(2, "Linha de Produto", edtLinhaProduto, btnLinha, lblLinha);
    linha(3, "Produto", EdtProduto, sbtPesquisaProduto, lblProdutoSel);
    linha(4, "Dias a Vencer", edtDiasVencer, nullptr, nullptr);
    auto* tipos = new QHBoxLayout;
    tipos->setSpacing(14);
    for (QCheckBox* c : {chkTendal, chkDesossa, chkMiudos, chkSubProduto})
        tipos->addWidget(c);
    tipos->addStretch();
    grade->addWidget(rotulo(area, u("Tipo Produto")), 5, 0);
    // The boxes span columns 1 to 3, so their width does not stretch the narrow entry column.
    grade->addLayout(tipos, 5, 1, 1, 3);
    grade->addWidget(ckbEtiquetasVencidas, 6, 1, 1, 3, Qt::AlignLeft);

    auto* baixo = new QHBoxLayout;
    baixo->addWidget(gpDiasFabricacao, 1);
    baixo->addWidget(gbOpcao);

    // Giving area to this layout makes it the top one; the nested layouts were made without a
    // parent and get theirs when they are added.
    auto* tudo = new QVBoxLayout(area);
    tudo->setContentsMargins(12, 10, 12, 10);
    tudo->setSpacing(8);
    tudo->addLayout(grade);
    tudo->addLayout(baixo, 1);

    // Each call places its second control right after its first, so the chain has to be written
    // from first to last. A new control needs two links: from the one before it and to the one
    // after it.
    QWidget::setTabOrder(edtEmpresa, edtAlmoxarifado);
    QWidget::setTabOrder(edtAlmoxarifado, edtLinhaProduto);
    QWidget::setTabOrder(edtLinhaProduto, EdtProduto);
    QWidget::setTabOrder(EdtProduto, edtDiasVencer);
    QWidget::setTabOrder(edtDiasVencer, chkTendal);
    QWidget::setTabOrder(chkTendal, chkDesossa);
    QWidget::setTabOrder(chkDesossa, chkMiudos);
    QWidget::setTabOrder(chkMiudos, chkSubProduto);
    QWidget::setTabOrder(chkSubProduto, ckbEtiquetasVencidas);
    QWidget::setTabOrder(ckbEtiquetasVencidas, gridDiasFabricacao);
    QWidget::setTabOrder(gridDiasFabricacao, RbIdadeEstoque);
    QWidget::setTabOrder(RbIdadeEstoque, RbValidadeEstoque);
    QWidget::setTabOrder(RbValidadeEstoque, RbEtiquetasVencimento);
    QWidget::setTabOrder(RbEtiquetasVencimento, ckbImprimirGrafico);
}

db::Query& TF_RIdadeEstoque::Q_DiasFabricacao() const
{
    return diasFabricacao_->Q_DiasFabricacao();
}

// ---- Show and close ------------------------------------------------------------------------------

void TF_RIdadeEstoque::FormShow()
{
    TF_Print_Form5::FormShow();
    // The hourglass lasts until the end of the method and so covers the opening of the bracket
    // query.
    const ui::WaitCursor hourglass;
    diasFabricacao_->abrir();
    // Focus is given last, once the brackets are loaded, so the user starts in the company entry.
    edtEmpresa->setFocus(Qt::OtherFocusReason);
}

void TF_RIdadeEstoque::closeEvent(QCloseEvent* event)
{
    // The bracket query is closed through the dispatcher, which takes care of an error raised
    // there, and the base class still receives the close event.
    ui::dispatch([this] { FormClose(); });
    TF_Print_Form5::closeEvent(event);
}

void TF_RIdadeEstoque::FormClose()
{
    diasFabricacao_->fechar();
}

// ---- Keys ----------------------------------------------------------------------------------------

bool TF_RIdadeEstoque::eventFilter(QObject* watched, QEvent* event)
{
    // F3 presses the search button of the entry that has the focus, so keyboard and mouse go
    // through the same click handler. On another watched object the key goes to the base class.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        // edtEmpresaKeyDown, edtAlmoxarifadoKeyDown, EdtProdutoKeyDown
        if (watched == edtEmpresa)
            btnEmpresa->click();
        else if (watched == edtAlmoxarifado)
            btnAlmoxarifado->click();
        else if (watched == EdtProduto)
            sbtPesquisaProduto->click();
        else
            return TF_Print_Form5::eventFilter(watched, event);
        // The key is used up here, so the entry does not see it as well.
        return true;
    }
    if (watched == EdtProduto) {
        // The product entry is a plain edit: its exit check runs when the focus moves to another
        // control of the window, not when the window itself loses the focus.
        if (event->type() == QEvent::FocusIn) {
            // Set on entering and cleared when the exit check starts, so one stay in the entry
            // leads to one check, however many focus events the window gets meanwhile.
            produtoEntrou_ = true;
        } else if (event->type() == QEvent::FocusOut && produtoEntrou_) {
            // Switching to another program or opening the entry's context menu also takes the
            // focus. Those reasons leave the flag set, and the check waits for a real move to
            // another control.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                // Cleared before the check starts, because EdtProdutoExit() can open a message box
                // and set the focus, and those events come back through this filter.
                produtoEntrou_ = false;
                // The dispatcher keeps an exception of the check from escaping into Qt's event
                // delivery. The focus event itself still goes on to the entry below.
                ui::dispatch([this] { EdtProdutoExit(); });
            }
        }
    }
    return TF_Print_Form5::eventFilter(watched, event);
}

// ---- Lookups ---------------------------------------------------------------------------------------

void TF_RIdadeEstoque::btnEmpresaClick()
{
    const auto reativar = reativarAoVoltar(this);
    // The focus moves before the list opens, so an entry that is being left is checked first and
    // the chosen code lands in the entry that has the focus.
    edtEmpresa->setFocus(Qt::OtherFocusReason);
    // The list holds the companies for which PERMISSAO_EMPRESA returns 1. The UNION adds a row
    // with code 0, "<Todas>", so the user can also pick "no filter" from it.
    const QString sql = u("SELECT codigo_empresa \"Código\", razao_social \"Razão Social\"\n"
                          "  FROM KORVO_FIS.EMPRESA\n"
                          " WHERE KORVO.PERMISSAO_EMPRESA(codigo_empresa) = 1\n"
                          "UNION\n"
                          "SELECT 0, '<Todas>' FROM DUAL\n"
                          " ORDER BY \"Código\"");
    const db::Value codigo = F_PesquisaGlobal5()->Open(sql, 1, 2, 1, pgWordSearch);
    // Without a choice the entry and its text stay as they were.
    if (codigo.isNull())
        return;
    edtEmpresa->setText(codigo.toString());
    // The focus has not left the entry, so the check is called by hand to put the name beside it
    // at once.
    edtEmpresaExit();
}

void TF_RIdadeEstoque::btnAlmoxarifadoClick()
{
    const auto reativar = reativarAoVoltar(this);
    edtAlmoxarifado->setFocus(Qt::OtherFocusReason);
    // Read after the focus move: if the company entry was just left with an unknown code, its
    // check may have put the value back to 0.
    const QString empresa = numeroCitado(edtEmpresa->Value());
    TF_PesquisaGlobal5Report& pesquisa = *F_PesquisaGlobal5Report();
    // With company 0 the DECODE gives codigo_empresa, each row is compared with itself and
    // warehouses of all companies are listed. With company 7 it gives '7', and just that company's
    // warehouses remain.
    pesquisa.parametrosPesquisa.Sql = u("SELECT codigo_almoxarifado \"Código\", nome \"Descrição\", ativo\n"
                                        "  FROM KORVO_MAT.ALMOXARIFADO\n"
                                        " WHERE codigo_empresa = DECODE(")
                                      + empresa + u(", 0, codigo_empresa, ") + empresa
                                      + u(")\n"
                                          " ORDER BY \"Código\"");
    const std::optional<QStringList> lista = pesquisa.Open();
    // No list and an empty list both mean that nothing was chosen. From a filled list the first
    // element is taken as the code.
    if (!lista || lista->isEmpty())
        return;
    edtAlmoxarifado->setValue(double(TNumEdit::TextToValue(lista->first())));
    edtAlmoxarifadoExit();
}

void TF_RIdadeEstoque::btnLinhaClick()
{
    const auto reativar = reativarAoVoltar(this);
    edtLinhaProduto->setFocus(Qt::OtherFocusReason);
    // The zero is quoted here, unlike in the company list, because both halves of a UNION need
    // matching column types and the line code is treated as text.
    const QString sql = u("SELECT codigo_linha \"Código\", descricao \"Linha\"\n"
                          "  FROM KORVO_VEN.LINHA\n"
                          "UNION\n"
                          "SELECT '0', '<Todas>' FROM DUAL\n"
                          " ORDER BY \"Linha\"");
    const db::Value codigo = F_PesquisaGlobal5()->Open(sql, 1, 2, 1, pgWordSearch);
    if (codigo.isNull())
        return;
    edtLinhaProduto->setValue(double(TNumEdit::TextToValue(codigo.toString())));
    edtLinhaProdutoExit();
}

void TF_RIdadeEstoque::sbtPesquisaProdutoClick()
{
    const auto reativar = reativarAoVoltar(this);
    const double linha = edtLinhaProduto->Value();
    QString sql = u("SELECT P.codigo_produto \"Código Produto\", P.descricao \"Descrição\"\n"
                    "  FROM KORVO_VEN.PRODUTO P, KORVO_VEN.LINHA L\n"
                    " WHERE P.sequencial_linha = L.sequencial_linha\n");
    if (linha != 0)
        sql += u("   AND L.codigo_linha = ") + numeroCitado(linha) + QLatin1Char('\n');
    sql += u("UNION\n"
             "SELECT '0', '<Todos>' FROM DUAL\n"
             " ORDER BY \"Código Produto\"");
    const db::Value codigo = F_PesquisaGlobal5()->Open(sql, 1, 2, 1, pgWordSearch);
    if (codigo.isNull())
        return;
    EdtProduto->setText(codigo.toString());
    // Goes through the same check as a typed code, so the label and the entry are set in one
    // place.
    EdtProdutoExit();
}

// ---- Exit checks -----------------------------------------------------------------------------------

void TF_RIdadeEstoque::recusar()
{
    // The action that took the focus away (a run) sees the refusal; later ones do not.
    saidaRecusada_ = true;
    // The zero timer fires once control is back in the event loop, after the event now being
    // handled. With the window as its context it is dropped if the window goes first.
    QTimer::singleShot(0, this, [this] { saidaRecusada_ = false; });
    // The caller has already shown its warning, so the abort carries no text of its own. This
    // method does not return, and nothing placed after a call to it would run.
    throw platform::SilentAbort();
}

void TF_RIdadeEstoque::edtEmpresaExit()
{
    const double codigo = edtEmpresa->Value();
    // Zero means all companies and needs no query.
    if (codigo == 0) {
        lblEmpresa->setText(u("<Todas>"));
        return;
    }
    const db::Value nome = BuscaCampo(QStringLiteral("KORVO_FIS.Empresa"), QStringLiteral("Razao_Social"),
                                      QStringLiteral("Codigo_empresa"), QString(), db::Value(codigo));
    if (!nome.isNull()) {
        lblEmpresa->setText(nome.toString());
        return;
    }
    ui::MessageBox::warning(u("Empresa não Encontrada!"), this);
    // The unknown code is replaced before the abort, so filtros() cannot pick it up later. The
    // name beside it is cleared along with it.
    edtEmpresa->setValue(0);
    lblEmpresa->clear();
    recusar();
}

void TF_RIdadeEstoque::edtAlmoxarifadoExit()
{
    const double codigo = edtAlmoxarifado->Value();
    if (codigo == 0) {
        lblAlmoxarifadoDescricao->clear();
        return;
    }
    // The condition holds the company entry's value: a whole number the entry wrote itself.
    const QString empresa = numeroCitado(edtEmpresa->Value());
    // Looks for the warehouse within the chosen company, by the same DECODE rule as the lookup
    // list. arg() replaces both %1 marks with the one value: company 7 gives DECODE('7', 0,
    // codigo_empresa, '7').
    const db::Value nome = BuscaCampo(
        QStringLiteral("KORVO_MAT.ALMOXARIFADO"), QStringLiteral("NOME"), QStringLiteral("CODIGO_ALMOXARIFADO"),
        QStringLiteral("codigo_empresa = DECODE(%1, 0, codigo_empresa, %1)").arg(empresa), db::Value(codigo));
    if (!nome.isNull()) {
        lblAlmoxarifadoDescricao->setText(nome.toString());
        return;
    }
    ui::MessageBox::warning(u("Almoxarifado não Encontrado!"), this);
    edtAlmoxarifado->setValue(0);
    lblAlmoxarifadoDescricao->clear();
    // The focus goes back to the entry before the abort, so the user can type another code right
    // away.
    edtAlmoxarifado->setFocus(Qt::OtherFocusReason);
    recusar();
}

void TF_RIdadeEstoque::edtLinhaProdutoExit()
{
    const double codigo = edtLinhaProduto->Value();
    if (codigo == 0) {
        lblLinha->setText(u("<Todas>"));
        return;
    }
    // No extra condition is passed: the line is looked up by its code alone, whatever the company
    // entry holds.
    const db::Value nome = BuscaCampo(QStringLiteral("KORVO_VEN.LINHA"), QStringLiteral("DESCRICAO"),
                                      QStringLiteral("CODIGO_LINHA"), QString(), db::Value(codigo));
    if (!nome.isNull()) {
        lblLinha->setText(nome.toString());
        return;
    }
    ui::MessageBox::warning(u("Linha de Produto não Encontrada!"), this);
    edtLinhaProduto->setValue(0);
    lblLinha->clear();
    edtLinhaProduto->setFocus(Qt::OtherFocusReason);
    recusar();
}

void TF_RIdadeEstoque::EdtProdutoExit()
{
    if (EdtProduto->text().isEmpty())
        EdtProduto->setText(QStringLiteral("0"));
    if (EdtProduto->text() == QLatin1String("0")) {
        lblProdutoSel->setText(u("<Todos>"));
        return;
    }
    bool ok = false;
    // Surrounding blanks and exponent notation are accepted here, so " 1001" and "1e3" both count
    // as numbers and go on to the lookup.
    const double codigo = EdtProduto->text().trimmed().toDouble(&ok);
    // Text that is no number raises an error with its own message and leaves the entry as typed,
    // unlike an unknown product, which is reset below.
    if (!ok)
        throw platform::Error(u("'%1' is not a valid floating point value").arg(EdtProduto->text()));
    // The line takes part in the search: a product that exists in another line is reported as not
    // found while a line is chosen.
    const std::optional<QString> nome = stock_age::descricaoProduto(codigo, edtLinhaProduto->Value());
    if (nome) {
        // The run reads the entry as a whole number written with digits only; a code found from
        // another way of writing it ("1e3", "1001 ") is written back in digits, so that the rows
        // and the header name the product the label shows.
        if (stock_age::lerCodigoProduto(EdtProduto->text()) != codigo)
            EdtProduto->setText(QString::number(qint64(codigo)));
        lblProdutoSel->setText(*nome);
        return;
    }
    ui::MessageBox::warning(u("Produto não encontrado para esta linha ou não cadastrado no sistema!"), this);
    // Entry and label go back to "all products" together, so the label keeps describing what
    // filtros() will read.
    EdtProduto->setText(QStringLiteral("0"));
    lblProdutoSel->setText(u("<Todos>"));
    EdtProduto->setFocus(Qt::OtherFocusReason);
}

// ---- Mode --------------------------------------------------------------------------------------------

void TF_RIdadeEstoque::RbIdadeEstoqueClick()
{
    AtualizarTipoRelatorio();
}

void TF_RIdadeEstoque::RbValidadeEstoqueClick()
{
    AtualizarTipoRelatorio();
}

void TF_RIdadeEstoque::RbEtiquetasVencimentoClick()
{
    AtualizarTipoRelatorio();
}

// Derives everything from the option buttons and keeps no state of its own, so it can be called
// repeatedly. The three click handlers use it, and so does each run before it opens a query.
void TF_RIdadeEstoque::AtualizarTipoRelatorio()
{
    // The label list has no brackets and no chart: the bracket group is disabled whole, its
    // title greyed with it and saying why. Its query and its report are the ones the window's
    // exports take.
    const bool etiquetas = RbEtiquetasVencimento->isChecked();
    gpDiasFabricacao->setEnabled(!etiquetas);
    ckbImprimirGrafico->setEnabled(!etiquetas);
    // This and the next line belong together: changed singly, they would pair the rows of one
    // report with the layout of the other.
    MainTable = etiquetas ? Q_Etiquetas : Q_Relatorio;
    ppRelatorio = etiquetas ? &layoutEtiquetas_->ppEtiquetas() : &layout_->ppRelatorio();
    if (etiquetas) {
        gpDiasFabricacao->setTitle(u("Faixas de dias (não usadas na lista de etiquetas)"));
        return;
    }
    // The same query and layout serve both bracket reports; the option changes the title of the
    // group and that of the printed report.
    if (RbIdadeEstoque->isChecked()) {
        gpDiasFabricacao->setTitle(u("Dias de Fabricação"));
        layout_->definirTitulo(stock_age::TipoRelatorio::IdadeEstoque);
    } else {
        gpDiasFabricacao->setTitle(u("Dias de Validade"));
        layout_->definirTitulo(stock_age::TipoRelatorio::ValidadeEstoque);
    }
}

// ---- Brackets ----------------------------------------------------------------------------------------

void TF_RIdadeEstoque::btnAlterarClick()
{
    // The question comes before the hourglass, so the normal cursor is there while the user
    // answers. Any answer but yes leaves the stored brackets alone.
    if (ui::MessageBox::confirm(stock_age::DiasFabricacao::PerguntaAtualizar, this)) {
        const ui::WaitCursor hourglass;
        diasFabricacao_->GravarDiasFabricacao();
    }
}

// ---- The run ------------------------------------------------------------------------------------------

stock_age::FiltrosRelatorio TF_RIdadeEstoque::filtros() const
{
    stock_age::FiltrosRelatorio f;
    f.empresa = edtEmpresa->Value();
    f.almoxarifado = edtAlmoxarifado->Value();
    f.linha = edtLinhaProduto->Value();
    // Goes along as typed, not as a number; the exit check has already rewritten forms such as
    // "1e3" into digits.
    f.produto = EdtProduto->text();
    f.diasVencer = edtDiasVencer->Value();
    f.tendal = chkTendal->isChecked();
    f.desossa = chkDesossa->isChecked();
    f.miudos = chkMiudos->isChecked();
    f.subProduto = chkSubProduto->isChecked();
    f.listarVencidas = ckbEtiquetasVencidas->isChecked();
    // With the label option checked this falls to ValidadeEstoque. B_VisualizaClick() tells that
    // mode apart by the button itself, not by this field.
    f.tipo = RbIdadeEstoque->isChecked() ? stock_age::TipoRelatorio::IdadeEstoque
                                         : stock_age::TipoRelatorio::ValidadeEstoque;
    return f;
}

stock_age::CabecalhoRelatorio TF_RIdadeEstoque::cabecalho() const
{
    stock_age::CabecalhoRelatorio c;
    // Without an open bracket query there are no rows to take descriptions from, and the header
    // keeps its default.
    if (Q_DiasFabricacao().active())
        c.descricoesFaixas = stock_age::descricoesFaixas(Q_DiasFabricacao());
    c.listarVencidas = ckbEtiquetasVencidas->isChecked();
    c.textoProduto = EdtProduto->text();
    c.rotuloProduto = lblProdutoSel->text();
    return c;
}

void TF_RIdadeEstoque::B_VisualizaClick(QObject* Sender)
{
    // An exit check that refused its entry as the run took the focus away ends the run too.
    if (saidaRecusada_) {
        // The flag is used up here, so the next click on the button runs normally.
        saidaRecusada_ = false;
        throw platform::SilentAbort();
    }
    // The filters are copied once, before any waiting, so the statement and the label header are
    // built from the same values.
    const stock_age::FiltrosRelatorio f = filtros();
    // Sets the titles, MainTable and ppRelatorio again from the current option, so the run does
    // not rely on an earlier click having done it.
    AtualizarTipoRelatorio();
    // The statement runs inside its first step: the windows stay painted meanwhile, and on a
    // server a long wait offers to cancel.
    const auto aguardar = [](const std::function<void()>& abrir) {
        // The wait lasts exactly as long as the call below it and ends with an exception too.
        const ui::BusyWait busy(db::Database::byAlias(QStringLiteral("Data_Base")).connection());
        abrir();
    };
    stock_age::PassosExecucao passos;
    if (RbEtiquetasVencimento->isChecked()) {
        // The step captures locals of this method by reference, which holds because
        // executarEtiquetas() is called in this same scope; it must not be kept for later.
        passos.aguardar = [&](double linha, const std::function<void()>& abrir) {
            // The header is queried inside the same wait, just before the list opens, and stored
            // where lerCabecalho reads it. An error there keeps the list from opening.
            aguardar([&] {
                *cabecalhoEtiquetas_ = stock_age::consultarCabecalhoEtiquetas(f, linha, lblProdutoSel->text());
                abrir();
            });
        };
        stock_age::executarEtiquetas(*Q_Etiquetas, f, passos, stock_age::OrdemEtiquetas::Separacao);
        // Reached only when the run did not throw, so a cancelled or failed statement prints
        // nothing.
        visualizarOuImprimir(Sender, layoutEtiquetas_->ppEtiquetas());
        return;
    }
    // The written return type matters: left to deduction, the lambda would return a query by value
    // instead of the window's own.
    passos.faixas = [this]() -> db::Query& { return Q_DiasFabricacao(); };
    // The bracket report has no separate header query, so the line value passed to the step is
    // ignored.
    passos.aguardar = [&](double, const std::function<void()>& abrir) { aguardar(abrir); };
    stock_age::executarRelatorio(*Q_Relatorio, f, passos);
    // Set after the run and before the output, so preview and printer both follow the chart box as
    // it stands now.
    layout_->definirGrafico(ckbImprimirGrafico->isChecked());
    visualizarOuImprimir(Sender, layout_->ppRelatorio());
}

void TF_RIdadeEstoque::visualizarOuImprimir(QObject* Sender, report::Report& relatorio)
{
    // Any sender other than the preview button goes to the printer, so a new caller that wants a
    // preview has to pass B_Visualiza.
    if (Sender == B_Visualiza) {
        relatorio.setAllowPrintToFile(true);
        Preview(Sender, relatorio);
    } else {
        relatorio.clear(); // printed from the query just opened, page by page, none kept
        report::printReport(relatorio, this, 0, PrintDialog1Handler);
    }
}

TF_RIdadeEstoque* F_RIdadeEstoque()
{
    // The cast gives null when no report window is open, so callers must test the result.
    return qobject_cast<TF_RIdadeEstoque*>(ModuleReportWindow());
}
