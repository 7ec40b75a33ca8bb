#include "erpdb/role_password.h"

#include <unistd.h>

#include <memory>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include "platform/file_name.h"
#include "platform/errors.h"
#include "platform/settings_file.h"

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
    return rolePasswordFromConfig(platform::moduleSettingsPath());
}

QString rolePasswordFromConfig(const QString& settingsPath)
{
    const platform::SettingsLock lock(settingsPath);
    const QString stored = platform::SettingsFile(settingsPath).value(rolePasswordGroup, rolePasswordKey);
    if (!stored.isEmpty())
        return stored;
    const QString password = randomText(32);
    storeRolePassword(settingsPath, password);
    return password;
}

namespace {

// Runs make with the configured role password, or with a new random one that is stored only once
// make has succeeded; should storing fail, storeFailed runs inside the handler of that error
// (it may rethrow it with "throw;"). The lock on the settings file is held until the password is
// stored, so that a run beside this one waits and then uses the same password.
void makeThenStore(const QString& settingsPath, const std::function<void(const QString&)>& make,
                   const std::function<void()>& storeFailed)
{
    auto lock = std::make_unique<platform::SettingsLock>(settingsPath);
    const QString stored = platform::SettingsFile(settingsPath).value(rolePasswordGroup, rolePasswordKey);
    if (!stored.isEmpty()) {
        lock.reset();
        make(stored);
        return;
    }
    const QString password = randomText(32);
    make(password);
    try {
        storeRolePassword(settingsPath, password);
    } catch (...) {
        storeFailed();
        throw;
    }
}

} // namespace

void makeWithRolePassword(const QString& file, const std::function<void(const QString&)>& make)
{
    makeWithRolePassword(platform::moduleSettingsPath(), file, make);
}

void makeWithRolePassword(const QString& settingsPath, const QString& file,
                          const std::function<void(const QString&)>& make)
{
    makeThenStore(settingsPath, make, [&] {
        // A database whose role password nobody knows is of no use.
        ::unlink(platform::fileNameBytes(file).constData());
        throw;
    });
}

void makeOnServerWithRolePassword(const std::function<void(const QString&)>& make)
{
    makeOnServerWithRolePassword(platform::moduleSettingsPath(), make);
}

void makeOnServerWithRolePassword(const QString& settingsPath, const std::function<void(const QString&)>& make)
{
    makeThenStore(settingsPath, make, [] {
        try {
            throw;
        } catch (const platform::Error& e) {
            throw platform::Error(
                platform::endedSentence(e.message())
                + QCoreApplication::translate("erpdb", " The ERP's objects were made on the server with a password "
                                                       "nobody knows now: drop its schemas before running the command "
                                                       "again."));
        }
    });
}

void storeRolePassword(const QString& settingsPath, const QString& password)
{
    // Read again just before the change, so that what was written there meanwhile stays; the
    // file is written whole under a temporary name, owner-only from its first byte.
    platform::SettingsFile settings(settingsPath);
    settings.setValue(rolePasswordGroup, rolePasswordKey, password);
    try {
        settings.save(true);
    } catch (const platform::Error& e) {
        throw platform::Error(
            QCoreApplication::translate("erpdb", "Cannot store the database role password in \"%1\": %2")
                .arg(settingsPath, e.message()));
    }
}

} // namespace erpdb
