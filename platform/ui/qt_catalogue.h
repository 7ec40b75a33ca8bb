#pragma once
// Qt's own texts in the module's language: the print dialog, the file dialogs, the standard
// buttons of Qt's dialogs. Qt translates them through the application's catalogues, so the
// catalogue of the language the dispatcher holds is installed on the application (Debian ships
// Qt's catalogues in qt6-translations-l10n), and replaced when the language changes. English
// needs none: Qt's texts are written in it. A catalogue that is not on the machine leaves Qt's
// texts in English.
#include <memory>

#include <QObject>

class QTranslator;

namespace ui {

class TranslationDispatcher;

class QtCatalogue : public QObject {
    Q_OBJECT
public:
    explicit QtCatalogue(TranslationDispatcher& dispatcher);
    ~QtCatalogue() override;
    QtCatalogue(const QtCatalogue&) = delete;
    QtCatalogue& operator=(const QtCatalogue&) = delete;

    // The catalogue's locale name for a language of the dispatcher ("pt_BR", "es"); empty for
    // English.
    static QString localeName(int language);

private:
    void follow(int language);
    void remove();

    std::unique_ptr<QTranslator> installed_;
};

} // namespace ui
