# Installs the build into a DESTDIR stage and checks what a packager relies on.
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}/root
                        ${CMAKE_COMMAND} --install ${BUILD}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install into the stage failed:\n${out}\n${err}")
endif()
set(root "${STAGE}/root${PREFIX}")
foreach(f bin/vantorix
          ${SUBDIR}/arial.ttf ${SUBDIR}/config.cfg ${SUBDIR}/credits ${SUBDIR}/hscore.dat
          ${SUBDIR}/lvl/stage1.lvl ${SUBDIR}/lvl/stage25.lvl ${SUBDIR}/sfx/10.wav ${SUBDIR}/sfx/menu.ogg
          ${SUBDIR}/gfx/menu/sbild.bmp ${SUBDIR}/gfx/exp/exp.txt ${SUBDIR}/gfx/bgs/stage25.bmp
          share/applications/org.mirelux.vantorix.desktop share/metainfo/org.mirelux.vantorix.metainfo.xml
          share/icons/hicolor/48x48/apps/org.mirelux.vantorix.png
          share/icons/hicolor/256x256/apps/org.mirelux.vantorix.png share/man/man6/vantorix.6)
  if(NOT EXISTS "${root}/${f}")
    message(FATAL_ERROR "missing in the staged installation: ${f}")
  endif()
endforeach()
# Nothing may land outside the stage.
file(GLOB_RECURSE staged RELATIVE "${STAGE}/root" "${STAGE}/root/*")
foreach(f ${staged})
  string(FIND "/${f}" "${PREFIX}/" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "installed outside the prefix: /${f}")
  endif()
endforeach()
# Players who are not root save their scores into the installed file.
execute_process(COMMAND stat -c %a "${root}/${SUBDIR}/hscore.dat" OUTPUT_VARIABLE mode
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT mode STREQUAL "666")
  message(FATAL_ERROR "hscore.dat is installed with mode ${mode}, not 666")
endif()
# A second installation keeps the scores that players saved meanwhile.
file(WRITE "${root}/${SUBDIR}/hscore.dat" "Player 1 0 0\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}/root ${CMAKE_COMMAND} --install ${BUILD}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
file(READ "${root}/${SUBDIR}/hscore.dat" kept)
if(NOT rc EQUAL 0 OR NOT kept STREQUAL "Player 1 0 0\n")
  message(FATAL_ERROR "reinstalling replaced the saved high scores")
endif()
# Uninstalling removes what was installed and leaves the players' scores.
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}/root
                        ${CMAKE_COMMAND} -DMANIFEST=${BUILD}/install_manifest.txt -P ${SOURCE}/scripts/uninstall.cmake
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "uninstall failed")
endif()
foreach(f bin/vantorix ${SUBDIR}/config.cfg ${SUBDIR}/gfx/menu/sbild.bmp share/man/man6/vantorix.6)
  if(EXISTS "${root}/${f}")
    message(FATAL_ERROR "left behind by uninstall: ${f}")
  endif()
endforeach()
if(NOT EXISTS "${root}/${SUBDIR}/hscore.dat")
  message(FATAL_ERROR "uninstall removed the saved high scores")
endif()
file(REMOVE_RECURSE "${STAGE}")
