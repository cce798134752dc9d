// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdio>
#include <string>

#include "media/cSprite.h"
#include "platform/Draw.h"

// One object's playback state of a frame set: which frame it shows, since
// when, how long each frame stays and whether it loops. Plain value, copied
// freely with its object.
class cAnim {
 public:
  cAnim();
  ~cAnim();

  int getAct() const { return act_sprite; }
  void setAct(int wert) { act_sprite = wert; }
  bool getLooped() const { return blooped; }
  void setLooped(bool wert) { blooped = wert; }
  int getMaxNum() const { return num_sprite; }
  void setMaxNum(int wert) { num_sprite = wert; }
  long getDelay() const { return delay; }
  void setDelay(long ms) { delay = ms; }

  // Back to frame 0, timing from now.
  void rewind();
  // Advances at most one frame when its delay has passed; once per frame.
  void update();

 private:
  int act_sprite;
  int num_sprite;
  bool blooped;
  long act_delay;
  long last_delay;
  long delay;
};

// A frame set loaded from an anim file (white-space separated bitmap paths,
// one word per frame) and shared by all objects of a kind. Owns its frames.
class cSpriteAnim {
 public:
  cSpriteAnim();
  ~cSpriteAnim();
  cSpriteAnim(const cSpriteAnim &) = delete;
  cSpriteAnim &operator=(const cSpriteAnim &) = delete;

  // Reads the anim file and loads every frame; false on the first failure.
  bool load(const std::string &path);
  // Sets the colour key of every loaded frame.
  void setColorKey(int r, int g, int b);
  // Draws the frame `anim` shows at (x, y); nothing for an index outside the set.
  void render(SDL_Surface *screen, const cAnim *anim, int x, int y);
  int getMaxNum() const { return num_sprite; }
  // Size of the frame `anim` shows; -1 without a playback or for an index
  // outside the set.
  int getheight(const cAnim *anim) const;
  int getwidth(const cAnim *anim) const;

 private:
  // Number of words in the file (-1 without a file); leaves it rewound.
  int getnum(FILE *file);
  // The frame `anim` shows; null without a playback or outside the set.
  cSprite *frameof(const cAnim *anim) const;
  void release();

  cSprite *gfx_sprite;
  int num_sprite;
};
