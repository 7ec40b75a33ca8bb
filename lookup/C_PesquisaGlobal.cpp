/*
 * Runs a search dialog over a statement already placed in Query, and re-sorts a grid by a clicked
 * title. Open() leaves it to FormShow() to bind the search word and open the query, then copies
 * the accepted row before closing it. A new search changes only the bound parameter while a title
 * click rewrites the statement's lines, so the chosen ordering survives the next search.
 */
#include "lookup/C_PesquisaGlobal.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "lookup/lookup_query.h"
#include "lookup/search.h"
#include "lookup/text_ordering.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_application.h"
#include "platform/ui/wait_cursor.h"

void OrdenaPorTitulo(ui::DataGrid* grid, int column)
{
    const ui::WaitCursor wait;
    db::Query* query = grid ? grid->query() : nullptr;
    if (!query)
        return;
    // Changing the lines leaves the query's parameters as they are.
    const lookup::TextOrdering ordering = lookup::composeTextOrdering(query->sql(), grid->fieldName(column));
    // Only the first reopen is guarded. If the recovered lines fail as well, that exception leaves
    // the function and DBGrid1TitleClick() does not reach showRows().
    try {
        lookup::reopen(*query, ordering.lines);
    } catch (const std::exception&) {
        const lookup::TextOrderingRecovery recovery = lookup::recoverTextOrdering(ordering);
        ui::MessageBox::error(recovery.message);
        lookup::reopen(*query, recovery.lines);
    }
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : lookup::LookupDialog(QStringLiteral("F_PesquisaGlobal"), parent)
{
    setWindowTitle(QStringLiteral("Pesquisa"));
    resize(426, 336);
    endToolBar();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* label = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    const auto option = [this](const char* name, const char* text, const char* hint) {
        auto* b = new QRadioButton(QString::fromUtf8(text), Panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(hint));
        return b;
    };
    RadioButton1 = option("RadioButton1", "Conteúdo", "Considera o conteúdo do campo para executar a pesquisa");
    RadioButton2 = option("RadioButton2", "Iniciado por", "Considera o início do campo para executar a pesquisa");
    RadioButton3 = option("RadioButton3", "Finalizado por", "Considera o final do campo para executar a pesquisa");
    // Radio buttons under one parent exclude each other, so this one check gives
    // setWordSearchParameter() a definite mode from the start.
    RadioButton1->setChecked(true);
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    B_Pesquisa->setFocusPolicy(Qt::NoFocus);
    QGridLayout* panelLayout = searchPanelLayout(Panel1);
    panelLayout->addWidget(label, 0, 0);
    panelLayout->addWidget(RadioButton1, 0, 1);
    panelLayout->addWidget(RadioButton2, 0, 2);
    panelLayout->addWidget(RadioButton3, 0, 3);
    panelLayout->addWidget(Word_Search, 1, 0, 1, 3);
    panelLayout->addWidget(B_Pesquisa, 1, 3);
    body()->addWidget(Panel1);

    DBGrid1 = addGrid([this](int column) { DBGrid1TitleClick(column); });

    // The grid's menu and keys work only in the grid.
    Pesquisar2 = addPopupMenus(DBGrid1, nullptr, Panel1, QStringLiteral("Pesquisar2"), MenuWording::Pesquisar, DBGrid1,
                               [this] { B_PesquisaClick(); });

    ui::connect(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(); });
}

db::Value TF_PesquisaGlobal::Open()
{
    db::Value result;
    if (exec() == QDialog::Accepted) {
        // Both reads need the current row, so they stay ahead of close(). ResultField counts from
        // 1 and currentValue() from 0: ResultField 3 reads column 2. On cancel Results keeps the
        // row accepted before.
        Results = lookup::currentRow(*Query);
        result = lookup::currentValue(*Query, ResultField - 1);
    }
    Query->close();
    return result;
}

db::Value TF_PesquisaGlobal::GetResults(int index) const
{
    // With four stored values, index 4 reads Results[3], while 0 and 5 give Null. Until a row is
    // accepted Results is empty and no index passes.
    if (index < 1 || index > int(Results.size()))
        return {};
    return Results[size_t(index - 1)];
}

void TF_PesquisaGlobal::setWordSearchParameter()
{
    using Mode = lookup::WordSearchMode;
    const Mode mode = RadioButton1->isChecked()   ? Mode::Conteudo
                      : RadioButton2->isChecked() ? Mode::IniciadoPor
                                                  : Mode::FinalizadoPor;
    const lookup::BoundParameter p = lookup::wordSearchParameter(Word_Search->text(), mode);
    Query->setText(p.name, p.value);
}

void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    // Removes the constructor's "%" or the word of an earlier run. It must precede
    // setWordSearchParameter(), which reads the box, so the dialog starts with the rows for an
    // empty word.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        setWordSearchParameter();
    } else {
        DBGrid1->setFocus();
    }
    Query->close();
    Query->open();
    showRows(DBGrid1);
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    const ui::WaitCursor wait;
    // The parameter is bound before open() because the statement runs there with the values it
    // then holds.
    setWordSearchParameter();
    Query->close();
    Query->open();
    showRows(DBGrid1);
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    OrdenaPorTitulo(DBGrid1, column);
    showRows(DBGrid1);
}
