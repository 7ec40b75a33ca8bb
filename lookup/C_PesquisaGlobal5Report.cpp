/*
 * Runs a lookup over the caller's statement and returns the chosen row, or one text for each
 * marked row, as strings. Open takes its settings from parametrosPesquisa, opens the statement
 * once so that bindGrid can fit the grid to its fields, then blocks in exec. FormShow starts the
 * first search; later ones also go through runSearch, which builds a new statement and reopens the
 * shared Query. Marking writes SEL into the current record, so the position of Query matters.
 * After acceptance collect reads the rows before the parameters are reset and the query is closed.
 */
#include "lookup/C_PesquisaGlobal5Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "lookup/columns.h"
#include "lookup/lookup_query.h"
#include "lookup/markers.h"
#include "lookup/report_cell_delegate.h"
#include "lookup/search.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_application.h"
#include "platform/ui/query_model.h"
#include "platform/ui/wait_cursor.h"

namespace {

// The pictures of the marking buttons: a ticked, an empty and a half-ticked box.
QIcon markIcon(QWidget* widget, QStyle::StateFlag state)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionButton box;
    box.rect = QRect(1, 1, 14, 14);
    box.state = QStyle::State_Enabled | state;
    widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, widget);
    return QIcon(pixmap);
}

// A value may be a number or text, so 0 and "0" both count as zero. Null does not, which makes an
// inversion turn Null into 0.
bool isZero(const db::Value& v)
{
    if (v.isNull())
        return false;
    return v.isNumber() ? v.toDouble() == 0 : v.toString() == QLatin1String("0");
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : lookup::LookupDialog(QStringLiteral("F_PesquisaGlobal5Report"), parent)
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(526, 380);

    B_Localiza = addLocalizaButton();
    endToolBar();

    // Search area: column, mode and word with the active boxes under them; the case options on
    // the right.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(57);
    search = lookup::SearchControls::create(Panel1, lookup::searchModesPesquisa5());
    pnlAtivo = new QWidget(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto* ativoLayout = new QHBoxLayout(pnlAtivo);
    ativoLayout->setContentsMargins(0, 0, 0, 0);
    ativoLayout->addWidget(chkAtivos);
    ativoLayout->addWidget(chkInativos);
    ativoLayout->addStretch();
    Panel3 = new QWidget(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    // Qt makes radio buttons exclusive among siblings, so all three move to the same parent and
    // still switch each other off.
    search.RadioMaiuscula->setParent(Panel3);
    search.RadioMinuscula->setParent(Panel3);
    search.RadioIdentico->setParent(Panel3);
    auto* options = new QVBoxLayout(Panel3);
    options->setContentsMargins(4, 0, 4, 0);
    options->setSpacing(0);
    options->addWidget(search.RadioMaiuscula);
    options->addWidget(search.RadioMinuscula);
    options->addWidget(search.RadioIdentico);
    auto* left = new QGridLayout;
    left->setVerticalSpacing(2);
    left->addWidget(search.ComboBox1, 0, 0);
    left->addWidget(search.ComboBox2, 0, 1);
    left->addWidget(search.Word_Search, 0, 2);
    left->addWidget(pnlAtivo, 1, 0, 1, 3);
    left->setColumnStretch(2, 1);
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(4, 2, 0, 2);
    panelLayout->addLayout(left, 1);
    panelLayout->addWidget(Panel3);
    body()->addWidget(Panel1);

    cxGrid1 = new QWidget(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = createGrid(QStringLiteral("cxGrid1DBTableView1"), cxGrid1);
    cxGrid1DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    delegate_ = new lookup::ReportCellDelegate(cxGrid1DBTableView1, [this] { return activeShown_; });
    cxGrid1DBTableView1->setItemDelegate(delegate_);
    auto* gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(cxGrid1DBTableView1);
    body()->addWidget(cxGrid1, 1);

    pnlMultiplasSelecao = new QWidget(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(25);
    const auto markButton = [this](const char* name, const char* hint, QStyle::StateFlag state) {
        auto* b = new QToolButton(pnlMultiplasSelecao);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(hint));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIcon(markIcon(b, state));
        return b;
    };
    b_SelecionarTodos = markButton("b_SelecionarTodos", "Selecionar Todos", QStyle::State_On);
    b_DesmarcarTodos = markButton("b_DesmarcarTodos", "Desmarcar Todos", QStyle::State_Off);
    b_InverterSelecao = markButton("b_InverterSelecao", "Inverter Seleção", QStyle::State_NoChange);
    auto* markLayout = new QHBoxLayout(pnlMultiplasSelecao);
    markLayout->setContentsMargins(2, 0, 2, 0);
    markLayout->addWidget(b_SelecionarTodos);
    markLayout->addWidget(b_DesmarcarTodos);
    markLayout->addWidget(b_InverterSelecao);
    markLayout->addStretch();
    body()->addWidget(pnlMultiplasSelecao);
    pnlMultiplasSelecao->setVisible(false);

    // With the dialog as scope, F3, Enter and Escape work in the whole window; while the focus is
    // in Word_Search, Enter belongs to the search item instead of OK.
    Localizar1 = addPopupMenus(this, nullptr, search.Word_Search, QStringLiteral("Localizar1"), MenuWording::Localizar,
                               cxGrid1DBTableView1, [this] { B_LocalizaClick(); });

    ui::connect(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    ui::connect(search.Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
    ui::connect(chkAtivos, &QCheckBox::clicked, this, [this] { chkAtivosClick(); });
    ui::connect(chkInativos, &QCheckBox::clicked, this, [this] { chkInativosClick(); });
    ui::connect(b_SelecionarTodos, &QToolButton::clicked, this, [this] { b_SelecionarTodosClick(); });
    ui::connect(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { b_DesmarcarTodosClick(); });
    ui::connect(b_InverterSelecao, &QToolButton::clicked, this, [this] { b_InverterSelecaoClick(); });
    ui::connect(cxGrid1DBTableView1, &ui::DataGrid::doubleClicked, this, [this] { cxGrid1DBTableView1DblClick(); });
    ui::connect(delegate_, &lookup::ReportCellDelegate::checkBoxToggled, this, [this](int row) { toggleRow(row); });
    // The current row is drawn apart from the others.
    connect(cxGrid1DBTableView1->selectionModel(), &QItemSelectionModel::currentRowChanged,
            cxGrid1DBTableView1->viewport(), qOverload<>(&QWidget::update));

    LimparParametros();
}

void TF_PesquisaGlobal5Report::LimparParametros()
{
    parametrosPesquisa = TParametrosPesquisa{};
}

// Expects parametrosPesquisa to be filled in. The order matters: the flags are settled first,
// MontarConsulta opens the query, and bindGrid then reads its field names. A cancelled dialog
// leaves the result without a list.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> result;
    try {
        const TParametrosPesquisa& p = parametrosPesquisa;
        multiple_ = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multiple_);
        // The resolved name is written back; for example, an empty nomeCampoAtivo and a statement
        // that mentions Ativo give ATIVO, which also shows the two active boxes.
        activeColumn_ = lookup::activeFlagColumn(p.Sql, p.nomeCampoAtivo);
        parametrosPesquisa.nomeCampoAtivo = activeColumn_;
        activeShown_ = !activeColumn_.isEmpty();
        pnlAtivo->setVisible(activeShown_);
        MontarConsulta();
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        bindGrid();
        tag_ = 1;
        if (exec() == QDialog::Accepted) {
            result.emplace();
            collect(*result);
            // A cancel needs no reset here, because done has made it already.
            LimparParametros();
        }
    } catch (...) {
        LimparParametros();
    }
    // Reached after acceptance, cancel and a caught failure alike, so the query does not stay open
    // between uses.
    Query->close();
    return result;
}

void TF_PesquisaGlobal5Report::MontarConsulta()
{
    lookup::reopen(*Query, lookup::wrapReportStatement(parametrosPesquisa.Sql));
}

void TF_PesquisaGlobal5Report::bindGrid()
{
    const QStringList names = lookup::fieldNames(*Query);
    const lookup::ReportColumns layout =
        lookup::reportColumns(names, activeColumn_, multiple_, parametrosPesquisa.DefaultField);

    std::vector<ui::GridColumn> columns(lookup::kReportGridColumns, ui::GridColumn(QString()));
    if (activeShown_)
        columns[lookup::kReportActiveColumn].fieldName = activeColumn_;
    // Fields are bound by position: without marks, field 0 goes to grid column 1 and column 0
    // stays unbound and hidden; with marks, field 0 is SEL and goes to column 0.
    for (qsizetype i = 0; i < names.size(); ++i)
        columns[size_t(layout.gridColumn[size_t(i)])].fieldName = names.at(i);
    for (int c = 0; c < lookup::kReportGridColumns; ++c) {
        columns[size_t(c)].visible = layout.visible[size_t(c)];
        columns[size_t(c)].readOnly = c != lookup::kReportCheckBoxColumn;
    }
    columns[lookup::kReportCheckBoxColumn].width = 41;
    if (multiple_)
        columns[lookup::kReportCheckBoxColumn].title = QStringLiteral(" "); // no title over the check boxes
    cxGrid1DBTableView1->setColumns(std::move(columns));

    autoWidth_ = layout.autoWidth;
    applyColumnWidths();

    search.fillColumns(layout.selector);
    search.selectMode(parametrosPesquisa.DefaultOperator);
}

// Reopening the query resets the grid's columns to their default widths.
void TF_PesquisaGlobal5Report::applyColumnWidths()
{
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    if (autoWidth_) {
        // The call without a section number sets every section, so it comes first; the other way
        // round it would undo the fixed check-box width.
        header->setSectionResizeMode(QHeaderView::Stretch);
        header->setSectionResizeMode(lookup::kReportCheckBoxColumn, QHeaderView::Fixed);
        header->resizeSection(lookup::kReportCheckBoxColumn, 41);
    } else {
        header->setSectionResizeMode(QHeaderView::Interactive);
        cxGrid1DBTableView1->resizeColumnsToContents();
        header->resizeSection(lookup::kReportCheckBoxColumn, 41);
        if (header->sectionSize(1) < 50)
            header->resizeSection(1, 50);
    }
}

// Replaces the rows opened by MontarConsulta with those of the first search, with only the active
// box ticked. Passing false keeps a one-row result from closing the window before the user has
// seen it.
void TF_PesquisaGlobal5Report::FormShow()
{
    search.Word_Search->setFocus();
    search.Word_Search->selectAll();
    chkInativos->setChecked(false); // no click: no search for each change
    chkAtivos->setChecked(true);
    runSearch(false);
}

// Accept keeps the parameters, because Open calls collect after exec has returned and collect
// still reads ResultField.
void TF_PesquisaGlobal5Report::done(int result)
{
    if (result != QDialog::Accepted)
        LimparParametros();
    QDialog::done(result);
}

void TF_PesquisaGlobal5Report::Word_SearchChange()
{
    B_Localiza->setEnabled(!search.Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    runSearch(true);
}

// Builds the statement from the caller's original Sql each time, so searches replace one another
// and do not narrow the previous result.
void TF_PesquisaGlobal5Report::runSearch(bool mayAccept)
{
    const ui::WaitCursor wait;
    const lookup::ActiveFlagFilter filter{activeShown_ ? activeColumn_ : QString(), chkAtivos->isChecked(),
                                          chkInativos->isChecked()};
    const std::optional<QStringList> lines =
        lookup::reportSearchStatement(parametrosPesquisa.Sql, search.request(), filter);
    // Without a statement the user gets the message and the query is not reopened, so the rows
    // already listed stay.
    if (!lines) {
        ui::MessageBox::information(lookup::missingActiveStateMessage(), this);
        return;
    }
    lookup::reopen(*Query, *lines);
    showRows(cxGrid1DBTableView1, false);
    applyColumnWidths();
    // A search started by the user that leaves one row accepts it at once, so the dialog closes
    // without a further click on OK.
    if (mayAccept && lookup::holdsSingleRow(*Query))
        B_OKClick();
}

// The box already has its new state when the click arrives. As with the button, a single row left
// closes the dialog.
void TF_PesquisaGlobal5Report::chkAtivosClick()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick()
{
    B_LocalizaClick();
}

db::Field* TF_PesquisaGlobal5Report::checkBoxField() const
{
    return cxGrid1DBTableView1->queryModel()->field(lookup::kReportCheckBoxColumn);
}

// Writes to the record the query stands on, so callers position it first; edit and post have to
// enclose the change.
void TF_PesquisaGlobal5Report::setSel(const db::Value& value)
{
    db::Field* sel = checkBoxField();
    if (!sel)
        return;
    Query->edit();
    sel->setValue(value);
    Query->post();
}

void TF_PesquisaGlobal5Report::markRows(const std::function<db::Value(const db::Value&)>& mark)
{
    db::Field* sel = checkBoxField();
    if (!multiple_ || !sel || Query->isEmpty())
        return;
    // The loop ends past the last row, so the position is noted first; with the user on record 4
    // of 10, moveTo brings the cursor back to 4.
    const int current = Query->recNo();
    for (Query->first(); !Query->eof(); Query->next())
        setSel(mark(sel->value()));
    Query->moveTo(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    markRows([](const db::Value&) { return db::Value(1); });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    markRows([](const db::Value&) { return db::Value(0); });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    // 0 becomes 1 and 1 becomes 0; any other non-zero value, and Null, becomes 0 too.
    markRows([](const db::Value& v) { return db::Value(isZero(v) ? 1 : 0); });
}

void TF_PesquisaGlobal5Report::toggleRow(int row)
{
    db::Field* sel = checkBoxField();
    // setSel changes the current record, so a toggle reported for another row is ignored rather
    // than applied to the wrong one.
    if (!multiple_ || !sel || !Query->active() || row != Query->recNo())
        return;
    const bool ticked = lookup::valueText(sel->value(), sel->type()) == QLatin1String("1");
    setSel(db::Value(ticked ? 0 : 1));
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (Query->isEmpty())
        return;
    // The current row is marked before closing, so it is returned together with the rows marked
    // earlier; a row marked already stays marked.
    if (multiple_)
        setSel(db::Value(1));
    B_OKClick();
}

void TF_PesquisaGlobal5Report::collect(QStringList& list)
{
    if (!multiple_) {
        // The cursor still stands on the accepted row, so its fields are read without moving the
        // query.
        for (int i = 0; i < Query->fieldCount(); ++i)
            list << lookup::currentText(*Query, i);
        return;
    }
    Query->first();
    // One row needs no mark. All its fields are returned, SEL included, and ResultField plays no
    // part.
    if (lookup::holdsSingleRow(*Query)) {
        for (int i = 0; i < Query->fieldCount(); ++i)
            list << lookup::currentText(*Query, i);
        return;
    }
    db::Field& sel = Query->fieldByName(QStringLiteral("SEL"));
    // sel follows the cursor, so one lookup by name serves the whole loop. With SEL 1, 0, 1 and
    // ResultField 1, the list gets field 1 of the first and third rows. With no row marked it
    // stays empty, which the caller can tell from the missing list of a cancel.
    for (Query->first(); !Query->eof(); Query->next())
        if (sel.value().toInteger() == 1)
            list << lookup::currentText(*Query, parametrosPesquisa.ResultField);
}
