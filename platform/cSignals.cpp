// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cSignals.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t quitsignal = 0;

extern "C" void onquitsignal(int) { quitsignal = 1; }

const int kQuitSignals[] = {SIGHUP, SIGTERM, SIGINT};
// A full disk quota or a closed standard output becomes a failed write the
// game reports, instead of an end that loses the player's result.
const int kIgnoredSignals[] = {SIGXFSZ, SIGPIPE};
}  // namespace

void cSignals::install() {
  struct sigaction quit {};
  quit.sa_handler = onquitsignal;
  sigemptyset(&quit.sa_mask);
  // Loading and saving go on undisturbed; the loop looks at the flag each frame.
  quit.sa_flags = SA_RESTART;
  for (int sig : kQuitSignals) sigaction(sig, &quit, nullptr);

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int sig : kIgnoredSignals) sigaction(sig, &ignore, nullptr);
}

bool cSignals::quitrequested() { return quitsignal != 0; }

void cSignals::clear() { quitsignal = 0; }
