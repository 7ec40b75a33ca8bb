#pragma once
// The data module: the database component every query reaches through the alias Data_Base, the
// language the module's windows follow, and the translation of the toolkit's built-in texts.
#include <memory>

#include <QObject>
#include <QString>

#include "platform/db/database.h"

class QTranslator;

// Where a connection of the module's own finds its server, login and role password: the
// module's configuration, never the code.
struct ModuleConfiguration {
    QString serverName; // the database file of the embedded engine
    QString userName;
    QString rolePassword;
    static ModuleConfiguration load(); // the settings file (platform/settings_file.h), group "connection"
};

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* parent = nullptr);
    ~TDataModule_Library() override;

    db::Database Database1{QStringLiteral("Data_Base")};

    // The active language: 1 Portuguese, 2 Spanish, 3 English.
    int language() const { return language_; }
    void setLanguage(int language);

    void SetEmpresa(double empresa);

    // Folder searched for the toolkit translation file (the host executable's by default).
    static QString translationFolder();
    bool localizerActive() const { return localizer_ != nullptr; }

signals:
    void languageChanged(int language);

private:
    void DataModuleCreate();
    void Database1AfterConnect(db::Database& sender);

    int language_ = 1;
    std::unique_ptr<QTranslator> localizer_;
};
