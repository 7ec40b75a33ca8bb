#pragma once
// The language est04 speaks: chosen from the locale, as the user's other programs choose theirs,
// and made whole by Qt's catalogues (translations/*.ts, compiled into the program), which cover
// the tool's own texts and the module's texts that reach the terminal.
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QString>

class QTranslator;

namespace est04 {

enum class Language { English, Portuguese, Spanish };

// The language of a locale name: one that begins "pt" is Portuguese, "es" Spanish, any other
// (C, POSIX, none) English.
Language languageOfLocale(const QString& locale);

// The language of the messages as POSIX orders the variables: LC_ALL, else LC_MESSAGES, else
// LANG, the first that is set and not empty. Read from the environment alone, so that it holds
// on a machine where that locale is not installed.
Language messageLanguage();

// Installs the catalogues of a language on the running application, for as long as it lives.
// English needs the module's catalogue only (the module's own texts are Portuguese).
class MessageCatalogues {
public:
    explicit MessageCatalogues(Language language);
    ~MessageCatalogues();
    MessageCatalogues(const MessageCatalogues&) = delete;
    MessageCatalogues& operator=(const MessageCatalogues&) = delete;

private:
    std::vector<std::unique_ptr<QTranslator>> installed_;
};

// A command's arguments as the help and the usage lines show them: the names of the values
// (FILE, LIST...) in the language of the messages; the options and their words stay as typed.
QString shownUsage(const char* usage);

// A count as the language of the messages writes it, its digits grouped ("1,048,576" in
// English, "1.048.576" in Portuguese and Spanish).
QString shownCount(qint64 count);

// The tool's own texts: Text::tr("...") in the context "est04".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(est04)
};

} // namespace est04
