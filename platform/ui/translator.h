#pragma once
// A window's translation table (the siLang component of a window): for each (object name,
// property) the texts in Portuguese, Spanish and English. Linked to a translation dispatcher, it
// rewrites the window's texts whenever the dispatcher's language changes.
#include <functional>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace ui {

class TranslationDispatcher;

class Translator : public QObject {
    Q_OBJECT
public:
    // A child of window, named name (for instance "siLang_F_Print_Form5").
    Translator(QWidget* window, const QString& name);

    // objectName empty means the window itself; property is a Qt property ("windowTitle",
    // "text", "toolTip"...); texts are Portuguese, Spanish, English.
    void add(const QString& objectName, const QByteArray& property, const QStringList& texts);

    // Follows dispatcher from now on (and applies its active language at once). Without an
    // explicit dispatcher, the module application's one.
    void link(TranslationDispatcher* dispatcher = nullptr);
    TranslationDispatcher* dispatcher() const { return dispatcher_; }

    // Applies the texts of language to the window; then the window's own callback runs.
    void translate(int language);
    int language() const { return language_; }
    // What the window does besides the table when the language changes (texts built in code).
    std::function<void(int)> onRetranslate;

    // The text for (objectName, property) in language; empty when the table has no entry.
    QString text(const QString& objectName, const QByteArray& property, int language) const;

private:
    struct Entry {
        QString objectName;
        QByteArray property;
        QStringList texts;
    };
    QWidget* window_;
    std::vector<Entry> entries_;
    QPointer<TranslationDispatcher> dispatcher_;
    QMetaObject::Connection connection_;
    int language_ = 1;
};

} // namespace ui
