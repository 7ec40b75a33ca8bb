/*
 * Runs a word search over a wrapped copy of the caller's statement. Open() opens the query before
 * the dialog appears, because the column list of the search controls is filled from the fields of
 * the opened result. From then on a search or a title click takes the statement text as Query
 * holds it, derives a new text from it and reopens the query, so each step builds on the one
 * before.
 */
#include "lookup/C_PesquisaGlobal2.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "lookup/columns.h"
#include "lookup/lookup_query.h"
#include "lookup/markers.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/fonts.h"
#include "platform/ui/module_application.h"
#include "platform/ui/wait_cursor.h"

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : lookup::LookupDialog(QStringLiteral("F_PesquisaGlobal2"), parent)
{
    setWindowTitle(QStringLiteral("Pesquisa"));
    resize(705, 440);
    endToolBar();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    search = lookup::SearchControls::create(Panel1, lookup::searchModesPesquisa2());
    search.ComboBox2->setFont(ui::layoutFont(QStringLiteral("MS Sans Serif"), 8, true));
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    B_Pesquisa->setFocusPolicy(Qt::NoFocus);
    QGridLayout* panelLayout = searchPanelLayout(Panel1);
    panelLayout->addWidget(search.ComboBox1, 0, 0);
    panelLayout->addWidget(search.ComboBox2, 0, 1);
    panelLayout->addWidget(search.Word_Search, 0, 2);
    panelLayout->addWidget(B_Pesquisa, 0, 3);
    auto* options = new QHBoxLayout;
    options->addWidget(search.RadioMaiuscula);
    options->addWidget(search.RadioMinuscula);
    options->addWidget(search.RadioIdentico);
    options->addStretch();
    panelLayout->addLayout(options, 1, 0, 1, 4);
    panelLayout->setColumnStretch(2, 1);
    body()->addWidget(Panel1);

    DBGrid1 = addGrid([this](int column) { DBGrid1TitleClick(column); });

    Localizar1 = addPopupMenus(this, DBGrid1, Panel1, QStringLiteral("Localizar1"), MenuWording::Pesquisar, DBGrid1,
                               [this] { B_PesquisaClick(); });

    ui::connect(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(); });
}

db::Value TF_PesquisaGlobal2::Open(const QString& sql, int resultField, int defaultField, int defaultOperator,
                                   pgStyle style)
{
    Query->close();
    Query->setSql(lookup::wrapStatement(sql));
    Query->open();

    const bool wordSearch = showSearchControls(style, B_Pesquisa, Panel1);
    if (wordSearch) {
        const QStringList names = lookup::fieldNames(*Query);
        // Turns the 1-based defaultField into a 0-based index and passes -1 when it is out of
        // range: with five fields, 3 becomes 2, while 0 and 6 become -1.
        search.fillColumns({names, defaultField >= 1 && defaultField <= names.size() ? defaultField - 1 : -1});
        search.selectMode(defaultOperator);
    }
    showRows(DBGrid1);

    return pickField(resultField);
}

void TF_PesquisaGlobal2::FormShow()
{
    // Tests the panel's own hidden flag, which showSearchControls() has settled by now.
    // isVisible() would also depend on the dialog being on screen already, and focus must not go
    // to a box in a hidden panel.
    if (!Panel1->isHidden())
        search.Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    const ui::WaitCursor wait;
    // The input is the current statement, not the sql given to Open(), so the text left by an
    // earlier title click is what the search is applied to.
    lookup::reopen(*Query, lookup::applySearch(Query->sql(), search.request()));
    showRows(DBGrid1);
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column)
{
    const ui::WaitCursor wait;
    lookup::reopen(*Query, lookup::applyMarkerOrdering(Query->sql(), DBGrid1->fieldName(column)));
    showRows(DBGrid1);
}
