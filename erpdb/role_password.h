#pragma once
// The password of the ERP's database role KORVO_USER. It is never built into a program: the
// database keeps only a random salt and SHA-256(salt || password) in KORVO_ROLE, and the module
// reads the password from its configuration file, which makes one up on first use.
#include <QLatin1String>
#include <QString>

class QSettings;

namespace erpdb {

inline constexpr QLatin1String roleName("KORVO_USER");
// Key of the password in the module's configuration.
inline constexpr QLatin1String rolePasswordKey("connection/rolePassword");

// The check data kept in KORVO_ROLE: both lower-case hex.
struct RoleHash {
    QString salt;
    QString hash;
};

// A new random salt and the hash of password with it.
RoleHash hashRolePassword(const QString& password);
// Hex SHA-256 of the UTF-8 bytes of salt followed by those of password.
QString rolePasswordHash(const QString& salt, const QString& password);
bool rolePasswordMatches(const RoleHash& stored, const QString& password);

// The role password from the module's configuration,
// QSettings(IniFormat, UserScope, "korvo", "est04"), key "connection/rolePassword". When it is
// missing a random one is made, stored there (readable by the owner only) and returned.
// Throws platform::Error when a new password cannot be stored.
QString rolePasswordFromConfig();
QString rolePasswordFromConfig(QSettings& settings);

} // namespace erpdb
