# SPDX-License-Identifier: MIT
# Runs at install time, not at configure time: the menu entry names the program by its full path under
# the prefix it is installed to, which `cmake --install --prefix` or the package chooses only then.
# Given VUMO_DESKTOP_TEMPLATE (the entry's source), VUMO_DESKTOP_ENTRY (its place under the prefix) and
# VUMO_APP_ID.
set(VUMO_PROGRAM "${CMAKE_INSTALL_PREFIX}/games/vumo")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${VUMO_DESKTOP_ENTRY}")
message(STATUS "Installing: ${entry}")
configure_file("${VUMO_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
