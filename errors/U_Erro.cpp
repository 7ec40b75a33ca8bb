/*
 * Turns an exception into what the user sees. Translate sorts errors by their text: those with the
 * accounting marker go to caminhoContabil, which records, lists and then clears the
 * inconsistencies; the others go to caminhoComum, which has the database word the message and
 * shows this dialog modally. One window can serve error after error, as Memo1 and sMensagemTecnica
 * are overwritten each time. The flag contabilizando_ and the visibility test keep an error raised
 * during handling from entering the same path again.
 */
#include "errors/U_Erro.h"

#include <memory>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QToolButton>

#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "errors/error_pictures.h"
#include "framework/module_window.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/fonts.h"
#include "platform/ui/module_application.h"

const QString TF_Erro::kMarcaContabil = QStringLiteral("CTB_ONLINE");

namespace {

// The statement texts are the ERP's, each block one line.
const QString kGravaInconsistencia = QStringLiteral("BEGIN")
                                     + QStringLiteral("  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
                                     + QStringLiteral("END;");
// The package's reset and the delete travel as one block. The delete empties the table that the
// inconsistency window reads. The leading spaces in the pieces matter, since joining adds none:
// without them BEGIN would run into the next word.
const QString kZeraInconsistencia =
    QStringLiteral("BEGIN") + QStringLiteral("  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
    + QStringLiteral("  DELETE KORVO_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");

// Uses a query of its own for each call, gone on return. Nothing is caught, so a database error
// reaches the caller.
void executar(const QString& bloco)
{
    db::Query q(QStringLiteral("Data_Base"));
    q.addSql(bloco);
    q.execSql();
}

// The parent owns the label. The picture is centred and not scaled, so the geometry has to suit
// its size.
QLabel* figura(QWidget* parent, const char* name, const QRect& geometry, const QPixmap& pixmap)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(pixmap);
    return label;
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent ? parent : ui::windowOwner(), Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    // The size is fixed because the children sit at absolute positions over a background of the
    // same 479 by 208.
    setFixedSize(479, 208);
    QPalette p = palette();
    p.setColor(QPalette::Window, ui::colors::white());
    setPalette(p);
    setAutoFillBackground(true);

    // Created before the other children so that it lies beneath them: later siblings are drawn on
    // top.
    Image1 = figura(this, "Image1", QRect(0, 0, 479, 208), errors::errorWindowBackground());
    Image2 = figura(this, "Image2", QRect(164, 14, 53, 57), errors::errorIcon());

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    // setReadOnly sets the interaction flags itself, so this line has to come after it.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setFont(ui::layoutFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette memo = Memo1->palette();
    memo.setColor(QPalette::Text, ui::colors::navy());
    memo.setColor(QPalette::Base, ui::colors::white());
    Memo1->setPalette(memo);
    // Replaces the memo's built-in menu: a right click now only emits the signal that opens
    // PopupMenu1 below.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus); // a speed button takes no focus
    SpeedButton1->setFont(ui::layoutFont(QStringLiteral("MS Sans Serif"), 8, true));
    QPalette button = SpeedButton1->palette();
    button.setColor(QPalette::ButtonText, ui::colors::navy());
    SpeedButton1->setPalette(button);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    ui::connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = new QAction(QString::fromUtf8("Copiar informações técnicas"), this);
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = new QAction(QStringLiteral("Fechar"), this);
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WidgetShortcut); // Enter closes while the memo has the focus
    PopupMenu1->addAction(Copiarinformaestcnicas1);
    PopupMenu1->addAction(Fechar1);
    // A widget shortcut works only on a widget that holds the action, so being in PopupMenu1 would
    // not be enough for Enter to work in the memo.
    Memo1->addAction(Fechar1);
    ui::connect(Copiarinformaestcnicas1, &QAction::triggered, this, [this] { Copiarinformaestcnicas1Click(); });
    ui::connect(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    ui::connect(Memo1, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });

    Q_Erro = new db::Query(QStringLiteral("Data_Base"), this);
    Q_Erro->setObjectName(QStringLiteral("Q_Erro"));
}

TF_Erro::~TF_Erro() = default;

void TF_Erro::Translate(QObject* /*sender*/, const std::exception& error)
{
    const QString mensagem = platform::errorMessage(error);
    // While the accounting path runs, a further error with the marker is shown as an ordinary one;
    // otherwise it would start recording and listing again from within itself.
    if (!contabilizando_ && mensagem.contains(kMarcaContabil, Qt::CaseSensitive))
        caminhoContabil();
    else
        caminhoComum(mensagem);
}

void TF_Erro::caminhoContabil()
{
    contabilizando_ = true;
    const auto fim = qScopeGuard([this] { contabilizando_ = false; });

    // If this call throws, the list and the reset below are both skipped, and only the flag is
    // restored.
    executar(kGravaInconsistencia);
    std::exception_ptr falha;
    try {
        std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> janela(
            new TF_ProcessarContabilizacaoInconsistencia(ui::windowOwner()));
        // The window's constructor has opened the query already; this runs it again, so that the
        // test below sees the current rows. With no rows the window is never shown.
        janela->Q_Inconsistencia->close();
        janela->Q_Inconsistencia->open();
        if (!janela->Q_Inconsistencia->isEmpty())
            janela->exec();
        // The window goes here, once its modal run has ended.
    } catch (...) {
        // Kept rather than thrown on at once, because the reset below has to run first.
        falha = std::current_exception();
    }
    // Whatever happened: the recorded inconsistencies are reset and deleted. A failure here
    // is the one reported, as it leaves them behind.
    executar(kZeraInconsistencia);
    if (falha)
        std::rethrow_exception(falha);
}

void TF_Erro::caminhoComum(const QString& mensagem)
{
    // Tested before anything is changed, so the memo and the technical text still belong to the
    // error on screen.
    if (isVisible()) // an error while this one is on screen goes to the platform's display
        throw platform::Error(mensagem);
    sMensagemTecnica = mensagem;
    {
        // The enclosing block ends before exec, so the statement is closed while the window waits
        // for the user, and also when the query throws.
        const auto liberar = qScopeGuard([this] { Q_Erro->close(); });
        Q_Erro->clearSql();
        Q_Erro->addSql(QStringLiteral("select korvo.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        // Bound as a parameter, so quotes in the raw message cannot disturb the statement.
        Q_Erro->setText(QStringLiteral("1"), mensagem);
        Q_Erro->open();
        const db::Field& campo = Q_Erro->fieldByName(QStringLiteral("mensagem"));
        QString texto = campo.isNull() ? QString() : campo.asString();
        // Pairs go first, then lone carriage returns. In the reverse order "a\r\nb" would become
        // "a\n\nb", with an empty line too many. A null message leaves the memo empty.
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        Memo1->setPlainText(texto);
    }
    exec();
}

QString TF_Erro::textoMemo() const
{
    return Memo1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TF_Erro::SpeedButton1Click()
{
    accept();
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    // The shown text gets CRLF line breaks through textoMemo, while the technical text goes out
    // exactly as it was received.
    const QString crlf = QStringLiteral("\r\n");
    QApplication::clipboard()->setText(QStringLiteral("****** Mensagem Exibida ******") + crlf + textoMemo() + crlf
                                       + crlf + QString::fromUtf8("****** Mensagem Técnica ******") + crlf
                                       + sMensagemTecnica + crlf);
}

void TF_Erro::showEvent(QShowEvent* event)
{
    framework::centreOnScreen(*this); // on every showing
    QDialog::showEvent(event);
    // The memo needs the focus for Enter to close the window, as the "Fechar" shortcut is bound to
    // it.
    Memo1->setFocus(Qt::ActiveWindowFocusReason);
}

void TF_Erro::keyPressEvent(QKeyEvent* event)
{
    // Only OK, "Fechar" and Enter in the memo close the window; Escape does not.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject the dialog on Escape; accepting the event also keeps it from
        // passing on to a parent.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
