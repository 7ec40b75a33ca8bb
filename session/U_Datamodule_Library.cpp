/*
 * Sets up the Data_Base connection component, prepares the database session after a connection,
 * and loads the optional translation of the toolkit's texts. The constructor fills the connection
 * parameters from the settings file, hooks Database1AfterConnect() and then runs
 * DataModuleCreate(), which installs an IniLocalizer when the translation file exists.
 * Database1AfterConnect() reads the company back from those same parameters. setLanguage() passes
 * the language on to the window dispatcher and to whoever listens to languageChanged().
 */
#include "session/U_Datamodule_Library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>

#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/settings_file.h"
#include "platform/ui/module_application.h"
#include "platform/ui/translation_dispatcher.h"

namespace {

const QString kTranslationFile = QStringLiteral("traducaodevexpress.ini");

// The toolkit translation file: one [section] per language, "source text=translation" lines.
// The module uses the file's second language (or its only one).
class IniLocalizer : public QTranslator {
public:
    static std::unique_ptr<IniLocalizer> load(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw platform::Error(
                QStringLiteral("Não foi possível ler o arquivo de tradução %1: %2").arg(path, file.errorString()));
        std::vector<std::pair<QString, QHash<QString, QString>>> languages;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (QString line : lines) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
                continue;
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                languages.emplace_back(line.mid(1, line.size() - 2), QHash<QString, QString>());
                continue;
            }
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // A text line needs a section above it and at least one character before the equals
            // sign; "=x" (position 0) and a line without the sign (position -1) both stop the load
            // with an error.
            if (eq <= 0 || languages.empty())
                throw platform::Error(QStringLiteral("Linha inválida no arquivo de tradução %1: %2").arg(path, line));
            // The first equals sign splits the line, so "a=b=c" maps "a" to "b=c". A source text
            // repeated within a section keeps its last translation.
            languages.back().second.insert(line.left(eq), line.mid(eq + 1));
        }
        auto localizer = std::make_unique<IniLocalizer>();
        // With three sections the index is min(1, 2) = 1, the second; with one section it is
        // min(1, 0) = 0. A file without sections leaves the table empty.
        if (!languages.empty())
            localizer->texts_ = languages[std::min<size_t>(1, languages.size() - 1)].second;
        return localizer;
    }

    // The base class looks at its own loaded catalogue, which is never filled here, and Qt
    // announces no language change for a translator that says it is empty.
    bool isEmpty() const override { return texts_.isEmpty(); }
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        // A text that is not in the table gives a null string, which Qt takes as "no translation"
        // and goes on to the next translator.
        return texts_.value(QString::fromUtf8(sourceText));
    }

private:
    QHash<QString, QString> texts_;
};

} // namespace

ModuleConfiguration ModuleConfiguration::load()
{
    const platform::SettingsFile settings;
    const QString group = QStringLiteral("connection");
    return {settings.value(group, QStringLiteral("server")), settings.value(group, QStringLiteral("user")),
            settings.value(group, QStringLiteral("rolePassword"))};
}

TDataModule_Library::TDataModule_Library(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    const ModuleConfiguration config = ModuleConfiguration::load();
    Database1.setParams({
        QStringLiteral("SERVER NAME=") + config.serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + config.userName,
        QStringLiteral("DEFAULT COMPANY=1"),
    });
    Database1.afterConnect = [this](db::Database& sender) { Database1AfterConnect(sender); };
    // The module's exception handler is not installed yet: errors go to the default display.
    ui::dispatch([this] { DataModuleCreate(); });
}

TDataModule_Library::~TDataModule_Library()
{
    // Qt holds a bare pointer to the translator, so it is taken out before localizer_ frees it.
    if (localizer_)
        QCoreApplication::removeTranslator(localizer_.get());
}

QString TDataModule_Library::translationFolder()
{
    return QCoreApplication::applicationDirPath();
}

void TDataModule_Library::DataModuleCreate()
{
    // The file is optional: without it the toolkit keeps its own texts and localizerActive() stays
    // false. A file that exists but cannot be read or parsed raises an error instead.
    const QString path = QDir(translationFolder()).filePath(kTranslationFile);
    if (!QFile::exists(path))
        return;
    localizer_ = IniLocalizer::load(path);
    QCoreApplication::installTranslator(localizer_.get());
}

void TDataModule_Library::Database1AfterConnect(db::Database& sender)
{
    // The role is enabled first, so that the two KORVO calls after it already run under it. An
    // error in one statement skips those that follow.
    db::Query q(sender.alias());
    // The role's password comes from the module's configuration and is bound, never spliced.
    q.setSql({QStringLiteral("SET ROLE KORVO_USER IDENTIFIED BY :senha")});
    q.setText(QStringLiteral("senha"), ModuleConfiguration::load().rolePassword);
    q.execSql();

    q.setSql({QStringLiteral("BEGIN KORVO.SET_NLS_PARAMETERS; END;")});
    // The next statement takes no parameters, so the bound password is dropped before it runs.
    q.clearParams();
    q.execSql();

    bool ok = false;
    // "DEFAULT COMPANY=3" sets company 3; text that is no number would leave 0 here, so company 1
    // is used instead.
    double empresa = sender.param(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    if (!ok)
        empresa = 1;
    q.setSql({QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;")});
    q.setFloat(QStringLiteral("empresa"), empresa);
    q.execSql();
}

void TDataModule_Library::SetEmpresa(double empresa)
{
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;")});
    q.setFloat(QStringLiteral("empresa"), empresa);
    q.execSql();
}

void TDataModule_Library::setLanguage(int language)
{
    language_ = language;
    // siLangDispatcher_Main: every window linked to it, and the standard message boxes, follow.
    if (ui::ModuleApplication::exists())
        ui::ModuleApplication::instance().translation().setActiveLanguage(language);
    emit languageChanged(language);
}
