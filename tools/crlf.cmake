# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DIN=<text> -DOUT=<file> -P crlf.cmake: writes IN with CR LF line ends
# (the credits file's format), whatever the line ends of the source.
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
