/*
 * Shows modal message boxes, or has a callback answer them instead. The one-button methods,
 * confirm() and ask() go through show(), which settles the caption and buttons, then either asks
 * the installed answerer and records the exchange, or runs a QMessageBox and maps the clicked
 * widget back to a MessageButton. The answerer and the records are shared by the whole process,
 * and boxes are recorded only while an answerer is set. Captions and button texts are looked up
 * anew for each box, so they follow a change of language.
 */
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/module_application.h"
#include "platform/ui/translation_dispatcher.h"

namespace ui {

namespace {

struct Seam {
    std::function<MessageButton(const MessageRecord&)> answerer;
    std::vector<MessageRecord> recorded;
};

// The local static is built on first use, so an answerer can be installed even during static
// initialisation.
Seam& seam()
{
    static Seam s;
    return s;
}

// Checks exists() first because instance() needs an object; a box can thus still be captioned
// before the application object is made or after it is gone.
int activeLanguage()
{
    return ModuleApplication::exists() ? ModuleApplication::instance().translation().activeLanguage() : int(Portuguese);
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Confirmation: return QMessageBox::Question;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new kind lacks its case.
    return QMessageBox::NoIcon;
}

// The role, rather than the order of adding, decides where Qt places buttons of different roles,
// following the platform's conventions.
QMessageBox::ButtonRole roleOf(MessageButton button)
{
    switch (button) {
    case MessageButton::Ok: return QMessageBox::AcceptRole;
    case MessageButton::Yes: return QMessageBox::YesRole;
    case MessageButton::No: return QMessageBox::NoRole;
    case MessageButton::Cancel: return QMessageBox::RejectRole;
    }
    return QMessageBox::AcceptRole;
}

// The answer of a box closed without a button (the title bar's close box, or Escape).
MessageButton closeAnswer(const std::vector<MessageButton>& buttons)
{
    // The outer loop runs over the preference, so the order offered does not matter: {Yes, No}
    // gives No and {Cancel, Ok} gives Cancel.
    for (MessageButton b : {MessageButton::Cancel, MessageButton::No, MessageButton::Ok})
        for (MessageButton offered : buttons)
            if (offered == b)
                return b;
    // Reached with buttons when only Yes was offered, which is then the answer.
    return buttons.empty() ? MessageButton::Ok : buttons.back();
}

MessageButton show(MessageKind kind, const QString& text, std::vector<MessageButton> buttons, const QString& caption,
                   QWidget* parent)
{
    // The default button below is taken from made.front(), which needs at least one button.
    if (buttons.empty())
        buttons.push_back(MessageButton::Ok);
    MessageRecord record{kind, text, MessageButton::Ok, caption.isEmpty() ? MessageBox::caption(kind) : caption,
                         buttons};
    Seam& s = seam();
    // The answerer sees the record with Ok as a provisional answer. The record is stored after it
    // returns, so an answerer that throws leaves none.
    if (s.answerer) {
        record.answer = s.answerer(record);
        s.recorded.push_back(record);
        return record.answer;
    }

    // An open modal dialog comes first as parent, so that the box belongs to the dialog the user
    // is working in.
    if (!parent)
        parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    QMessageBox box(iconOf(kind), record.caption, text, QMessageBox::NoButton, parent);
    std::vector<std::pair<QPushButton*, MessageButton>> made;
    for (MessageButton b : buttons)
        made.emplace_back(box.addButton(MessageBox::buttonText(b), roleOf(b)), b);
    box.setDefaultButton(made.front().first);
    const MessageButton onClose = closeAnswer(buttons);
    // Makes Escape and the close box act as the button closeAnswer() chose.
    for (const auto& [widget, b] : made)
        if (b == onClose)
            box.setEscapeButton(widget);
    box.exec();
    // Buttons added with their own text have no standard button code for exec() to return, so the
    // answer is found by comparing widgets.
    for (const auto& [widget, b] : made)
        if (box.clickedButton() == widget)
            return b;
    return onClose;
}

} // namespace

void MessageBox::warning(const QString& text, QWidget* parent)
{
    show(MessageKind::Warning, text, {MessageButton::Ok}, {}, parent);
}

void MessageBox::error(const QString& text, QWidget* parent)
{
    show(MessageKind::Error, text, {MessageButton::Ok}, {}, parent);
}

void MessageBox::information(const QString& text, QWidget* parent)
{
    show(MessageKind::Information, text, {MessageButton::Ok}, {}, parent);
}

// Closing the box counts as No, so only a click on Yes gives true.
bool MessageBox::confirm(const QString& text, QWidget* parent)
{
    return show(MessageKind::Confirmation, text, {MessageButton::Yes, MessageButton::No}, {}, parent)
           == MessageButton::Yes;
}

MessageButton MessageBox::ask(MessageKind kind, const QString& text, std::initializer_list<MessageButton> buttons,
                              const QString& caption, QWidget* parent)
{
    return show(kind, text, std::vector<MessageButton>(buttons), caption, parent);
}

// The texts are listed in the order Portuguese, Spanish, English; a new caption must keep it.
QString MessageBox::caption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return TranslationDispatcher::pick(
            {QStringLiteral("Aviso"), QStringLiteral("Advertencia"), QStringLiteral("Warning")}, activeLanguage());
    case MessageKind::Error:
        return TranslationDispatcher::pick({QStringLiteral("Erro"), QStringLiteral("Error"), QStringLiteral("Error")},
                                           activeLanguage());
    case MessageKind::Information:
        return TranslationDispatcher::pick(
            {QStringLiteral("Informação"), QStringLiteral("Información"), QStringLiteral("Information")},
            activeLanguage());
    case MessageKind::Confirmation:
        return TranslationDispatcher::pick(
            {QStringLiteral("Confirmação"), QStringLiteral("Confirmación"), QStringLiteral("Confirm")},
            activeLanguage());
    }
    return {};
}

// The ampersand marks the keyboard shortcut letter. OK reads the same in the three languages and
// needs no lookup.
QString MessageBox::buttonText(MessageButton button)
{
    switch (button) {
    case MessageButton::Ok: return QStringLiteral("OK");
    case MessageButton::Yes:
        return TranslationDispatcher::pick({QStringLiteral("&Sim"), QStringLiteral("&Sí"), QStringLiteral("&Yes")},
                                           activeLanguage());
    case MessageButton::No:
        return TranslationDispatcher::pick({QStringLiteral("&Não"), QStringLiteral("&No"), QStringLiteral("&No")},
                                           activeLanguage());
    case MessageButton::Cancel:
        return TranslationDispatcher::pick(
            {QStringLiteral("Cancelar"), QStringLiteral("Cancelar"), QStringLiteral("Cancel")}, activeLanguage());
    }
    return {};
}

void MessageBox::setAnswerer(std::function<MessageButton(const MessageRecord&)> answerer)
{
    seam().answerer = std::move(answerer);
}

// Boxes appear on screen again; what was recorded stays until clearRecorded().
void MessageBox::clearAnswerer()
{
    seam().answerer = nullptr;
}

// This is the live list, so a later recorded box can invalidate references to its elements.
const std::vector<MessageRecord>& MessageBox::recorded()
{
    return seam().recorded;
}

void MessageBox::clearRecorded()
{
    seam().recorded.clear();
}

} // namespace ui
