#pragma once
// TF_Print_Form5: the base of the module's report windows. It gives a report window its toolbar
// (preview, print, export, send and exit buttons), guards the preview and print buttons against
// a second click while the first is still being handled, applies the Enter rule (no Escape
// shortcut), and offers the services a report window calls: the preview window, and exports of
// a query to an .xlsx workbook or of a report to a PDF file behind the export dialog.
//
// A report window derives from it, puts its controls in clientArea(), and handles the preview
// and print clicks by overriding B_VisualizaClick / B_ImprimeClick or by setting
// EventoVisualizaFilho / EventoImprimeFilho (for instance both to one handler that tells the
// buttons apart by the sender). Its own translations go into siLang_F_Print_Form5 (an entry for
// the window caption replaces the base's one); the table is applied again when the window is
// first shown.
#include <functional>

#include <QString>

#include "framework/lazy_print_dialog.h"
#include "framework/module_window.h"

class QFrame;
class QKeyEvent;
class QPrintDialog;
class QToolButton;

namespace db {
class Query;
}
namespace framework {
class ToolbarStrip;
}
namespace report {
class Report;
}
namespace ui {
class Translator;
}

class TF_Print_Form5 : public framework::ModuleWindow {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    // Without a parent the window belongs to the module's application object.
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    framework::ToolbarStrip* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    QWidget* ToolBar1;
    QFrame* Bevel_Panel;
    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;
    QToolButton* B_Exportar; // hidden, no handler
    QToolButton* B_Envia;    // hidden, no handler
    QToolButton* B_Sair;
    QFrame* ToolButton1;
    ui::Translator* siLang_F_Print_Form5;
    // The system's print dialog with page-number selection (made on first use).
    QPrintDialog* PrintDialog1();

    // Where a report window's own controls go, below the toolbar strip.
    QWidget* clientArea() const { return clientArea_; }

    // A preview or print click is being handled.
    bool BotaoClicado = false;
    // The handlers the guarded buttons call; at first the window's B_VisualizaClick and
    // B_ImprimeClick. Empty: the click does nothing.
    TNotifyEvent EventoVisualizaFilho;
    TNotifyEvent EventoImprimeFilho;

    // Held for report windows; the base class neither sets nor reads them.
    db::Query* MainTable = nullptr;
    report::Report* ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    // Shows the report in a new preview window (F_Preview) and releases the window afterwards,
    // also when showing failed.
    void Preview(QObject* Sender, report::Report& Report);

    // The export dialog (F_RelatorioExportar) for the query, the report and the column count,
    // shown modally and released when it closes.
    void exportar_relatorio(db::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas);
    // The query's rows to an .xlsx workbook by field type, then the offer to open it. Any failure
    // shows the export's error message and nothing more.
    void exportar_excel2(db::Query& Q_Registro, const QString& caminho);
    // The report to a PDF file, after asking whether to replace an existing one. Failures reach
    // the module's error window.
    void exportar_pdf(report::Report& ppRelatorio, const QString& caminho);
    // The query's rows to an .xlsx workbook cell by cell from their texts (the first
    // NumeroTotalColunas fields, all when 0), after the same question as the PDF export.
    void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);

    // Test seam for PrintDialog1: returns whether the dialog was accepted.
    std::function<bool(QPrintDialog&)> PrintDialog1Handler;

protected:
    // Handlers; a descendant overrides them and calls these first where it wants their work.
    virtual void FormShow() {}
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    virtual void B_SairClick(); // closes the window
    void ToolButton6Click();    // closes the window (no layout binds it)
    void B_ConfiguraClick();    // shows PrintDialog1 (no layout binds it)
    // The Enter rule; true when the key was consumed.
    virtual bool FormKeyPress(QKeyEvent* event);

    void showEvent(QShowEvent* event) override;

private:
    // The spreadsheet writer of the window: it keeps its sheets from one export to the next,
    // each export adding one empty sheet after the data sheet.
    struct SpreadsheetWriter {
        int sheets = 1;
    };

    void CliqueVisualiza(QObject* Sender);
    void CliqueImprime(QObject* Sender);
    void clique(TNotifyEvent handler, QObject* Sender);
    void abrir_arquivo(const QString& arquivo);
    void abrir_excel(const QString& arquivo);
    void abrir_openoffice(const QString& arquivo);

    QWidget* clientArea_;
    SpreadsheetWriter XLS;
    framework::LazyPrintDialog printDialog_;
    bool shown_ = false;
};

// The hidden report form instance of the export dialog that exists now (the module-wide
// reference), if any.
TF_Print_Form5* F_Print_Form5();
