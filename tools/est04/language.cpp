/*
 * Picks the message language from the environment and loads the matching compiled catalogues into
 * the running application. Usage texts and counts are shown in that same language. Text::tr()
 * finds translations only while a MessageCatalogues object is alive, so main() creates it right
 * after the application and before running a command.
 */
#include "language.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

namespace est04 {

namespace {

// The compiled catalogues (tools/est04/CMakeLists.txt): est04_LL for the texts written in
// English, module_LL for the module's texts, which it writes in Portuguese.
QStringList catalogues(Language language)
{
    switch (language) {
    case Language::Portuguese: return {QStringLiteral("est04_pt")};
    case Language::Spanish: return {QStringLiteral("est04_es"), QStringLiteral("module_es")};
    case Language::English: break;
    }
    // English is handled after the switch, which has no default so that a compiler can warn about
    // a language added without a case.
    return {QStringLiteral("module_en")};
}

// The names of values that the usage lines hold, each translated as a whole word.
constexpr const char* kValueNames[] = {
    QT_TRANSLATE_NOOP("est04", "FILE"),
    QT_TRANSLATE_NOOP("est04", "LIST"),
    QT_TRANSLATE_NOOP("est04", "CODIGO_LINHA"),
    QT_TRANSLATE_NOOP("est04", "CODIGO_PRODUTO"),
};

} // namespace

QString shownUsage(const char* usage)
{
    QString shown = QString::fromUtf8(usage);
    for (const char* name : kValueNames) {
        // Whole words only: the FILE in "FILE.pdf" is translated, since the dot ends the word, but
        // CODIGO_LINHA is never matched in part, as the underscore counts as a letter.
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QLatin1String(name)));
        shown.replace(word, Text::tr(name));
    }
    return shown;
}

QString shownCount(qint64 count)
{
    switch (messageLanguage()) {
    case Language::Portuguese: return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(count);
    case Language::Spanish: return QLocale(QLocale::Spanish, QLocale::Spain).toString(count);
    case Language::English: break;
    }
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(count);
}

Language languageOfLocale(const QString& locale)
{
    // Only the beginning is compared, case-sensitively: "pt_BR.UTF-8" is Portuguese, "es_AR"
    // Spanish and "C.UTF-8" English.
    if (locale.startsWith(QLatin1String("pt")))
        return Language::Portuguese;
    if (locale.startsWith(QLatin1String("es")))
        return Language::Spanish;
    return Language::English;
}

Language messageLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        // The first non-empty variable decides even when it leads to English: LC_ALL=C wins over
        // LANG=pt_BR.UTF-8.
        if (!value.isEmpty())
            return languageOfLocale(value);
    }
    return Language::English;
}

MessageCatalogues::MessageCatalogues(Language language)
{
    for (const QString& name : catalogues(language)) {
        auto translator = std::make_unique<QTranslator>();
        // A catalogue that fails to load or install is dropped without an error, and its texts
        // appear as written in the source. The application does not take ownership, so installed_
        // keeps the others alive.
        if (translator->load(QStringLiteral(":/i18n/%1.qm").arg(name))
            && QCoreApplication::installTranslator(translator.get()))
            installed_.push_back(std::move(translator));
    }
}

MessageCatalogues::~MessageCatalogues()
{
    // Removed while the translators still exist; the vector frees them after this body.
    for (const auto& translator : installed_)
        QCoreApplication::removeTranslator(translator.get());
}

} // namespace est04
