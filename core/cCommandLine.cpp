// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cCommandLine.h"

#include <getopt.h>

#include <cstdlib>

#include "core/cUtil.h"
#include "platform/cVideo.h"

namespace {
// Turns the command line into one action and a string for each setting given, which the caller
// then acts on. parse stops at the first error; answer prints the help, the version or the refusal
// and gives the exit status; apply hands on the strings that are not empty, so a setting left out
// keeps its configured value. apply does not look at the action itself.
constexpr const char *kName = "vantorix";
constexpr const char *kFitScale = "FIT";  // the picture filling the screen or window in its aspect

// Long-only options start above any character, so they cannot clash with a letter or with the ':'
// and '?' that getopt_long returns. parse also relies on this order to tell a known option by
// optopt.
enum eOption { kHelpOption = 'h', kVersionOption = 0x100, kFullScreen, kWindow, kScale, kDataDir };

const option kOptions[] = {
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {"fullscreen", no_argument, nullptr, kFullScreen},
    {"window", no_argument, nullptr, kWindow},
    {"scale", required_argument, nullptr, kScale},
    {"datadir", required_argument, nullptr, kDataDir},
    {nullptr, 0, nullptr, 0},
};

// "1" to the largest scale as given, "fit" as SCALE=FIT; empty for anything else.
std::string scalevalue(const std::string &text) {
  if (text == "fit") return kFitScale;
  // Comparing one character works while kMaxScale is a single digit. "12" fails on its length, "0"
  // on the lower bound.
  if (text.size() != 1 || text[0] < '1' || text[0] > '0' + cVideo::kMaxScale) return "";
  return text;
}
}  // namespace

void cCommandLine::parse(int argc, char **argv) {
  action_ = eAction::kPlay;
  problem_.clear();
  screen_.clear();
  scale_.clear();
  datadir_.clear();
  opterr = 0;  // the refusal is ours, worded below
  optind = 0;  // 0, not 1: glibc starts a fresh scan
  for (;;) {
    // Taken before the call, which moves optind on; the messages below quote this word.
    const int at = optind > 0 ? optind : 1;  // the word this option starts in
    // '+' stops the scan at the first word that is no option, and ':' makes a missing value return
    // ':' instead of '?'.
    const int c = getopt_long(argc, argv, "+:h", kOptions, nullptr);
    if (c == -1) break;
    const std::string word = at < argc ? argv[at] : "";
    switch (c) {
      case kHelpOption:
        // The first of help and version wins, but a later error still replaces it.
        if (action_ == eAction::kPlay) action_ = eAction::kHelp;
        break;
      case kVersionOption:
        if (action_ == eAction::kPlay) action_ = eAction::kVersion;
        break;
      case kFullScreen:
        // Of --fullscreen and --window the last one given counts.
        screen_ = "1";
        break;
      case kWindow:
        screen_ = "0";
        break;
      case kScale:
        scale_ = scalevalue(optarg);
        if (scale_.empty()) {
          refuse("--scale takes 1 to " + std::to_string(cVideo::kMaxScale) + " or fit, not '" +
                 optarg + "'");
        }
        break;
      case kDataDir:
        datadir_ = optarg;
        if (datadir_.empty()) refuse("--datadir needs a folder");
        break;
      case ':':
        refuse("option '" + word + "' needs a value");
        break;
      default:
        // getopt_long names a known option given a value it does not take.
        if (optopt == kHelpOption || optopt >= kVersionOption) {
          refuse("option '" + word.substr(0, word.find('=')) + "' takes no value");
        } else {
          refuse("unknown option '" + word + "'");
        }
        break;
    }
    // Leaving here keeps the first refusal from being replaced by a later one.
    if (action_ == eAction::kWrong) return;
  }
  // Whatever the scan left over is refused, also after "--".
  if (optind < argc) refuse(std::string("unexpected argument '") + argv[optind] + "'");
}

void cCommandLine::refuse(const std::string &why) {
  action_ = eAction::kWrong;
  problem_ = why;
}

void cCommandLine::apply() const {
  if (!screen_.empty()) cUtil::overrideconfig("SCREEN", screen_);
  if (!scale_.empty()) cUtil::overrideconfig("SCALE", scale_);
  // The 1 lets the option win over an inherited variable.
  if (!datadir_.empty()) setenv("VANTORIX_DATADIR", datadir_.c_str(), 1);
}

int cCommandLine::answer() const {
  switch (action_) {
    case eAction::kHelp:
      printusage(stdout);
      return 0;
    case eAction::kVersion:
      std::printf("Vantorix %s\n", VANTORIX_VERSION);
      return 0;
    case eAction::kWrong:
      std::fprintf(stderr, "%s: %s\n", kName, problem_.c_str());
      printusage(stderr);
      return kExitWrongUsage;
    case eAction::kPlay:
      break;
  }
  return -1;
}

void cCommandLine::printusage(FILE *to) {
  std::fprintf(to, "Usage: %s [OPTION]...\n", kName);
  std::fprintf(to, "Arcade space shooter for one or two players.\n");
  std::fprintf(to, "\n");
  std::fprintf(to, "  --fullscreen     play full screen this time\n");
  std::fprintf(to, "  --window         play in a window this time\n");
  std::fprintf(
      to, "  --scale=N|fit    window of N times 640x480 (1 to %d), or filling it in its aspect\n",
      cVideo::kMaxScale);
  std::fprintf(to, "  --datadir=DIR    read the game's data from DIR (as VANTORIX_DATADIR)\n");
  std::fprintf(to, "  -h, --help       show this help and quit\n");
  std::fprintf(to, "      --version    show the version and quit\n");
  std::fprintf(to, "\n");
  std::fprintf(to, "The options apply to this run only; the options screen saves settings.\n");
}
