/*
 * Keeps at most one Qt translator installed on the application, matched to the dispatcher's
 * language. The subscription made in the constructor calls follow at once and again on each
 * change. The old catalogue is dropped before a new one is looked for, so a language without a
 * locale name, or a failed load, leaves none installed.
 */
#include "platform/ui/qt_catalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/ui/translation_dispatcher.h"

namespace ui {

QtCatalogue::QtCatalogue(TranslationDispatcher& dispatcher)
{
    dispatcher.subscribe(this, [this](int language) { follow(language); });
}

QtCatalogue::~QtCatalogue()
{
    remove();
}

QString QtCatalogue::localeName(int language)
{
    switch (language) {
    case Portuguese: return QStringLiteral("pt_BR"); // the plants' Portuguese
    case Spanish: return QStringLiteral("es");
    default: return {};
    }
}

void QtCatalogue::follow(int language)
{
    remove();
    const QString locale = localeName(language);
    if (locale.isEmpty() || !QCoreApplication::instance())
        return;
    // Stays local until both load and install succeed; otherwise it is freed here and installed_
    // remains empty.
    auto translator = std::make_unique<QTranslator>();
    // qtbase holds the widgets' and the print dialog's texts.
    if (translator->load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator.get()))
        installed_ = std::move(translator);
}

void QtCatalogue::remove()
{
    if (installed_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(installed_.get());
    installed_.reset();
}

} // namespace ui
