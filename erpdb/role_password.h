#pragma once
// The password of the ERP's database role KORVO_USER. It is never built into a program: the
// database keeps only a random salt and SHA-256(salt || password) in KORVO_ROLE, and the module
// reads the password from its configuration file, which makes one up on first use.
#include <functional>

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

// Runs make (which creates a database file) with the configured role password. When the
// configuration holds none, make gets a random one, which is stored only once make has
// succeeded: a refused or failed run leaves the configuration as it was. Should storing fail,
// file (what make created) is removed again and the error thrown.
void makeWithRolePassword(const QString& file, const std::function<void(const QString& password)>& make);
void makeWithRolePassword(QSettings& settings, const QString& file,
                          const std::function<void(const QString& password)>& make);
// The same for the ERP's objects on a PostgreSQL server (make creates them): the new password is
// stored only once make has succeeded. Should storing fail, the objects stay on the server and
// the error says so.
void makeOnServerWithRolePassword(const std::function<void(const QString& password)>& make);
void makeOnServerWithRolePassword(QSettings& settings, const std::function<void(const QString& password)>& make);

// Stores password in settings. The file is readable by its owner only before the first byte of
// the password reaches it.
void storeRolePassword(QSettings& settings, const QString& password);

} // namespace erpdb
