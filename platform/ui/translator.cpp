/*
 * Keeps a table of texts for a window and writes them to its objects as Qt properties. link
 * subscribes translate to a dispatcher, which runs it at once, so entries added after link are not
 * shown until the next translate.
 */
#include "platform/ui/translator.h"

#include <QVariant>
#include <QWidget>

#include "platform/ui/module_application.h"
#include "platform/ui/translation_dispatcher.h"

namespace ui {

Translator::Translator(QWidget* window, const QString& name) : QObject(window), window_(window)
{
    setObjectName(name);
}

void Translator::add(const QString& objectName, const QByteArray& property, const QStringList& texts)
{
    // One entry per object and property: adding the pair again replaces its texts.
    for (Entry& e : entries_) {
        if (e.objectName == objectName && e.property == property) {
            e.texts = texts;
            return;
        }
    }
    entries_.push_back({objectName, property, texts});
}

void Translator::link(TranslationDispatcher* dispatcher)
{
    if (!dispatcher && ModuleApplication::exists())
        dispatcher = &ModuleApplication::instance().translation();
    // Without this, a second link would leave the earlier dispatcher still rewriting the window.
    if (connection_)
        disconnect(connection_);
    dispatcher_ = dispatcher;
    if (dispatcher)
        connection_ = dispatcher->subscribe(this, [this](int language) { translate(language); });
}

void Translator::translate(int language)
{
    language_ = language;
    for (const Entry& e : entries_) {
        // findChild searches descendants only, so the window itself has to be recognised by an
        // empty name or its own. Entries whose object does not exist are skipped.
        QObject* target = e.objectName.isEmpty() || e.objectName == window_->objectName()
                              ? window_
                              : window_->findChild<QObject*>(e.objectName);
        if (target)
            target->setProperty(e.property.constData(), TranslationDispatcher::pick(e.texts, language));
    }
    if (onRetranslate)
        onRetranslate(language);
}

QString Translator::text(const QString& objectName, const QByteArray& property, int language) const
{
    for (const Entry& e : entries_)
        if (e.objectName == objectName && e.property == property)
            return TranslationDispatcher::pick(e.texts, language);
    return {};
}

} // namespace ui
