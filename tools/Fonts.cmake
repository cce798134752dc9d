# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Liberation Sans as fontconfig finds it: the generators draw with its three
# styles, and the game opens the regular style as arial.ttf.
#   VANTORIX_FONT_FILE  the regular style's file
#   VANTORIX_FONT_DIR   its folder, which holds the bold styles too
find_program(VTX_FC_MATCH fc-match)
if(NOT VTX_FC_MATCH)
  message(FATAL_ERROR "fc-match is missing: install fontconfig (scripts/deps.sh)")
endif()
# fc-match always answers with some font: check that it is the one asked for.
execute_process(COMMAND ${VTX_FC_MATCH} -f "%{family}\n%{file}" "Liberation Sans:style=Regular"
                OUTPUT_VARIABLE vtx_match RESULT_VARIABLE vtx_rc)
string(REPLACE "\n" ";" vtx_match "${vtx_match}")
list(GET vtx_match 0 vtx_family)
list(GET vtx_match -1 vtx_file)
string(FIND "${vtx_family}" "Liberation Sans" vtx_at)
if(NOT vtx_rc EQUAL 0 OR vtx_at EQUAL -1 OR NOT EXISTS "${vtx_file}")
  message(FATAL_ERROR "fontconfig finds no Liberation Sans (it offers ${vtx_family}): install fonts-liberation")
endif()
set(VANTORIX_FONT_FILE "${vtx_file}")
get_filename_component(VANTORIX_FONT_DIR "${vtx_file}" DIRECTORY)
foreach(style Bold BoldItalic)
  if(NOT EXISTS "${VANTORIX_FONT_DIR}/LiberationSans-${style}.ttf")
    message(FATAL_ERROR "${VANTORIX_FONT_DIR} has Liberation Sans but not LiberationSans-${style}.ttf")
  endif()
endforeach()
message(STATUS "Font: ${VANTORIX_FONT_FILE}")
