# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Debian packages: `cpack -G DEB` in a build configured with the
# packagers' layout (scripts/package.sh) writes two, as the games team splits
# them: vantorix-data_<version>-<release>_all.deb with the data folder, and
# vantorix_<version>-<release>_<arch>.deb with the binary, the man page and
# the desktop files, which needs the data of its own version.
# Included before dist/, which writes the changelog from these values.
set(VANTORIX_RELEASE_DATE 2024-12-18)
set(VANTORIX_DEB_RELEASE 2)
set(VANTORIX_DEB_DATE 2027-01-03)  # of the latest changelog entry
set(VANTORIX_MAINTAINER "Mirelux Interactive <vantorix@mirelux.org>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantorix)
set(CPACK_PACKAGE_VENDOR "Mirelux Interactive")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VANTORIX_MAINTAINER}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_COMPONENTS_GROUPING IGNORE)  # a package per component
set(CPACK_DEBIAN_GAME_PACKAGE_NAME vantorix)
set(CPACK_DEBIAN_DATA_PACKAGE_NAME vantorix-data)
set(vtx_deb_version ${PROJECT_VERSION}-${VANTORIX_DEB_RELEASE})

# Lines of at most 80 characters: the package tools show them as they stand.
string(JOIN "\n" vtx_about
  "Steer your ship along the bottom of the screen and shoot down waves of enemy"
  "ships that sway, dive at you and fire back. Destroyed enemies drop power-ups:"
  "more fire power, special weapons, bonus points and, rarely, an extra life."
  ""
  "Three ships, each with three weapon levels and a special weapon of its own;"
  "a story mode through 25 waves in five sectors, an endless mode and a"
  "90-second suicide mode; two players on one keyboard, and a high score table"
  "for every mode.")
set(CPACK_DEBIAN_GAME_DESCRIPTION "arcade space shooter for one or two players\n${vtx_about}")
set(CPACK_DEBIAN_DATA_DESCRIPTION
    "arcade space shooter for one or two players - data\n${vtx_about}\n\nThis package holds the game's pictures, sounds, music, stages and texts.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VANTORIX_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://mirelux.org/vantorix/")
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "vantorix-data (= ${vtx_deb_version})")
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
# The link to the system font needs the font's package.
if(VANTORIX_SYSTEM_FONT)
  execute_process(COMMAND dpkg-query -S ${VANTORIX_FONT_FILE} OUTPUT_VARIABLE vtx_font_owner
                  RESULT_VARIABLE vtx_rc ERROR_QUIET)
  string(REGEX MATCH "^[^:]+" vtx_font_package "${vtx_font_owner}")
  if(NOT vtx_rc EQUAL 0 OR NOT vtx_font_package)
    set(vtx_font_package fonts-liberation)
  endif()
  set(CPACK_DEBIAN_DATA_PACKAGE_DEPENDS ${vtx_font_package})
endif()
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(STATUS "A Debian package wants -DCMAKE_INSTALL_PREFIX=/usr (now ${CMAKE_INSTALL_PREFIX}): see scripts/package.sh")
endif()
include(CPack)
