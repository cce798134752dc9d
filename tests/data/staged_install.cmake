# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a DESTDIR stage and checks what a packager relies on:
#   cmake -DBUILD=<build tree> -DSOURCE=<source tree> -DPREFIX=<configured prefix>
#         -DBINDIR=<rel> -DDATADIR=<rel> -DFONT=copy|link -DSTAGE=<folder>
#         [-DINSTALL_PREFIX=<prefix given to cmake --install>] -P staged_install.cmake
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
set(install_args)
set(final_prefix "${PREFIX}")
if(INSTALL_PREFIX)
  set(install_args --prefix "${INSTALL_PREFIX}")
  set(final_prefix "${INSTALL_PREFIX}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}/root
                        ${CMAKE_COMMAND} --install ${BUILD} ${install_args}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install into the stage failed:\n${out}\n${err}")
endif()
set(root "${STAGE}/root${final_prefix}")
set(data "${final_prefix}/${DATADIR}/")

# The game's binary can not follow a prefix given at install time: say so.
string(FIND "${err}" "VANTORIX_DATADIR=${data}" warned)
if(INSTALL_PREFIX AND warned EQUAL -1)
  message(FATAL_ERROR "installing at another prefix gave no hint about VANTORIX_DATADIR:\n${err}")
elseif(NOT INSTALL_PREFIX AND NOT warned EQUAL -1)
  message(FATAL_ERROR "a warning for the configured prefix:\n${err}")
endif()

foreach(f ${BINDIR}/vantorix
          ${DATADIR}/arial.ttf ${DATADIR}/config.cfg ${DATADIR}/credits ${DATADIR}/hscore.dat
          ${DATADIR}/lvl/stage1.lvl ${DATADIR}/lvl/stage25.lvl ${DATADIR}/sfx/10.wav ${DATADIR}/sfx/menu.ogg
          ${DATADIR}/gfx/menu/sbild.bmp ${DATADIR}/gfx/exp/exp.txt ${DATADIR}/gfx/bgs/stage25.bmp
          share/applications/org.mirelux.vantorix.desktop share/metainfo/org.mirelux.vantorix.metainfo.xml
          share/icons/hicolor/16x16/apps/org.mirelux.vantorix.png
          share/icons/hicolor/256x256/apps/org.mirelux.vantorix.png
          share/icons/hicolor/scalable/apps/org.mirelux.vantorix.svg share/man/man6/vantorix.6.gz)
  if(NOT EXISTS "${root}/${f}" AND NOT IS_SYMLINK "${root}/${f}")
    message(FATAL_ERROR "missing in the staged installation: ${f}")
  endif()
endforeach()
# What only the Debian packages carry stays out of a plain installation.
foreach(f share/doc share/lintian)
  if(EXISTS "${root}/${f}")
    message(FATAL_ERROR "a plain installation holds the packages' ${f}")
  endif()
endforeach()

# Nothing lands outside the prefix; nothing is writable but by its owner; only
# the binary is executable.
file(GLOB_RECURSE staged RELATIVE "${STAGE}/root" "${STAGE}/root/*")
foreach(f ${staged})
  string(FIND "/${f}" "${final_prefix}/" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "installed outside the prefix: /${f}")
  endif()
  if(IS_SYMLINK "${STAGE}/root/${f}")
    continue()
  endif()
  execute_process(COMMAND stat -c %a "${STAGE}/root/${f}" OUTPUT_VARIABLE mode
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(want 644)
  if("/${f}" STREQUAL "${final_prefix}/${BINDIR}/vantorix")
    set(want 755)
  endif()
  if(NOT mode STREQUAL want)
    message(FATAL_ERROR "/${f} is installed with mode ${mode}, not ${want}")
  endif()
endforeach()

# Every frame of every anim file is a path into the installed data folder.
file(GLOB_RECURSE anims "${root}/${DATADIR}/gfx/*.txt")
list(LENGTH anims count)
if(count LESS 50)
  message(FATAL_ERROR "only ${count} anim files installed")
endif()
foreach(anim ${anims})
  file(STRINGS "${anim}" frames)
  foreach(frame ${frames})
    string(FIND "${frame}" "${data}" at)
    if(NOT at EQUAL 0 OR NOT EXISTS "${STAGE}/root${frame}")
      message(FATAL_ERROR "${anim} lists ${frame}, not a file of ${data}")
    endif()
  endforeach()
endforeach()

# The font: a copy of the system's Liberation Sans, or a relative link to it.
execute_process(COMMAND fc-match -f "%{file}" "Liberation Sans:style=Regular" OUTPUT_VARIABLE system_font)
set(font "${root}/${DATADIR}/arial.ttf")
if(FONT STREQUAL "link")
  file(READ_SYMLINK "${font}" target)
  get_filename_component(resolved "${data}${target}" ABSOLUTE)
  if(IS_ABSOLUTE "${target}" OR NOT resolved STREQUAL system_font)
    message(FATAL_ERROR "arial.ttf links to ${target}, not relatively to ${system_font}")
  endif()
else()
  file(SHA256 "${font}" copied)
  file(SHA256 "${system_font}" original)
  if(IS_SYMLINK "${font}" OR NOT copied STREQUAL original)
    message(FATAL_ERROR "arial.ttf is not a copy of ${system_font}")
  endif()
endif()

# Uninstalling removes every file that was installed, the font link included.
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}/root
                        ${CMAKE_COMMAND} -DMANIFEST=${BUILD}/install_manifest.txt -P ${SOURCE}/scripts/uninstall.cmake
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "uninstall failed")
endif()
file(GLOB_RECURSE left RELATIVE "${STAGE}/root" "${STAGE}/root/*")
if(left)
  message(FATAL_ERROR "left behind by uninstall: ${left}")
endif()
file(REMOVE_RECURSE "${STAGE}")
