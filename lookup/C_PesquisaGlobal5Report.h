#pragma once
// TF_PesquisaGlobal5Report: the lookup of the report filters. It lists the rows of the caller's
// statement, narrows them by a column and a word and by an active flag (inactive rows drawn in
// red), and returns the chosen row's texts, or, in multiple selection, one text per row marked
// in the check-box column. Marks live only in the dialog's cached edits.
#include <functional>
#include <optional>

#include <QStringList>

#include "lookup/lookup_dialog.h"
#include "lookup/pg_style.h"
#include "lookup/search_controls.h"
#include "platform/db/value.h"

class QCheckBox;
namespace db {
class Field;
}

namespace lookup {
class ReportCellDelegate;
}

// The parameters a caller sets before opening the multi-choice lookup; the dialog puts them back
// to these defaults after every use.
struct TParametrosPesquisa {
    QString Sql;
    // Multiple selection: the 0-based field returned for each marked row (SEL being field 0).
    int ResultField = 1;
    // 1-based entry of the column selector, counted without the active-flag column and SEL.
    int DefaultField = 2;
    // 1-based search mode; 3 is "Contendo".
    int DefaultOperator = 3;
    // The active-flag column, in upper case; empty: ATIVO when the statement mentions it.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch; // the dialog always shows its search controls
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public lookup::LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    // Set by the caller before every Open; reset after it.
    TParametrosPesquisa parametrosPesquisa;

    // Runs the dialog. Single choice: every field text of the accepted row. Multiple selection:
    // the text of field ResultField of every marked row in row order, or every field text when
    // the result holds one row. Nothing when the user cancels or a step of Open fails (then
    // without a message).
    std::optional<QStringList> Open();

    void LimparParametros();

    // Handlers.
    void B_LocalizaClick();
    void chkAtivosClick();
    void chkInativosClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1DblClick();
    void Word_SearchChange();

    int tag() const { return tag_; }

    QToolButton* B_Localiza;
    QWidget* Panel1;
    QWidget* Panel3;
    lookup::SearchControls search;
    QWidget* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QWidget* cxGrid1;
    ui::DataGrid* cxGrid1DBTableView1;
    QWidget* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    QAction* Localizar1;

    // Closing with any result but OK puts the parameters back to their defaults.
    void done(int result) override;

protected:
    void FormShow() override;

private:
    void MontarConsulta();
    // The search; while the window is being shown it never accepts the dialog.
    void runSearch(bool mayAccept);
    void bindGrid();
    void applyColumnWidths();
    // Sets SEL of every row, first to last, then goes back to the row that was current.
    void markRows(const std::function<db::Value(const db::Value&)>& mark);
    void setSel(const db::Value& value);
    void toggleRow(int row);
    // Adds the accepted texts to list as it goes (a failure leaves what was added).
    void collect(QStringList& list);
    db::Field* checkBoxField() const;

    lookup::ReportCellDelegate* delegate_;
    bool multiple_ = false;
    bool activeShown_ = false;
    bool autoWidth_ = true;
    QString activeColumn_;
    int tag_ = 0;
};
