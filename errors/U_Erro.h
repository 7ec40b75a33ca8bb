#pragma once
// TF_Erro: the window that shows every error escaping an event handler of the module's windows
// in the ERP's words. Translate is the module's exception handler: it asks the database for the
// message the user should read and shows it in a small borderless window, keeping the raw text,
// which "Copiar informações técnicas" puts on the clipboard with the shown message. An error of
// the online accounting ("CTB_ONLINE" in its text) lists the accounting inconsistencies instead.
#include <exception>

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace db {
class Query;
}

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    // Without a parent the window belongs to the module's application object.
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    // The exception handler. Shows the error (modally, returning when the window closes) or, for
    // an accounting error, the inconsistencies. Its own failures (the translation query, the
    // accounting steps) leave it as exceptions.
    void Translate(QObject* sender, const std::exception& error);

    // The raw message of the last ordinary error handled.
    QString sMensagemTecnica;

    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    // The memo's text with its line breaks as carriage return and line feed.
    QString textoMemo() const;

    // The marker of the online accounting's errors (matched with its case, anywhere in the text).
    static const QString kMarcaContabil;

protected:
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void caminhoContabil();
    void caminhoComum(const QString& mensagem);

    db::Query* Q_Erro;            // the translation statement, owned by the window
    bool contabilizando_ = false; // on the accounting path (its own errors take the ordinary one)
};
