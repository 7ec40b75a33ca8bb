/*
 * Turns a general query form into an export dialog with a format list and a path field. The caller
 * sets Q_Registro for Excel or ppRelatorio for PDF before the user saves; B_LocalizaClick then
 * checks the path and the source the format needs, and passes both to the hidden print form. The
 * browse button only fills in the path, which can also be typed.
 */
#include "framework/U_RelatorioExportar.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

#include "framework/C_Print_Form5.h"
#include "framework/save_dialog.h"
#include "platform/errors.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_application.h"

// Reuses the base form's toolbar and client area: the search button becomes the save button, the
// buttons without a use here are hidden, and the export fields go into clientArea().
TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->hide();
    b_imprime->hide();
    b_grafico->hide();

    auto* grid = new QGridLayout(clientArea());
    grid->setContentsMargins(16, 24, 16, 16);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(10);

    Label1 = new QLabel(QStringLiteral("Formato"), clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxComboFormaExportar = new QComboBox(clientArea());
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // B_LocalizaClick relies on this order: index 0 is Excel and anything else runs the PDF
    // export, so a third format needs a branch there.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    cxComboFormaExportar->setFixedWidth(219);

    Label11 = new QLabel(QStringLiteral("Caminho"), clientArea());
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caminho = new QLineEdit(clientArea());
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setFixedWidth(331);
    b_arquivo = new QToolButton(clientArea());
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setAutoRaise(true);
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    b_arquivo->setFixedSize(23, 22);

    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cxComboFormaExportar, 0, 1, Qt::AlignLeft);
    grid->addWidget(Label11, 1, 0);
    grid->addWidget(caminho, 1, 1);
    grid->addWidget(b_arquivo, 1, 2);
    // The empty column 3 and row 2 take up spare space, which keeps the fields together at the top
    // left.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);
    setTabOrder(cxComboFormaExportar, caminho);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDefaultSuffix(QStringLiteral("xlsx"));
    // Replacing a file is the export's own question (PDF) or its plain rule (Excel).
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite, true);

    // 168 is the height without the toolbar strip, whose height is added so the fields keep their
    // room if it changes.
    resize(489, 168 + framework::ToolbarStrip::kHeight);
    setFixedBorder(true);

    ui::connect(b_arquivo, &QToolButton::clicked, this, [this] { b_arquivoClick(); });

    // FormCreate: the hidden report form that runs the exports, owned by the application.
    printForm_ = std::make_unique<TF_Print_Form5>();
}

// Defined here because the unique_ptr member needs the complete TF_Print_Form5 to delete it, and
// the header only declares that class.
TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::showEvent(QShowEvent* event)
{
    TF_Consult_Form5::showEvent(event);
    // Restoring a minimised window also sends a show event, a spontaneous one, which must not
    // reset the chosen format.
    if (!event->spontaneous())
        ui::dispatch([this] { FormShow(); });
}

void TF_RelatorioExportar::FormShow()
{
    // Each new showing starts with Excel, while the path keeps its earlier text.
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::b_arquivoClick()
{
    // Cancelling leaves the path field as it was.
    if (!framework::SaveDialog::exec(*SaveDialog1))
        return;
    const QStringList chosen = SaveDialog1->selectedFiles();
    if (!chosen.isEmpty())
        caminho->setText(chosen.first());
}

// Runs the base's handling first, then validates and exports. This method does not close the
// dialog itself, so another export can follow.
void TF_RelatorioExportar::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    const QString path = caminho->text();
    if (path.isEmpty()) {
        ui::MessageBox::information(
            QString::fromUtf8("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"), this);
        // Puts the user in the field that has to be filled in; nothing has been exported at this
        // point.
        caminho->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (cxComboFormaExportar->currentIndex() == 0) {
        // Each format needs only its own source, so a caller offering just one may leave the other
        // null. Choosing a format whose source is null raises an error before the print form is
        // called.
        if (!Q_Registro)
            throw platform::Error(QStringLiteral("Não há consulta para exportar."));
        printForm_->exportar_excel2(*Q_Registro, path);
    } else {
        if (!ppRelatorio)
            throw platform::Error(QString::fromUtf8("Não há relatório para exportar."));
        printForm_->exportar_pdf(*ppRelatorio, path + QStringLiteral(".pdf"));
    }
}

// Finds the dialog among the application's windows by type and the object name set in the
// constructor; null if there is none.
TF_RelatorioExportar* F_RelatorioExportar()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<TF_RelatorioExportar*>(w);
            dialog && dialog->objectName() == QStringLiteral("F_RelatorioExportar"))
            return dialog;
    return nullptr;
}
