/*
 * Runs a word search that can finish by itself: when a search leaves a single row, the dialog
 * accepts it at once. Open() wraps and opens the statement, fills the search controls from its
 * fields and records in tag_ whether they are in use, which later decides the first focus.
 * Searches and title clicks rewrite the current statement and reopen it, and a hook on the query
 * hides row-id columns after opening.
 */
#include "lookup/C_PesquisaGlobal5.h"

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
#include "platform/ui/module_application.h"
#include "platform/ui/wait_cursor.h"

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : lookup::LookupDialog(QStringLiteral("F_PesquisaGlobal5"), parent)
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(540, 438);

    B_Localiza = addLocalizaButton();
    endToolBar();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(54);
    search = lookup::SearchControls::create(Panel1, lookup::searchModesPesquisa5());
    QGridLayout* panelLayout = searchPanelLayout(Panel1);
    panelLayout->addWidget(search.ComboBox1, 0, 0);
    panelLayout->addWidget(search.ComboBox2, 0, 1);
    panelLayout->addWidget(search.Word_Search, 0, 2);
    auto* options = new QHBoxLayout;
    options->addWidget(search.RadioMaiuscula);
    options->addWidget(search.RadioMinuscula);
    options->addWidget(search.RadioIdentico);
    options->addStretch();
    panelLayout->addLayout(options, 1, 0, 1, 3);
    panelLayout->setColumnStretch(2, 1);
    body()->addWidget(Panel1);

    DBGrid1 = addGrid([this](int column) { DBGrid1TitleClick(column); });

    Localizar1 = addPopupMenus(this, DBGrid1, search.Word_Search, QStringLiteral("Localizar1"), MenuWording::Localizar,
                               DBGrid1, [this] { B_LocalizaClick(); });

    ui::connect(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    ui::connect(search.Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
    // Set in the constructor so that the hook is in place before Open() opens the query for the
    // first time.
    Query->afterOpen = [this](db::Query&) { QueryAfterOpen(); };
}

db::Value TF_PesquisaGlobal5::Open(const QString& sql, int resultField, int defaultField, int defaultOperator,
                                   pgStyle style, const QString& orderField)
{
    Query->close();
    Query->setSql(lookup::wrapStatement(sql, orderField));
    Query->open();

    const bool wordSearch = showSearchControls(style, B_Localiza, Panel1);
    if (wordSearch) {
        search.fillColumns(lookup::singleChoiceColumnSelector(lookup::fieldNames(*Query), defaultField));
        search.selectMode(defaultOperator);
    }
    // Must be set before pickField() runs the dialog, since FormShow() reads it to choose the
    // focus.
    tag_ = wordSearch ? 1 : 0;
    showRows(DBGrid1);

    return pickField(resultField);
}

void TF_PesquisaGlobal5::FormShow()
{
    if (tag_ == 1) {
        search.Word_Search->setFocus();
        // With the old word selected, the first key typed replaces it.
        search.Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::Word_SearchChange()
{
    // The text is not trimmed, so a single space is enough to enable the button.
    B_Localiza->setEnabled(!search.Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    const ui::WaitCursor wait;
    lookup::reopen(*Query, lookup::applySearch(Query->sql(), search.request()));
    showRows(DBGrid1);
    // No rows, or two and more, keep the dialog open for another search or a choice in the grid. A
    // title click has no such step, as ordering does not narrow the rows.
    if (lookup::holdsSingleRow(*Query))
        B_OKClick();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    const ui::WaitCursor wait;
    lookup::reopen(*Query, lookup::applyMarkerOrdering(Query->sql(), DBGrid1->fieldName(column)));
    showRows(DBGrid1);
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    // Fields are hidden rather than removed, so the indexes being walked stay valid.
    for (int column : lookup::rowIdColumns(lookup::fieldNames(*Query)))
        Query->field(column).setVisible(false);
    // One refresh after the loop lets the grid take up the changed visibility of all the fields
    // together.
    DBGrid1->refreshColumns();
}
