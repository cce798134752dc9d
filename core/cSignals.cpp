#include "core/cSignals.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t quitsignal = 0;

extern "C" void onquitsignal(int) { quitsignal = 1; }

const int kQuitSignals[] = {SIGHUP, SIGTERM, SIGINT};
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
  sigaction(SIGXFSZ, &ignore, nullptr);
}

bool cSignals::quitrequested() { return quitsignal != 0; }

void cSignals::clear() { quitsignal = 0; }
