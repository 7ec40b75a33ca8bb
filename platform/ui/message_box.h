#pragma once
// The standard message boxes every window uses (warning, error, information, confirmation), with
// the captions and buttons of the module's current language. Tests answer and record them.
#include <functional>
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
};

class MessageBox {
public:
    // Shows a box with one OK button.
    static void warning(const QString& text, QWidget* parent = nullptr);
    static void error(const QString& text, QWidget* parent = nullptr);
    static void information(const QString& text, QWidget* parent = nullptr);
    // Yes / No question; true for Yes.
    static bool confirm(const QString& text, QWidget* parent = nullptr);

    // Test seam: while set, boxes are not shown; the answerer gives the button and every box is
    // recorded.
    static void setAnswerer(std::function<MessageButton(const MessageRecord&)> answerer);
    static void clearAnswerer();
    static const std::vector<MessageRecord>& recorded();
    static void clearRecorded();
};

} // namespace ui
