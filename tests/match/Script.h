// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Draw.h"

// A scripted player for the real main loop. Its steps run after each flip
// (see FrameLog): a step is called once per frame until it reports done, and
// the steps that are done at once run on in the same frame. Input pushed by a
// step is polled at the end of that frame and acted on in the next one.
class Script {
 public:
  // Called once per frame; true when done.
  using Step = std::function<bool()>;

  Script &step(Step s);
  // Runs `f` once and goes on in the same frame.
  Script &act(std::function<void()> f);
  // Lets `n` frames pass.
  Script &frames(int n);
  // Waits until `done` holds, at most `limit` frames; a timeout fails the
  // script with `what`.
  Script &until(std::function<bool()> done, int limit, const std::string &what);
  // Calls `f` every frame until `done` holds (checked first).
  Script &during(std::function<bool()> done, std::function<void()> f, int limit,
                 const std::string &what);
  // Key down and up in one frame's events: menus and the pause key see the
  // press; a ship's flag would stay set, since only the first event counts.
  Script &tap(int key);
  Script &press(int key);
  Script &release(int key);
  // Moves the mouse there and presses the button; releases it a frame later.
  Script &click(int x, int y);

  // Installs the script as the flip hook. When the last step is done, or a
  // step fails, the game is told to quit (state 3) after that frame.
  void install();
  // install(), then the real cSystem::gameLoop until it returns.
  void run();

  // Frames the whole script may take before it fails.
  Script &limit(long frames);

  // Fails the script with `what` and ends the game after this frame.
  void fail(const std::string &what);

  bool failed() const { return !failure.empty(); }
  const std::string &why() const { return failure; }
  bool finished() const { return next >= steps.size(); }
  // Where failures go besides why(): the tests make them test failures.
  static void onfailure(std::function<void(const std::string &)> report);

 private:
  void tick();
  void quit();

  std::vector<Step> steps;
  size_t next = 0;
  long framesleft = 100000;
  std::string failure;
  bool quitting = false;
};
