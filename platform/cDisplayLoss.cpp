// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cDisplayLoss.h"

#include <cstdlib>

#ifdef VANTORIX_X11
#include <X11/Xlib.h>
#endif

namespace {
cDisplayLoss::Ending g_ending = nullptr;
volatile bool g_gone = false;

#ifdef VANTORIX_X11
// Xlib exits the process when this returns, so it never does.
int onxioerror(Display *) { cDisplayLoss::lost(); }
#endif
}  // namespace

void cDisplayLoss::setending(Ending ending) { g_ending = ending; }

void cDisplayLoss::watch() {
#ifdef VANTORIX_X11
  XSetIOErrorHandler(onxioerror);
#endif
}

void cDisplayLoss::lost() {
  // The ending itself may reach the dead display again (a cleanup below SDL):
  // what it has saved by then stays saved, and the process ends there.
  const bool again = g_gone;
  g_gone = true;
  if (!again && g_ending != nullptr) g_ending();
  std::exit(0);
}

bool cDisplayLoss::happened() { return g_gone; }
