#pragma once
// The password of the ERP's database role KORVO_USER. It is never built into a program: the
// database keeps only a random salt and SHA-256(salt || password) in KORVO_ROLE, and the module
// reads the password from its configuration file, which makes one up on first use.
#include <functional>

#include <QLatin1String>
#include <QString>

namespace erpdb {

inline constexpr QLatin1String roleName("KORVO_USER");
// Group and key of the password in the module's settings file.
inline constexpr QLatin1String rolePasswordGroup("connection");
inline constexpr QLatin1String rolePasswordKey("rolePassword");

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

// The role password from the module's settings file (platform/settings_file.h), group
// "connection", key "rolePassword". When it is missing a random one is made, stored there
// (readable by the owner only) and returned. Throws platform::Error when the file cannot be read
// or a new password cannot be stored.
QString rolePasswordFromConfig();
QString rolePasswordFromConfig(const QString& settingsPath);

// Runs make (which creates a database file) with the configured role password. The password is
// decided under a lock on the settings file before anything is made: simultaneous runs all use
// the one stored first. When the file holds none, make gets a random one, which is stored only
// once make has succeeded (the lock held meanwhile): a refused or failed run leaves the settings
// as they were. Should storing fail, file (what make created) is removed again and the error
// thrown. A settings file that cannot be read stops the run before anything is made.
void makeWithRolePassword(const QString& file, const std::function<void(const QString& password)>& make);
void makeWithRolePassword(const QString& settingsPath, const QString& file,
                          const std::function<void(const QString& password)>& make);
// The same for the ERP's objects on a PostgreSQL server (make creates them): the new password is
// stored only once make has succeeded. Should storing fail, the objects stay on the server and
// the error says so.
void makeOnServerWithRolePassword(const std::function<void(const QString& password)>& make);
void makeOnServerWithRolePassword(const QString& settingsPath,
                                  const std::function<void(const QString& password)>& make);

// Stores password in the settings file, keeping its other lines. The file is readable by its
// owner only from the first byte the password reaches.
void storeRolePassword(const QString& settingsPath, const QString& password);

} // namespace erpdb
