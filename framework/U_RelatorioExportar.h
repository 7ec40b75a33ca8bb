#pragma once
// TF_RelatorioExportar: the small modal dialog in which the user picks the format ("Excel" or
// "PDF") and the path of an export and starts it with "&Salvar". The exports run on a hidden
// report form instance (F_Print_Form5) that lives as long as the dialog.
#include <memory>

#include "framework/C_Consult_Form5.h"

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class TF_Print_Form5;

namespace db {
class Query;
}
namespace report {
class Report;
}

class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    QLabel* Label1;
    QComboBox* cxComboFormaExportar; // "Excel" (0), "PDF" (1)
    QLabel* Label11;
    QLineEdit* caminho;
    QToolButton* b_arquivo;
    QFileDialog* SaveDialog1; // default extension "xlsx"

    // Set by the caller before showing.
    db::Query* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0; // kept; the spreadsheet export always writes every field

    // The hidden report form instance that runs the exports.
    TF_Print_Form5* printForm() const { return printForm_.get(); }

protected:
    void FormShow();
    void b_arquivoClick();
    // "&Salvar": the export in the chosen format to the path in the field.
    void B_LocalizaClick() override;

    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<TF_Print_Form5> printForm_;
};

// The export dialog that exists now, if any.
TF_RelatorioExportar* F_RelatorioExportar();
