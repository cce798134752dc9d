# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installed layout, after GNUInstallDirs: the binary in <prefix>/<bindir>, the
# data in <prefix>/<datadir>/games/vantorix. Debian's layout adds
# -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games (scripts/package.sh).

# Why the binary <prefix>/<bindir>/vantorix and the data folder
# <prefix>/<datadir> cannot both be installed, or "" when they can: one would
# be the other, or lie inside it (the binary among the data's files, too).
function(vtx_install_dirs_problem out prefix bindir datadir)
  set(binary "${prefix}/${bindir}/vantorix")
  set(data "${prefix}/${datadir}")
  foreach(path binary data)
    string(REGEX REPLACE "/+" "/" ${path} "${${path}}")
    string(REGEX REPLACE "/$" "" ${path} "${${path}}")
  endforeach()
  string(FIND "${data}/" "${binary}/" data_in_binary)
  string(FIND "${binary}" "${data}/" binary_in_data)
  if(binary STREQUAL data OR data_in_binary EQUAL 0 OR binary_in_data EQUAL 0)
    string(CONCAT problem "The game's binary ${binary} and its data folder ${data}/ would share a "
           "path, and the game could not start. Set another CMAKE_INSTALL_BINDIR (now ${bindir}) "
           "or VANTORIX_DATADIR (now ${datadir}).")
    set(${out} "${problem}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()
if(CMAKE_SCRIPT_MODE_FILE)
  return()  # a test's cmake -P takes the function alone
endif()

include(GNUInstallDirs)
set(VANTORIX_BINDIR "${CMAKE_INSTALL_BINDIR}")
set(VANTORIX_DATADIR "" CACHE STRING
    "Folder of the game's data, relative to the install prefix (empty: <datadir>/games/vantorix)")
if(VANTORIX_DATADIR STREQUAL "")
  set(VANTORIX_DATADIR "${CMAKE_INSTALL_DATADIR}/games/vantorix")
endif()
option(VANTORIX_SYSTEM_FONT "Install the font as a link to the system's Liberation Sans instead of a copy" OFF)
foreach(dir CMAKE_INSTALL_BINDIR VANTORIX_DATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} is relative to CMAKE_INSTALL_PREFIX; set the prefix instead of ${${dir}}")
  endif()
endforeach()
vtx_install_dirs_problem(vtx_problem "${CMAKE_INSTALL_PREFIX}" "${VANTORIX_BINDIR}" "${VANTORIX_DATADIR}")
if(vtx_problem)
  message(FATAL_ERROR "${vtx_problem}")
endif()
# The binary opens its data at this folder, fixed when it is compiled; the anim
# files' paths follow `cmake --install --prefix`, the binary does not.
set(VANTORIX_INSTALL_DATADIR "${CMAKE_INSTALL_PREFIX}/${VANTORIX_DATADIR}/")
string(REGEX REPLACE "/+" "/" VANTORIX_INSTALL_DATADIR "${VANTORIX_INSTALL_DATADIR}")
message(STATUS "Data folder compiled into the game: ${VANTORIX_INSTALL_DATADIR}")
# Install rules without a component of their own install the data: the game's
# rules name theirs (game), so a package can hold each apart.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME data)
