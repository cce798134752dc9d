# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# The install-folder check at configure:
#   cmake -DSOURCE=<source tree> -DWORK=<scratch folder> -P install_dirs.cmake
# A table of layouts against the check itself, then one refused layout
# against a real configure, which must stop with the check's message.
include(${SOURCE}/cmake/InstallDirs.cmake)

# prefix|bindir|datadir|refused
set(cases
  "/usr/local|bin|share/games/vantorix|no"
  "/usr|games|share/games/vantorix|no"
  "/usr|games|games/vantorix|yes"
  "/usr|games/|games//vantorix/|yes"
  "/opt/x|bin|bin/vantorix/data|yes"
  "/opt/x|bin/vantorix/bin|bin/vantorix|yes"
  "/opt/x|bin|bin/vantorix-data|no"
  "/opt/x|games/vantorix|games|yes")
set(failures 0)
foreach(row ${cases})
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 prefix)
  list(GET row 1 bindir)
  list(GET row 2 datadir)
  list(GET row 3 refused)
  vtx_install_dirs_problem(problem "${prefix}" "${bindir}" "${datadir}")
  if((refused STREQUAL "yes") EQUAL (problem STREQUAL ""))
    message("FAIL: ${prefix} ${bindir} ${datadir}: refused should be ${refused}, the check says '${problem}'")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# Debian's rules with a data folder that the binary's folder holds.
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -DVANTORIX_TESTS=OFF
                        -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games
                        -DVANTORIX_DATADIR=games/vantorix
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
file(REMOVE_RECURSE "${WORK}")
string(REGEX REPLACE "[ \n]+" " " err "${err}")
string(FIND "${err}" "The game's binary /usr/games/vantorix and its data folder /usr/games/vantorix/ would share a path" at)
if(rc EQUAL 0 OR at EQUAL -1)
  message("FAIL: configure with the binary in the data folder: status ${rc}, said: ${err}")
  math(EXPR failures "${failures} + 1")
endif()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} install-folder cases failed")
endif()
message(STATUS "install folders: every layout judged as expected, configure refused the clash")
