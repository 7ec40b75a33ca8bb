#pragma once
// TF_PesquisaGlobal: the oldest lookup. The caller writes the whole statement into the dialog's
// Query, with a parameter WordSearch in its own condition; the dialog fills the parameter from
// the search box and never puts the word into the statement's text. A click on a column title
// orders by it, ascending and descending in turn.
#include <vector>

#include "lookup/lookup_dialog.h"
#include "platform/db/value.h"

class QLineEdit;
class QRadioButton;

// Orders the rows of the grid's query by the clicked column, rewriting the statement from its
// first "where" or "order by" on (see text_ordering.h). When the database refuses the new
// statement, "Erro no filtro!" is shown and the statement put back. Nothing happens when the
// grid shows no query.
void OrdenaPorTitulo(ui::DataGrid* grid, int column);

class TF_PesquisaGlobal : public lookup::LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    // Set by the caller before Open: the 1-based field Open returns, and whether the search
    // panel is shown (and the statement's parameter WordSearch set).
    int ResultField = 1;
    bool WordSearch = false;

    // Runs the dialog on the caller's statement, run afresh; returns field ResultField of the
    // row accepted and keeps all its fields for GetResults, or Null when the user cancels.
    db::Value Open();
    // Field index (1-based) of the row accepted last; Null when there is no such field.
    db::Value GetResults(int index) const;

    void B_PesquisaClick();
    void DBGrid1TitleClick(int column);

    QWidget* Panel1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QLineEdit* Word_Search;
    QToolButton* B_Pesquisa;
    ui::DataGrid* DBGrid1;
    QAction* Pesquisar2;

protected:
    void FormShow() override;

private:
    void setWordSearchParameter();

    std::vector<db::Value> Results;
};
