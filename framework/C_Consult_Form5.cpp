/*
 * Adds the consultation buttons to the toolbar of TF_Single_Form5 and orders a grid by a clicked
 * title. A title click goes from the grid through the connection made by bindTitleClick to
 * CliqueTitulo, which changes the SQL of the grid's query and opens it again. Of the buttons added
 * here only the search button is connected; the others do nothing until a descendant connects
 * them.
 */
#include "framework/C_Consult_Form5.h"

#include <QFrame>
#include <QToolButton>

#include "lookup/markers.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/module_application.h"
#include "platform/ui/wait_cursor.h"

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent), printDialog_(this)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    // Added to the flags the base constructor has set, which leave the maximize button out.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    ToolButton1 = Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"));
    B_Localiza =
        Panel_ToolBar->addSpeedButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                      QStringLiteral("Localiza um registro"), QStyle::SP_FileDialogContentsView);
    b_detalhe = Panel_ToolBar->addSpeedButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                                              QStringLiteral("Exibir detalhes do item selecionado"),
                                              QStyle::SP_FileDialogDetailedView);
    b_imprime = Panel_ToolBar->addSpeedButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                                              QStringLiteral("Imprimir os dados da consulta"), QStyle::SP_DriveHDIcon);
    b_grafico =
        Panel_ToolBar->addSpeedButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                                      QStringLiteral("Exibir o gráfico da consulta"), QStyle::SP_FileDialogInfoView);
    // Created for every consultation but hidden; a window that has a chart must show it.
    b_grafico->hide();

    // The lambda makes a virtual call at the time of the click, so a descendant's override runs.
    ui::connect(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

QPrintDialog* TF_Consult_Form5::PrintDialog1()
{
    return printDialog_.get();
}

void TF_Consult_Form5::B_LocalizaClick()
{
    if (QWidget* active = focusWidget())
        active->clearFocus();
}

void TF_Consult_Form5::CliqueTitulo(ui::DataGrid& grid, int column)
{
    const ui::WaitCursor hourglass;
    const QString fieldName = grid.fieldName(column);
    db::Query* query = grid.query();
    if (!query)
        throw platform::Error(QStringLiteral("A grade não está ligada a uma consulta."));
    // Works on the query's present text, so a click replaces the ordering left by the one before.
    query->setSql(lookup::applyConsultOrdering(query->sql(), fieldName));
    query->open();
}

// Has to be called for each grid that should be ordered by its titles; the constructor binds none.
void TF_Consult_Form5::bindTitleClick(ui::DataGrid* grid)
{
    ui::connect(grid, &ui::DataGrid::titleClicked, this, [this, grid](int column) { CliqueTitulo(*grid, column); });
}
