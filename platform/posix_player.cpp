// SPDX-License-Identifier: MIT
// The player's name on POSIX. Depends on: getpwuid, getenv. Limits: the full name is the account's
// GECOS field as it stands, in whatever encoding it was written (the game mends it to UTF-8).
#include "platform/player.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace platform {

bool playerName(char* name, std::size_t size) {
    if (size == 0) return false;
    name[0] = '\0';
    const passwd* user = getpwuid(getuid());
    const char* login = std::getenv("LOGNAME");
    if (user && user->pw_gecos && user->pw_gecos[0] != '\0' && user->pw_gecos[0] != ',') {
        const std::size_t length = std::strcspn(user->pw_gecos, ",");
        std::snprintf(name, size, "%.*s", static_cast<int>(length), user->pw_gecos);
    } else if (user && user->pw_name && user->pw_name[0] != '\0') {
        std::snprintf(name, size, "%s", user->pw_name);
    } else if (login && login[0] != '\0') {
        std::snprintf(name, size, "%s", login);
    }
    return name[0] != '\0';
}

} // namespace platform
