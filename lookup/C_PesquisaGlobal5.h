#pragma once
// TF_PesquisaGlobal5: the single-choice lookup. The caller hands it a statement; the user narrows
// the rows by a column and a word, orders them by a click on a column title and picks one; the
// dialog gives back one field of the picked row.
#include <QString>

#include "lookup/lookup_dialog.h"
#include "lookup/pg_style.h"
#include "lookup/search_controls.h"
#include "platform/db/value.h"

class TF_PesquisaGlobal5 : public lookup::LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // Runs the dialog on sql and returns field resultField (1-based) of the row accepted; Null
    // when the user cancels. defaultField and defaultOperator (1-based) preselect the search
    // column and mode; orderField orders the rows at first. Errors of the statement reach the
    // caller.
    db::Value Open(const QString& sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                   const QString& orderField = {});

    // 1 while the search controls are shown, 0 otherwise.
    int tag() const { return tag_; }

    // Handlers.
    void B_LocalizaClick();
    void DBGrid1TitleClick(int column);
    void QueryAfterOpen();
    void Word_SearchChange();

    QToolButton* B_Localiza;
    QWidget* Panel1;
    lookup::SearchControls search;
    ui::DataGrid* DBGrid1;
    QAction* Localizar1;

protected:
    void FormShow() override;

private:
    int tag_ = 0;
};
