# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs inside `cmake --install` after the data tree is copied. Expects
#   VTX_BUILT_DATADIR  the data folder compiled into the game, ending in '/'
#   VTX_DATADIR        the data folder relative to the prefix
#   VTX_LINKED_FONT    the system font to link as arial.ttf, or empty
# The anim files list full paths, written for the configured prefix; a prefix
# given at install time gets anim files of its own.
set(vtx_final "${CMAKE_INSTALL_PREFIX}/${VTX_DATADIR}/")
string(REGEX REPLACE "/+" "/" vtx_final "${vtx_final}")
set(vtx_staged "$ENV{DESTDIR}${vtx_final}")

if(NOT vtx_final STREQUAL VTX_BUILT_DATADIR)
  file(GLOB_RECURSE vtx_anims "${vtx_staged}gfx/*.txt")
  foreach(anim ${vtx_anims})
    file(READ "${anim}" text)
    string(REPLACE "${VTX_BUILT_DATADIR}" "${vtx_final}" text "${text}")
    file(WRITE "${anim}" "${text}")
  endforeach()
  message(WARNING "The game was built to read its data from ${VTX_BUILT_DATADIR}, but the data "
                  "is installed in ${vtx_final}. Start it with --datadir=${vtx_final} (or "
                  "VANTORIX_DATADIR=${vtx_final}), or "
                  "configure the build with -DCMAKE_INSTALL_PREFIX=${CMAKE_INSTALL_PREFIX} and "
                  "install again.")
endif()

# Relative, as Debian wants links within /usr; it resolves once installed
# (in a DESTDIR stage it points outside the stage).
if(VTX_LINKED_FONT)
  set(vtx_font "${vtx_staged}arial.ttf")
  file(RELATIVE_PATH vtx_target "${vtx_final}" "${VTX_LINKED_FONT}")
  message(STATUS "Linking: ${vtx_font} -> ${vtx_target}")
  file(REMOVE "${vtx_font}")
  file(CREATE_LINK "${vtx_target}" "${vtx_font}" SYMBOLIC)
  # The manifest names files without DESTDIR, as uninstall.cmake reads them.
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${vtx_final}arial.ttf")
endif()
