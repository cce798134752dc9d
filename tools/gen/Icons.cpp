// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Desktop icons: the banshee on a night-blue badge, at the hicolor sizes and
// as a scalable drawing of the same badge, and the window's own icon in the
// data tree.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Sections.h"

namespace {
constexpr int kCanvas = 512;           // the badge is drawn this large, then scaled
constexpr float kCornerShare = 0.18f;  // corner radius per canvas side
constexpr float kInset = 8;            // badge edge from the canvas edge, canvas pixels
constexpr float kRimWidth = 10;        // the bright rim inside the edge
constexpr float kRimShare = 0.8f;      // how much of the rim is the menu's blue
constexpr float kShipScale = 6.2f;     // canvas pixels per shape unit
constexpr float kShipPhase = 0.25f;    // the lights' and flames' moment
constexpr int kShipDrop = 6;           // the ship sits a little below the centre
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
constexpr const char *kIconName = "org.mirelux.vantorix";
}  // namespace

Image badge(const Context &cx, int size) {
  // Draw large, then scale down: small sizes stay smooth.
  const int big = kCanvas;
  Image img(big, big);
  const float r = big * kCornerShare;
  for (int y = 0; y < big; ++y)
    for (int x = 0; x < big; ++x) {
      // Rounded square with a soft inner gradient, lit from the upper left.
      const float dx = std::max(0.0f, std::fabs(x + 0.5f - big / 2.0f) - (big / 2.0f - r - kInset));
      const float dy = std::max(0.0f, std::fabs(y + 0.5f - big / 2.0f) - (big / 2.0f - r - kInset));
      const float d = std::hypot(dx, dy);
      if (d > r) continue;
      const float t = (x + y) / (2.0f * big);
      Col c = mix(cx.col("bg1_nebula_a"), cx.col("bg1_deep"), t);
      if (d > r - kRimWidth) c = mix(c, cx.col("menu_go"), kRimShare);
      img.at(x, y) = Col(c.r, c.g, c.b, std::min(1.0f, r - d));
    }
  Shape s = shape_or_die(cx, "gfx/ships/banshee.shape");
  ShapeView v;
  v.scale = kShipScale;
  v.phase = kShipPhase;
  const Image ship = render_shape(s, v);
  img.draw(ship, (big - ship.w()) / 2, (big - ship.h()) / 2 + kShipDrop);
  return img.scaled(size, size);
}

namespace {

std::string hex(const Col &c) {
  auto byte = [](float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

std::string num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

std::string points(const std::vector<float> &pts) {
  std::string out;
  for (size_t i = 0; i + 1 < pts.size(); i += 2) {
    if (!out.empty()) out += ' ';
    out += num(pts[i]) + "," + num(pts[i + 1]);
  }
  return out;
}

// One primitive of the ship, flat in its material's colour: the raster's
// bevels and rim shading have no place at every size.
std::string svgprim(const Shape &s, const ShapePrim &p, bool mirrored) {
  std::vector<float> pts = p.pts;
  const bool radii = p.kind == ShapePrim::Ellipse;
  if (mirrored) {
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
      if (!(radii && i == 2)) pts[i] = s.w - pts[i];
    }
  }
  const std::string colour = hex(s.mats[p.mat].colour);
  switch (p.kind) {
    case ShapePrim::Poly:
      return "<polygon points=\"" + points(pts) + "\" fill=\"" + colour + "\"/>";
    case ShapePrim::Ellipse:
      return "<ellipse cx=\"" + num(pts[0]) + "\" cy=\"" + num(pts[1]) + "\" rx=\"" + num(pts[2]) +
             "\" ry=\"" + num(pts[3]) + "\" fill=\"" + colour + "\"/>";
    case ShapePrim::Rect:
      return "<rect x=\"" + num(std::min(pts[0], pts[2])) + "\" y=\"" +
             num(std::min(pts[1], pts[3])) + "\" width=\"" + num(std::fabs(pts[2] - pts[0])) +
             "\" height=\"" + num(std::fabs(pts[3] - pts[1])) + "\" fill=\"" + colour + "\"/>";
    case ShapePrim::Line:
      return "<polyline points=\"" + points(pts) + "\" fill=\"none\" stroke=\"" + colour +
             "\" stroke-width=\"" + num(p.width) + "\" stroke-linecap=\"round\"/>";
    case ShapePrim::Light:
      return "<circle cx=\"" + num(pts[0]) + "\" cy=\"" + num(pts[1]) + "\" r=\"" + num(p.width) +
             "\" fill=\"" + colour + "\" fill-opacity=\"0.8\"/>";
    case ShapePrim::Flame: {
      // A tapering tongue from the nozzle; a negative length points up.
      const float x = pts[0], y = pts[1], half = p.width / 2;
      return "<polygon points=\"" +
             points({x - half, y, x + half, y, x, y + (p.length != 0 ? p.length : half)}) +
             "\" fill=\"" + colour + "\" fill-opacity=\"0.85\"/>";
    }
  }
  return "";
}

bool save_svg_badge(const Context &cx, const std::string &path) {
  const Shape s = shape_or_die(cx, "gfx/ships/banshee.shape");
  const float edge = kCanvas - 2 * kInset;
  const float r = kCanvas * kCornerShare;
  const Col middle = mix(cx.col("bg1_nebula_a"), cx.col("bg1_deep"), 0.5f);
  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kCanvas) +
         "\" height=\"" + std::to_string(kCanvas) + "\" viewBox=\"0 0 " + std::to_string(kCanvas) +
         " " + std::to_string(kCanvas) + "\">\n";
  svg += "<title>Vantorix</title>\n";
  svg += "<defs><linearGradient id=\"lit\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">";
  svg += "<stop offset=\"0\" stop-color=\"" + hex(cx.col("bg1_nebula_a")) + "\"/>";
  svg += "<stop offset=\"1\" stop-color=\"" + hex(cx.col("bg1_deep")) + "\"/>";
  svg += "</linearGradient></defs>\n";
  svg += "<rect x=\"" + num(kInset) + "\" y=\"" + num(kInset) + "\" width=\"" + num(edge) +
         "\" height=\"" + num(edge) + "\" rx=\"" + num(r) + "\" fill=\"url(#lit)\"/>\n";
  const float half = kRimWidth / 2;
  svg += "<rect x=\"" + num(kInset + half) + "\" y=\"" + num(kInset + half) + "\" width=\"" +
         num(edge - kRimWidth) + "\" height=\"" + num(edge - kRimWidth) + "\" rx=\"" +
         num(r - half) + "\" fill=\"none\" stroke=\"" +
         hex(mix(middle, cx.col("menu_go"), kRimShare)) + "\" stroke-width=\"" + num(kRimWidth) +
         "\"/>\n";
  const float left = (kCanvas - s.w * kShipScale) / 2;
  const float top = (kCanvas - s.h * kShipScale) / 2 + kShipDrop;
  svg += "<g transform=\"translate(" + num(left) + " " + num(top) + ") scale(" + num(kShipScale) +
         ")\">\n";
  const float centre = s.w * 0.5f;
  for (const ShapePrim &p : s.prims) {
    svg += svgprim(s, p, false) + "\n";
    const bool centred = (p.kind == ShapePrim::Light || p.kind == ShapePrim::Flame) &&
                         std::fabs(p.pts[0] - centre) < 0.5f;
    if (s.mirror && p.mirror && !centred) svg += svgprim(s, p, true) + "\n";
  }
  svg += "</g>\n</svg>\n";
  make_parent_dirs(path);
  FILE *f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(svg.data(), 1, svg.size(), f) == svg.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

bool gen_icons(const Context &cx, const std::string &dir) {
  for (int size : kIconSizes) {
    if (!save_png(dir + "/" + std::to_string(size) + "/" + kIconName + ".png", badge(cx, size)))
      return false;
  }
  return save_svg_badge(cx, dir + "/scalable/" + kIconName + ".svg");
}

bool gen_window_icon(const Context &cx) { return cx.sprite("gfx/icon.bmp", badge(cx, 48)); }
