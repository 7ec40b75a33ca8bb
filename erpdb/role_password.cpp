#include "erpdb/role_password.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include "platform/db/file_name.h"
#include "platform/errors.h"

namespace erpdb {

namespace {

QString randomText(int length)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int size = int(sizeof(alphabet)) - 1;
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(size)]));
    return text;
}

QString randomSalt()
{
    QByteArray bytes(16, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

QString rolePasswordHash(const QString& salt, const QString& password)
{
    const QByteArray digest = QCryptographicHash::hash(salt.toUtf8() + password.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

RoleHash hashRolePassword(const QString& password)
{
    RoleHash h;
    h.salt = randomSalt();
    h.hash = rolePasswordHash(h.salt, password);
    return h;
}

bool rolePasswordMatches(const RoleHash& stored, const QString& password)
{
    return !stored.salt.isEmpty() && rolePasswordHash(stored.salt, password) == stored.hash.toLower();
}

QString rolePasswordFromConfig()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("korvo"), QStringLiteral("est04"));
    return rolePasswordFromConfig(settings);
}

QString rolePasswordFromConfig(QSettings& settings)
{
    QString password = settings.value(QString(rolePasswordKey)).toString();
    if (!password.isEmpty())
        return password;
    password = randomText(32);
    storeRolePassword(settings, password);
    return password;
}

namespace {

// Runs make with the configured role password, or with a new random one that is stored only once
// make has succeeded; should storing fail, storeFailed runs inside the handler of that error
// (it may rethrow it with "throw;").
void makeThenStore(QSettings& settings, const std::function<void(const QString&)>& make,
                   const std::function<void()>& storeFailed)
{
    const QString stored = settings.value(QString(rolePasswordKey)).toString();
    const QString password = stored.isEmpty() ? randomText(32) : stored;
    make(password);
    if (!stored.isEmpty())
        return;
    try {
        storeRolePassword(settings, password);
    } catch (...) {
        storeFailed();
        throw;
    }
}

} // namespace

void makeWithRolePassword(const QString& file, const std::function<void(const QString&)>& make)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("korvo"), QStringLiteral("est04"));
    makeWithRolePassword(settings, file, make);
}

void makeWithRolePassword(QSettings& settings, const QString& file, const std::function<void(const QString&)>& make)
{
    makeThenStore(settings, make, [&] {
        // A database whose role password nobody knows is of no use.
        ::unlink(db::fileNameBytes(file).constData());
        throw;
    });
}

void makeOnServerWithRolePassword(const std::function<void(const QString&)>& make)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("korvo"), QStringLiteral("est04"));
    makeOnServerWithRolePassword(settings, make);
}

void makeOnServerWithRolePassword(QSettings& settings, const std::function<void(const QString&)>& make)
{
    makeThenStore(settings, make, [] {
        try {
            throw;
        } catch (const platform::Error& e) {
            throw platform::Error(platform::endedSentence(e.message())
                                  + QStringLiteral(" The ERP's objects were made on the server with a password "
                                                   "nobody knows now: drop its schemas before running the command "
                                                   "again."));
        }
    });
}

void storeRolePassword(QSettings& settings, const QString& password)
{
    // The file is made (or closed to others) before the secret is written. The settings rewrite
    // it through a new file that takes the permissions of the one it replaces.
    const QString path = settings.fileName();
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.exists()) {
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        if ((file.permissions() & others) && !file.setPermissions(ownerOnly))
            throw platform::Error(QStringLiteral("Cannot make \"%1\" private: %2").arg(path, file.errorString()));
    } else if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly)) {
        throw platform::Error(QStringLiteral("Cannot create \"%1\": %2").arg(path, file.errorString()));
    } else {
        file.close();
    }
    settings.setValue(QString(rolePasswordKey), password);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw platform::Error(QStringLiteral("Cannot store the database role password in \"%1\".").arg(path));
}

} // namespace erpdb
