# SPDX-License-Identifier: MIT
# The project's identity, set once: the desktop's id, the home page, the maintainer and the page of
# more games. Every file that names one of them is configured from these cache variables (the menu
# entry, the AppStream file, the manual page, the packages, url.ini, layout/identity.h for the game
# and the tests, the window's class), so a fork that sets them on the command line renames it all.
set(VUMO_APP_ID example.vumo.vumo CACHE STRING
    "Desktop id in reverse-DNS form: the menu entry's and the AppStream file's name, the window's class")
set(VUMO_HOME_PAGE https://vumo.example/ CACHE STRING "The game's home page, ending in /")
set(VUMO_MAINTAINER_NAME "The Vumo! developers" CACHE STRING "The packages' maintainer")
set(VUMO_MAINTAINER_EMAIL developers@vumo.example CACHE STRING "The maintainer's e-mail address")
set(VUMO_MORE_GAMES https://vumo.example/games CACHE STRING
    "The page of more games that the start-up dialog opens")

# Each value goes unquoted into C++ strings, XML, roff (where a line starting with . or ' is a
# request) and Debian's control fields (where a comma parts maintainers), so each is held to a form
# that needs no escaping anywhere (the page of more games, only in C++ and url.ini, may hold
# an &); no address holds a ;, which CMake would take for a list's separator. The game keeps an
# address in 260 bytes.
function(vumo_check_identity variable form wanted)
  string(LENGTH "${${variable}}" length)
  if(NOT "${${variable}}" MATCHES "${form}" OR length GREATER 250)
    message(FATAL_ERROR "${variable} is \"${${variable}}\": it must be ${wanted}, at most 250 characters")
  endif()
endfunction()
set(name "[A-Za-z_][A-Za-z0-9_-]*")
set(address "https?://[A-Za-z0-9._~:/?#@!$()*+,=%-]+")
vumo_check_identity(VUMO_APP_ID "^${name}(\\.${name})+$"
                    "two or more dot-separated names of letters, digits, _ and -, each not starting with a digit")
vumo_check_identity(VUMO_HOME_PAGE "^${address}/$" "an http or https address ending in /, without & or ;")
vumo_check_identity(VUMO_MAINTAINER_NAME "^[^\"\\\\<>&,.'\n][^\"\\\\<>&,\n]*$"
                    "a name without quotes, backslashes, <, >, & or commas, not starting with . or '")
vumo_check_identity(VUMO_MAINTAINER_EMAIL "^[A-Za-z0-9._+-]+@[A-Za-z0-9.-]+$" "an e-mail address")
vumo_check_identity(VUMO_MORE_GAMES "^https?://[A-Za-z0-9._~:/?#@!$&()*+,=%-]+$" "an http or https address without ;")

set(VUMO_MAINTAINER "${VUMO_MAINTAINER_NAME} <${VUMO_MAINTAINER_EMAIL}>")
# Where the page about graphics drivers lives, which the no-acceleration page opens.
set(VUMO_DRIVERS_PAGE ${VUMO_HOME_PAGE}drivers)
