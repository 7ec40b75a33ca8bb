#include "erpdb/role_password.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>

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
    const QString key = QString(rolePasswordKey);
    QString password = settings.value(key).toString();
    if (!password.isEmpty())
        return password;

    password = randomText(32);
    settings.setValue(key, password);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw platform::Error(QStringLiteral("Cannot store the database role password in \"%1\".").arg(settings.fileName()));
    // The file now holds a secret: only its owner may read it.
    QFile::setPermissions(settings.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return password;
}

} // namespace erpdb
