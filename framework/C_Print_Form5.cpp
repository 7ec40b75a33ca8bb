/*
 * Runs the common work of the report windows: preview, printing, export to PDF or a workbook, and
 * opening the exported file. A click on B_Visualiza or B_Imprime goes through CliqueVisualiza or
 * CliqueImprime to clique, which finishes the edited field, refuses a second click while one is
 * being handled and then calls the stored handler. The export methods are separate from that guard
 * and take the report or query from their caller. The constructor creates the controls first, then
 * their translations, then the handlers.
 */
#include "framework/C_Print_Form5.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QShowEvent>
#include <QToolButton>

#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "framework/file_opener.h"
#include "framework/key_preview.h"
#include "framework/query_export.h"
#include "framework/toolbar_strip.h"
#include "platform/db/database_file.h"
#include "platform/errors.h"
#include "platform/report/report.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_application.h"
#include "platform/ui/translation_dispatcher.h"
#include "platform/ui/translator.h"
#include "platform/ui/wait_cursor.h"

namespace {

QString overwriteQuestion()
{
    return QString::fromUtf8("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
}

QString exportedMessage()
{
    return QString::fromUtf8("Relatório exportado com sucesso");
}

// An existing file (not a folder) at the path.
bool fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent)
    : ModuleWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      printDialog_(this, true)
{
    // FormCreate: waiting repaints and input are handled before the new window is shown.
    QCoreApplication::processEvents();

    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setFont(ui::layoutFont(QStringLiteral("MS Sans Serif"), 8));
    // Black text on enabled controls; a disabled one keeps the platform's grey, so that it shows.
    QPalette p = palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            p.setColor(group, role, ui::colors::black());
    setPalette(p);

    Panel_ToolBar = new framework::ToolbarStrip(this);
    Panel_TopToolBar = Panel_ToolBar->Panel_TopToolBar;
    ToolBar1 = Panel_ToolBar->ToolBar1;
    Bevel_Panel = Panel_ToolBar->Bevel_Panel;
    B_Visualiza = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                                QString::fromUtf8("Exibir o relatório em vídeo"),
                                                QStyle::SP_FileDialogContentsView);
    B_Imprime = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                              QString::fromUtf8("Imprimir o relatório"), QStyle::SP_DriveHDIcon);
    B_Exportar = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                                               QStringLiteral("Exportar"), QStyle::SP_DialogSaveButton);
    // This button and B_Envia start hidden and get no click handler in this constructor; a window
    // that wants one must show it and connect it.
    B_Exportar->hide();
    B_Envia = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Envia"), QStringLiteral("&Envia"),
                                            QStringLiteral("Enviar E-mail"), QStyle::SP_ArrowForward);
    B_Envia->hide();
    B_Sair = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                           QStringLiteral("Fechar a janela"), QStyle::SP_DialogCloseButton);
    ToolButton1 = Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"));

    clientArea_ = Panel_ToolBar->addClientArea();
    // The 199 pixels are for the content; the strip's height is added, so a taller strip does not
    // eat into the client area.
    resize(481, 199 + framework::ToolbarStrip::kHeight);

    siLang_F_Print_Form5 = new ui::Translator(this, QStringLiteral("siLang_F_Print_Form5"));
    auto& t = *siLang_F_Print_Form5;
    // Each entry gives its texts in the order Portuguese, Spanish, English, and the order must be
    // kept in new ones. The empty name stands for the window itself; the other entries use the
    // control's object name, so renaming a control means changing its entries too.
    t.add({}, "windowTitle", {QStringLiteral("Relatorio"), QStringLiteral("Reporte"), QStringLiteral("Report")});
    t.add(QStringLiteral("B_Visualiza"), "text",
          {QStringLiteral("&Visualiza"), QStringLiteral("&Ver"), QStringLiteral("&View")});
    t.add(QStringLiteral("B_Visualiza"), "toolTip",
          {QString::fromUtf8("Exibir o relatório em vídeo"), QStringLiteral("Vea el informe en video"),
           QStringLiteral("View the report on video")});
    t.add(QStringLiteral("B_Imprime"), "text",
          {QStringLiteral("&Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Print")});
    t.add(QStringLiteral("B_Imprime"), "toolTip",
          {QString::fromUtf8("Imprimir o relatório"), QStringLiteral("Imprimir el informe"),
           QStringLiteral("Print the report")});
    t.add(QStringLiteral("B_Envia"), "text",
          {QStringLiteral("&Envia"), QStringLiteral("&Envia"), QStringLiteral("&Send")});
    t.add(QStringLiteral("B_Envia"), "toolTip",
          {QStringLiteral("Enviar E-mail"), QStringLiteral("Enviar correo"), QStringLiteral("Send E-mail")});
    t.add(QStringLiteral("B_Sair"), "text",
          {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
    t.add(QStringLiteral("B_Sair"), "toolTip",
          {QStringLiteral("Fechar a janela"), QStringLiteral("Cierre la ventana"), QStringLiteral("Close the window")});
    // Comes after the entries above, so that the link finds the table filled.
    t.link();

    new framework::KeyPreview(this, [this](QKeyEvent* event) { return FormKeyPress(event); });

    // The guarded buttons: the handlers the window supplies run behind the click guard.
    EventoVisualizaFilho = [this](QObject* sender) { B_VisualizaClick(sender); };
    // CliqueImprime reads this member at each click, so a handler assigned later takes effect
    // without connecting the button again. The same holds for the preview handler.
    EventoImprimeFilho = [this](QObject* sender) { B_ImprimeClick(sender); };
    ui::connect(B_Visualiza, &QToolButton::clicked, this, [this] { CliqueVisualiza(B_Visualiza); });
    ui::connect(B_Imprime, &QToolButton::clicked, this, [this] { CliqueImprime(B_Imprime); });
    ui::connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    BotaoClicado = false;
}

TF_Print_Form5::~TF_Print_Form5() = default;

QPrintDialog* TF_Print_Form5::PrintDialog1()
{
    return printDialog_.get();
}

// Prepares the window each time it is shown, but links the translations again only the first time.
// The size is fixed before the base class centres the window, and it is the size at that moment,
// so a descendant can resize in its constructor.
void TF_Print_Form5::showEvent(QShowEvent* event)
{
    if (!shown_) {
        shown_ = true;
        siLang_F_Print_Form5->link(); // with what descendants added to the table
    }
    setFixedSize(size());           // a single fixed border
    ModuleWindow::showEvent(event); // centred the first time
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; FormShow must not run again for those.
    if (!event->spontaneous())
        ui::dispatch([this] { FormShow(); });
}

bool TF_Print_Form5::FormKeyPress(QKeyEvent* event)
{
    return followEnterRule(event, framework::CellAreaRule::FollowsRule);
}

// Does nothing by default: without a handler of the window's own, a click only passes through the
// guard.
void TF_Print_Form5::B_VisualizaClick(QObject*)
{}

void TF_Print_Form5::B_ImprimeClick(QObject*)
{}

void TF_Print_Form5::B_SairClick()
{
    close();
}

void TF_Print_Form5::ToolButton6Click()
{
    close();
}

// When PrintDialog1Handler is set it gets the dialog in place of the modal run. The outcome of the
// dialog is not looked at here, so accepting and cancelling lead on alike.
void TF_Print_Form5::B_ConfiguraClick()
{
    QPrintDialog& dialog = *PrintDialog1();
    if (PrintDialog1Handler)
        PrintDialog1Handler(dialog);
    else
        dialog.exec();
}

// ---- Guarded buttons ---------------------------------------------------------------------------

void TF_Print_Form5::CliqueVisualiza(QObject* Sender)
{
    clique(EventoVisualizaFilho, Sender);
}

void TF_Print_Form5::CliqueImprime(QObject* Sender)
{
    clique(EventoImprimeFilho, Sender);
}

// The handler comes in as a copy, so assigning a new one to the member while it runs does not
// disturb the running call. Focus is cleared before the flag is tested, so even a dropped click
// ends the editing of the current field.
void TF_Print_Form5::clique(TNotifyEvent handler, QObject* Sender)
{
    // The edited field finishes its exit handling (value check, OnExit) before the report runs.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // One flag serves both buttons: a click that arrives while either is being handled, through
    // the message processing of report generation or of a modal window, is dropped.
    if (BotaoClicado)
        throw platform::SilentAbort();
    // Set only after the test above: a dropped click throws before the scope guard exists and so
    // cannot clear the flag of the click still running. For example, B_Visualiza sets it to true;
    // a click on B_Imprime during the preview finds it true and throws; when the first handler
    // returns, the guard sets it back to false and both buttons work again.
    BotaoClicado = true;
    // The guard also clears the flag when the handler throws; otherwise both buttons would stay
    // dead until the window was made again.
    const auto release = qScopeGuard([this] { BotaoClicado = false; });
    if (handler)
        handler(Sender);
}

// ---- Preview and export ------------------------------------------------------------------------

void TF_Print_Form5::Preview(QObject*, report::Report& Report)
{
    // A new preview window is made for each call and destroyed when Execute returns or throws.
    const auto preview = std::make_unique<TF_Preview>();
    preview->Execute(Report);
}

// The dialog receives its data through fields, which must be filled before exec. It holds plain
// pointers, so the query and the report have to stay alive until the modal run ends.
void TF_Print_Form5::exportar_relatorio(db::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas)
{
    const auto dialog = std::make_unique<TF_RelatorioExportar>();
    dialog->Q_Registro = Q_Registro;
    dialog->ppRelatorio = ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    dialog->exec();
}

// Unlike exportar_excel, this one does not ask before writing to an existing path, offers to open
// the result, and catches every exception itself.
void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho)
{
    try {
        // The writer appends an empty sheet on every export and keeps it for the next one.
        ++XLS.sheets;
        // Passes the count as it was before this export: with the counter at 0 it rises to 1 and 0
        // is passed, and the next export passes 1. The counter has already risen if the export
        // throws.
        framework::exportQueryByFieldType(Q_Registro, caminho, XLS.sheets - 1);
        const ui::MessageButton answer = ui::MessageBox::ask(
            ui::MessageKind::Confirmation, QString::fromUtf8("Exportação concluída! \r\nDeseja visualizar a planilha?"),
            {ui::MessageButton::Yes, ui::MessageButton::No}, QString::fromUtf8(".:: Processo Concluído ::."), this);
        if (answer == ui::MessageButton::Yes)
            abrir_arquivo(caminho);
    } catch (...) {
        // Any exception from the block above ends in this one message and is not passed on, so the
        // caller cannot tell a failed export from a finished one. A file that no program opens
        // does not lead here, because abrir_arquivo gives its own warning.
        ui::MessageBox::information(QString::fromUtf8("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                                                      "programa: Office ou OpenOffice."),
                                    this);
    }
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const QString& caminho)
{
    // The question comes only when the file exists, and any answer other than Yes ends the method.
    // It is asked before the report is generated, so a refusal costs no waiting.
    if (fileExists(caminho)
        && ui::MessageBox::ask(ui::MessageKind::Warning, overwriteQuestion(),
                               {ui::MessageButton::Yes, ui::MessageButton::No}, {}, this)
               != ui::MessageButton::Yes)
        return;
    // The pages must be generated before writePdf can write them.
    ppRelatorio.generate();
    // Never over the database the module reads.
    platform::FileRules rules;
    // A Yes to the overwrite question does not cover this file: the rule goes to writePdf
    // separately from the answer.
    rules.kept.append(db::databaseFile(QStringLiteral("Data_Base")));
    ppRelatorio.writePdf(caminho, 0, 0, rules);
    // Reached only when the writing did not throw. Nothing is caught here, so an error goes to the
    // caller and no success is reported.
    ui::MessageBox::information(exportedMessage(), this);
}

// Asks about an existing file like exportar_pdf, then writes the query as text up to the caller's
// number of columns. Errors go to the caller.
void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas)
{
    if (fileExists(caminho)
        && ui::MessageBox::ask(ui::MessageKind::Warning, overwriteQuestion(),
                               {ui::MessageButton::Yes, ui::MessageButton::No}, {}, this)
               != ui::MessageButton::Yes)
        return;
    {
        // The inner block ends the hourglass before the message box opens, so the user answers it
        // with the normal pointer.
        const ui::WaitCursor hourglass;
        framework::exportQueryByText(Q_Registro, caminho, NumeroTotalColunas);
    }
    ui::MessageBox::information(exportedMessage(), this);
}

// ---- Opening a workbook --------------------------------------------------------------------------

void TF_Print_Form5::abrir_arquivo(const QString& arquivo)
{
    // Both openers report failure by throwing. The first exception is swallowed so that the second
    // program gets its turn, and a success returns at once, so the warning at the end appears only
    // when both have failed.
    try {
        abrir_excel(arquivo);
        return;
    } catch (...) {}
    try {
        abrir_openoffice(arquivo);
        return;
    } catch (...) {}
    ui::MessageBox::ask(ui::MessageKind::Warning,
                        QString::fromUtf8("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se "
                                          "algum destes softwares estão instalado!"),
                        {ui::MessageButton::Ok}, QString::fromUtf8(".:: Advertência ::."), this);
}

// Throws when the desktop opens nothing. Called through abrir_arquivo the text is never shown; it
// matters only to a direct caller.
void TF_Print_Form5::abrir_excel(const QString& arquivo)
{
    // The desktop's own program for the file stands where Excel did.
    if (!framework::FileOpener::openWithDesktop(arquivo))
        throw platform::Error(QStringLiteral("Nenhum programa abriu o arquivo %1").arg(arquivo));
}

// The second choice of abrir_arquivo, with the same contract: a normal return means the program
// was started.
void TF_Print_Form5::abrir_openoffice(const QString& arquivo)
{
    if (!framework::FileOpener::openWithOffice(arquivo))
        throw platform::Error(QStringLiteral("O LibreOffice não pôde ser iniciado para o arquivo %1").arg(arquivo));
}

// Gives the print form held by the current export dialog, not a window of its own. The result is
// null when there is no such dialog, so callers have to test it.
TF_Print_Form5* F_Print_Form5()
{
    TF_RelatorioExportar* dialog = F_RelatorioExportar();
    return dialog ? dialog->printForm() : nullptr;
}
