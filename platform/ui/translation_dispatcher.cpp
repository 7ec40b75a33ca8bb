/*
 * Holds the active language number and tells subscribers when it changes. subscribe runs the
 * callback once itself and leaves later runs to languageChanged, which is emitted after active_ is
 * stored, so a callback that asks for the active language gets the new one.
 */
#include "platform/ui/translation_dispatcher.h"

namespace ui {

TranslationDispatcher::TranslationDispatcher(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("siLangDispatcher_Main"));
}

QStringList TranslationDispatcher::languageNames()
{
    return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
}

void TranslationDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > languageCount)
        language = Portuguese;
    if (language == active_)
        return;
    active_ = language;
    emit languageChanged(language);
}

QMetaObject::Connection TranslationDispatcher::subscribe(const QObject* context, std::function<void(int)> retranslate)
{
    retranslate(active_);
    return connect(this, &TranslationDispatcher::languageChanged, context, std::move(retranslate));
}

QString TranslationDispatcher::pick(const QStringList& texts, int language)
{
    // Spanish, 2, reads index 1; an empty list gives an empty string.
    const qsizetype i = language - 1;
    if (i >= 0 && i < texts.size() && !texts.at(i).isEmpty())
        return texts.at(i);
    return texts.value(0);
}

} // namespace ui
