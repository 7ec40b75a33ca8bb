#pragma once
// TF_PesquisaGlobal2: the word-search lookup that wraps the caller's statement. Like the
// single-choice lookup, but its search button sits in the search panel, a search never accepts the
// dialog by itself, and ROWID columns are shown.
#include <QString>

#include "lookup/lookup_dialog.h"
#include "lookup/pg_style.h"
#include "lookup/search_controls.h"
#include "platform/db/value.h"

class TF_PesquisaGlobal2 : public lookup::LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    // Runs the dialog on sql and returns field resultField (1-based) of the row accepted; Null
    // when the user cancels. defaultOperator 1 is "Contendo" here.
    db::Value Open(const QString& sql, int resultField, int defaultField, int defaultOperator, pgStyle style);

    void B_PesquisaClick();
    void DBGrid1TitleClick(int column);

    QWidget* Panel1;
    lookup::SearchControls search;
    QToolButton* B_Pesquisa;
    ui::DataGrid* DBGrid1;
    QAction* Localizar1;

protected:
    void FormShow() override;
};
