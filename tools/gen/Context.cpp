// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Context.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Serves the generators with named colours and writes their bitmaps, anim lists and preview
// sheets. load_palette() builds the kind of map that col() searches; an unknown name prints a
// message and ends the process, so callers need no check. Bitmaps and anim files go to paths
// formed by plain joining with out, hence its closing slash, and report failure through their
// result.
Col Context::col(const std::string &name) const {
  auto it = palette.find(name);
  if (it == palette.end()) {
    std::fprintf(stderr, "palette has no colour %s\n", name.c_str());
    std::exit(1);
  }
  return it->second;
}

bool Context::sprite(const std::string &rel, const Image &img) const {
  return save_sprite_bmp(out + rel, img);
}

bool Context::picture(const std::string &rel, const Image &img) const {
  return save_picture_bmp(out + rel, img);
}

bool Context::anim(const std::string &rel, const std::vector<std::string> &frames) const {
  make_parent_dirs(out + rel);
  FILE *f = std::fopen((out + rel).c_str(), "w");
  if (!f) return false;
  // The listed paths start with the installed directory, not with out, where the frames are being
  // written.
  for (const std::string &fr : frames) std::fprintf(f, "%s%s\n", installed.c_str(), fr.c_str());
  // Buffered text may reach the disk only at fclose, so its result counts as part of the write.
  return std::fclose(f) == 0;
}

bool Context::frames(const std::string &anim_rel, const std::string &frame_prefix,
                     const std::vector<Image> &imgs) const {
  std::vector<std::string> names;
  for (size_t i = 0; i < imgs.size(); ++i) {
    // File numbers start at 1: the image at index 0 becomes <prefix>1.bmp. The anim file is
    // written last, after all the frames have been saved.
    const std::string rel = frame_prefix + std::to_string(i + 1) + ".bmp";
    if (!sprite(rel, imgs[i])) return false;
    names.push_back(rel);
  }
  return anim(anim_rel, names);
}

void Context::sheet(const std::string &name, const std::vector<Image> &imgs, int zoom) const {
  if (preview.empty() || imgs.empty()) return;
  // Each image adds its zoomed width and an 8 pixel gap: two 16 pixel images at zoom 2 need 8 + 40
  // + 40 = 88. The height fits the tallest one.
  int w = 8, h = 0;
  for (const Image &i : imgs) {
    w += i.w() * zoom + 8;
    h = std::max(h, i.h() * zoom);
  }
  Image s(w, h + 16, Col(0.1f, 0.1f, 0.16f));
  int x = 8;
  for (const Image &i : imgs) {
    for (int y = 0; y < i.h() * zoom; ++y)
      for (int xx = 0; xx < i.w() * zoom; ++xx) {
        const Col c = i.at(xx / zoom, y / zoom);
        // Checkered backdrop shows where the colour key is.
        const bool chk = ((xx / (4 * zoom)) + (y / (4 * zoom))) & 1;
        s.at(x + xx, 8 + y) = c.a >= 0.5f
                                  ? Col(c.r, c.g, c.b)
                                  : (chk ? Col(0.2f, 0.2f, 0.28f) : Col(0.14f, 0.14f, 0.2f));
      }
    x += i.w() * zoom + 8;
  }
  save_png(preview + "/" + name + ".png", s);
}

bool load_palette(const std::string &path, std::map<std::string, Col> &out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ss(line);
    std::string name, hex;
    // Skips blank lines and comments. A name without a colour fails the load, and a repeated name
    // takes the last value.
    if (!(ss >> name) || name[0] == '#') continue;
    if (!(ss >> hex)) return false;
    out[name] = hexcol(hex);
  }
  return true;
}
