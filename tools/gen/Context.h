// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the generators write and how they name what they write.
#include <map>
#include <string>
#include <vector>

#include "../common/Image.h"

struct Context {
  std::string assets;     // the readable sources, assets/
  std::string out;        // the data tree being built, ends in '/'
  std::string installed;  // the installed data directory, ends in '/': anim files hold it
  std::string fonts;      // folder of the Liberation fonts
  std::string preview;    // optional folder for PNG contact sheets ("" = none)
  std::map<std::string, Col> palette;

  Col col(const std::string &name) const;
  std::string font(const std::string &file) const { return fonts + "/" + file; }
  bool sprite(const std::string &rel, const Image &img) const;   // colour-keyed bitmap
  bool picture(const std::string &rel, const Image &img) const;  // opaque bitmap
  // An anim file listing the frames' installed paths, one per line.
  bool anim(const std::string &rel, const std::vector<std::string> &frames) const;
  // Sprite frames gfx/.../name<i>.bmp plus their anim file.
  bool frames(const std::string &anim_rel, const std::string &frame_prefix,
              const std::vector<Image> &imgs) const;
  void sheet(const std::string &name, const std::vector<Image> &imgs, int zoom) const;
};

bool load_palette(const std::string &path, std::map<std::string, Col> &out);
