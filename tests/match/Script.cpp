// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/match/Script.h"

#include <memory>
#include <utility>

#include "core/cSystem.h"
#include "tests/harness/Input.h"
#include "tests/harness/SystemProbe.h"
#include "tests/match/FrameLog.h"

namespace {
// Shared by all scripts; while it is empty, fail() only records the reason.
std::function<void(const std::string &)> g_report;
}  // namespace

void Script::onfailure(std::function<void(const std::string &)> report) {
  g_report = std::move(report);
}

Script &Script::step(Step s) {
  // Queue steps before the loop runs: growing the vector during a tick could move the step that is
  // executing.
  steps.push_back(std::move(s));
  return *this;
}

Script &Script::act(std::function<void()> f) {
  return step([f = std::move(f)] {
    f();
    return true;
  });
}

Script &Script::frames(int n) {
  auto left = std::make_shared<int>(n);
  // The old value is tested: with n = 2 the calls see 2, 1 and 0, so the third is done after two
  // frames. Zero goes on at once.
  return step([left] { return (*left)-- <= 0; });
}

Script &Script::until(std::function<bool()> done, int limit, const std::string &what) {
  auto left = std::make_shared<int>(limit);
  return step([this, done = std::move(done), left, what] {
    if (done()) return true;
    // A limit of 5 allows five unsuccessful checks; the sixth fails. Returning false keeps `next`
    // on the step that timed out.
    if ((*left)-- <= 0) fail("timed out waiting for " + what);
    return false;
  });
}

Script &Script::during(std::function<bool()> done, std::function<void()> f, int limit,
                       const std::string &what) {
  auto left = std::make_shared<int>(limit);
  return step([this, done = std::move(done), f = std::move(f), left, what] {
    if (done()) return true;
    if ((*left)-- <= 0) fail("timed out waiting for " + what);
    f();
    return false;
  });
}

Script &Script::tap(int key) {
  return act([key] {
    Input::keyDown(key);
    Input::keyUp(key);
  });
}

Script &Script::press(int key) {
  return act([key] { Input::keyDown(key); });
}

Script &Script::release(int key) {
  return act([key] { Input::keyUp(key); });
}

Script &Script::click(int x, int y) {
  auto down = std::make_shared<bool>(false);
  return step([down, x, y] {
    if (!*down) {
      Input::mouseMove(x, y);
      Input::mouseDown(x, y);
      *down = true;
      return false;
    }
    Input::mouseUp(x, y);
    return true;
  });
}

void Script::fail(const std::string &what) {
  // The first reason is kept for why(), while the report gets each one.
  if (failure.empty()) failure = what;
  if (g_report) g_report(what);
  quit();
}

void Script::quit() {
  // Nothing resets this, so a script that has ended cannot be run again.
  quitting = true;
  cSystemProbe::gamestate() = GameState::kQuit;
}

Script &Script::limit(long frames) {
  framesleft = frames;
  return *this;
}

void Script::tick() {
  if (quitting) return;
  // Counts ticks, not steps: limit(3) gives three ticks that run steps, and the fourth fails. The
  // step number in the message starts from zero.
  if (framesleft-- <= 0) {
    fail("the script ran out of frames at step " + std::to_string(next));
    return;
  }
  while (next < steps.size() && !quitting && steps[next]()) ++next;
  if (next >= steps.size()) quit();
}

void Script::install() {
  FrameLog::afterFlip([this] { tick(); });
}

void Script::run() {
  install();
  cSystem::getInstance()->gameLoop();
  // The hook holds a pointer to this script, so it is removed before the script can go away. After
  // install() alone, the script must outlive the hook.
  FrameLog::afterFlip(nullptr);
}
