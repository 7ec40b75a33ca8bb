/*
 * Lists the rows of korvo_fis.inconsistencia_contabilizacao in a read-only grid with a total
 * beneath, and prints them as a report. The constructor builds the widgets, wires the hooks and
 * opens the query last, which fills the footer through afterOpen. FormCreate then prepares the
 * company and period texts, which RelatorioBeforePrint copies into the report's labels. Grid,
 * footer and report all depend on the single Q_Inconsistencia, so reopening it affects them
 * together, and the grid has to let go of it before it is destroyed.
 */
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "errors/inconsistency_report.h"
#include "session/U_KORVO.h"
#include "platform/db/query.h"
#include "platform/format_settings.h"
#include "platform/report/label.h"
#include "platform/report/report.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/fonts.h"
#include "platform/ui/module_application.h"

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QString::fromUtf8("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    ToolButton1 = Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"));
    B_Imprime = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                              QString::fromUtf8("Imprimir o relatório"), QStyle::SP_DriveHDIcon);
    ui::connect(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });

    Q_Inconsistencia = new db::Query(QStringLiteral("Data_Base"), this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    // The query returns the error text twice: whole as descricao_erro, through i.*, and cut to 250
    // characters as descricao, the column the grid shows. Rows come by date, then by especie.
    Q_Inconsistencia->setSql({QStringLiteral("select i.*,"),
                              QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                              QStringLiteral("  from korvo_fis.inconsistencia_contabilizacao i"),
                              QStringLiteral("order by i.data,"), QStringLiteral("         i.especie")});
    // Runs on each opening, so the total also follows when TF_Erro closes and reopens the query.
    // The hook writes to the footer label, which is why the query may be opened only after that
    // label exists.
    Q_Inconsistencia->afterOpen = [this](db::Query&) { atualizarRodape(); };

    cxGrid1 = new QWidget(clientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = new ui::DataGrid(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setReadOnly(true);
    cxGrid1DBTableView1->setQuery(Q_Inconsistencia);
    cxGrid1DBTableView1->setColumns({
        {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 76, true},
        {QStringLiteral("DATA"), QStringLiteral("Data"), 74, true},
        {QStringLiteral("CHAVE"), QStringLiteral("Chave"), 69, true},
        {QStringLiteral("ESPECIE"), QString::fromUtf8("Espécie"), 126, true},
        {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 146, true},
        {QStringLiteral("DESCRICAO"), QString::fromUtf8("Descrição"), -1, true},
    });
    cxGrid1DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The description, as the last column, takes the width the others leave and grows with the
    // window.
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);

    // The footer: a strip under the rows with the row count under the first column.
    auto* footer = new QFrame(cxGrid1);
    footer->setObjectName(QStringLiteral("cxGrid1Footer"));
    footer->setFrameShape(QFrame::StyledPanel);
    // The strip keeps this height while the grid above it takes all the spare space through its
    // stretch factor in the layout.
    footer->setFixedHeight(22);
    cxGrid1DBTableView1Footer = new QLabel(footer);
    cxGrid1DBTableView1Footer->setObjectName(QStringLiteral("cxGrid1DBTableView1Footer"));
    cxGrid1DBTableView1Footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette footerPalette = cxGrid1DBTableView1Footer->palette();
    footerPalette.setColor(QPalette::WindowText, ui::colors::black());
    cxGrid1DBTableView1Footer->setPalette(footerPalette);
    // The grid's signals while the window's children go must not reach the window any more.
    connect(cxGrid1DBTableView1->horizontalHeader(), &QHeaderView::sectionResized, &conexoesGrade_,
            [this] { posicionarRodape(); });
    // conexoesGrade_ is the context of these connections. As a member it is destroyed before the
    // base class deletes the child widgets, and the connections end with it, so no late header
    // signal runs posicionarRodape on a half-destroyed window.
    connect(cxGrid1DBTableView1->horizontalHeader(), &QHeaderView::geometriesChanged, &conexoesGrade_,
            [this] { posicionarRodape(); });
    // Scrolling sideways moves the columns but not the footer, which lies outside the grid's
    // viewport, so the label has to be moved by hand.
    connect(cxGrid1DBTableView1->horizontalScrollBar(), &QScrollBar::valueChanged, &conexoesGrade_,
            [this] { posicionarRodape(); });

    auto* gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    gridLayout->addWidget(cxGrid1DBTableView1, 1);
    gridLayout->addWidget(footer);
    auto* clientLayout = new QVBoxLayout(clientArea());
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->addWidget(cxGrid1);

    // Built on the same query object as the grid, so the report has no statement of its own to
    // keep in step.
    Relatorio = errors::inconsistencyReport(*Q_Inconsistencia);
    Relatorio->beforePrint = [this](report::Report&) { RelatorioBeforePrint(); };

    resize(885, 560 + framework::ToolbarStrip::kHeight);

    // The query is opened as the window is made (an error ends the creation); the header texts
    // follow, their errors shown by the error window without stopping the creation.
    Q_Inconsistencia->open();
    ui::dispatch([this] { FormCreate(); });
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    cxGrid1DBTableView1->setQuery(nullptr); // before the query goes with the window's children
}

QString TF_ProcessarContabilizacaoInconsistencia::textoTotal(int linhas)
{
    return QStringLiteral("Total:") + platform::FormatSettings::instance().formatNumber(linhas, 0);
}

// Runs once, at the end of the constructor, so the texts stay fixed however long the window is
// open. If a step throws, the texts after it are not set, yet the window still opens and can
// print.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    // The base's creation step (pending repaints and input) ran in its constructor.
    sEmpresaContabil = NomeEmpresa(double(EmpresaAtual().toInteger()));
    const platform::FormatSettings& formato = platform::FormatSettings::instance();
    // Start and end come from the same function, so the period names one day twice unless the
    // value changes between the two calls.
    const QString inicio = formato.formatDate(DataServidor().toQDateTime());
    const QString fim = formato.formatDate(DataServidor().toQDateTime());
    sPeriodoContabil = inicio + QStringLiteral(" a ") + fim;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow()
{
    // The base's show step; nothing of its own.
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    report::printReport(*Relatorio, this, 0, printDialogHandler_);
}

// Called through the report's beforePrint hook. The element names have to match those given to the
// labels in inconsistencyReport.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    Relatorio->element<report::Label>(QStringLiteral("pplbEmpresa")).setCaption(sEmpresaContabil);
    Relatorio->element<report::Label>(QStringLiteral("pplbPeriodo")).setCaption(sPeriodoContabil);
}

// FormShow goes through ui::dispatch, as FormCreate does. The footer is placed last, once the base
// class has handled the showing, so it has a position even if no header signal arrives.
void TF_ProcessarContabilizacaoInconsistencia::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    ui::dispatch([this] { FormShow(); });
    posicionarRodape();
}

void TF_ProcessarContabilizacaoInconsistencia::resizeEvent(QResizeEvent* event)
{
    TF_Single_Form5::resizeEvent(event);
    posicionarRodape();
}

void TF_ProcessarContabilizacaoInconsistencia::atualizarRodape()
{
    cxGrid1DBTableView1Footer->setText(textoTotal(Q_Inconsistencia->recordCount()));
}

void TF_ProcessarContabilizacaoInconsistencia::posicionarRodape()
{
    // Under the "Empresa" column, wherever the grid has scrolled it.
    const ui::DataGrid* grade = cxGrid1DBTableView1;
    // columnViewportPosition counts from the viewport, so the viewport's own offset within the
    // grid is added. Scrolled to the right, the value turns negative: with the viewport at 1 and
    // the column scrolled by 30, x is -29 and the label slides out on the left together with its
    // column.
    const int x = grade->viewport()->x() + grade->columnViewportPosition(0);
    // The wider of column and text counts, so narrowing the column does not shrink the label along
    // with it. A column of 76 with a shorter text gives a label 72 wide. At y 2 and 18 high, it
    // leaves 2 above and below in the strip of 22.
    const int largura = std::max(grade->columnWidth(0), cxGrid1DBTableView1Footer->sizeHint().width());
    cxGrid1DBTableView1Footer->setGeometry(x, 2, largura - 4, 18);
}
