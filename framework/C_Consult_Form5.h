#pragma once
// Consultation windows: search, details, print and chart buttons, and a data grid ordered by a
// clicked column title (CliqueTitulo).
#include "framework/C_Form5.h"
#include "framework/lazy_print_dialog.h"

class QFrame;
class QPrintDialog;

namespace ui {
class DataGrid;
}

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);
    ~TF_Consult_Form5() override;

    QFrame* ToolButton1;
    QToolButton* B_Localiza;
    QToolButton* b_detalhe;
    QToolButton* b_imprime;
    QToolButton* b_grafico;
    // The system's print dialog, for descendants (made on first use).
    QPrintDialog* PrintDialog1();

    // Orders the grid's query by the column: the ordering section after the ORDER BY marker
    // line is rewritten and the query opened again, under the hourglass pointer.
    void CliqueTitulo(ui::DataGrid& grid, int column);
    // Binds a grid's title clicks to CliqueTitulo.
    void bindTitleClick(ui::DataGrid* grid);

protected:
    // Takes the focus off the edited field, so its exit check runs before the search.
    // Descendants call it first and then search.
    virtual void B_LocalizaClick();

private:
    framework::LazyPrintDialog printDialog_;
};
