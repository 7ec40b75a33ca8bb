#pragma once
// The standard message boxes every window uses (warning, error, information, confirmation), with
// the captions and buttons of the module's current language. Tests answer and record them.
#include <functional>
#include <initializer_list>
#include <vector>

#include <QString>

class QWidget;

namespace ui {

enum class MessageKind { Warning, Error, Information, Confirmation };
enum class MessageButton { Ok, Yes, No, Cancel };

struct MessageRecord {
    MessageKind kind;
    QString text;
    MessageButton answer;
    QString caption;                    // as shown (the kind's standard caption unless given)
    std::vector<MessageButton> buttons; // as offered, in order
};

class MessageBox {
public:
    // Shows a box with one OK button.
    static void warning(const QString& text, QWidget* parent = nullptr);
    static void error(const QString& text, QWidget* parent = nullptr);
    static void information(const QString& text, QWidget* parent = nullptr);
    // Yes / No question; true for Yes.
    static bool confirm(const QString& text, QWidget* parent = nullptr);

    // Any box: the kind gives the icon, buttons are offered in the order given, an empty caption
    // means the kind's standard caption. Closing the box without a button answers the last of
    // Cancel, No or Ok that was offered.
    static MessageButton ask(MessageKind kind, const QString& text, std::initializer_list<MessageButton> buttons,
                             const QString& caption = {}, QWidget* parent = nullptr);

    // Standard texts in the translation dispatcher's active language (Portuguese when the module
    // has no application object): captions "Aviso", "Erro", "Informação", "Confirmação"; buttons
    // "OK", "&Sim", "&Não", "Cancelar".
    static QString caption(MessageKind kind);
    static QString buttonText(MessageButton button);

    // Test seam: while set, boxes are not shown; the answerer gives the button and every box is
    // recorded.
    static void setAnswerer(std::function<MessageButton(const MessageRecord&)> answerer);
    static void clearAnswerer();
    static const std::vector<MessageRecord>& recorded();
    static void clearRecorded();
};

} // namespace ui
