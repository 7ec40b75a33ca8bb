#pragma once
// The translation dispatcher (siLangDispatcher_Main): the module's active language, 1 Portuguese,
// 2 Spanish, 3 English. Windows register with it and are retranslated when the language changes.
#include <functional>

#include <QMetaObject>
#include <QObject>
#include <QStringList>

namespace ui {

enum Language : int { Portuguese = 1, Spanish = 2, English = 3 };

class TranslationDispatcher : public QObject {
    Q_OBJECT
public:
    explicit TranslationDispatcher(QObject* parent = nullptr);

    static constexpr int languageCount = 3;
    // "Portuguese", "Spanish", "English", in language-number order.
    static QStringList languageNames();

    int activeLanguage() const { return active_; }
    // A number outside 1..3 selects Portuguese. Registered windows are retranslated when the
    // language really changes.
    void setActiveLanguage(int language);

    // Registers a window's retranslation; it runs now with the active language and on every
    // change, until context goes (or the connection is broken).
    QMetaObject::Connection subscribe(const QObject* context, std::function<void(int)> retranslate);

    // The text of a three-language entry (Portuguese, Spanish, English) for the active language;
    // a missing translation falls back to Portuguese.
    QString pick(const QStringList& texts) const { return pick(texts, active_); }
    static QString pick(const QStringList& texts, int language);

signals:
    void languageChanged(int language);

private:
    int active_ = Portuguese;
};

} // namespace ui
