// Desktop icons: the banshee on a night-blue badge, at the hicolor sizes, and
// the window's own icon in the data tree.
#include <cmath>

#include "Sections.h"

Image badge(const Context &cx, int size) {
  // Draw large, then scale down: small sizes stay smooth.
  const int big = 512;
  Image img(big, big);
  const float r = big * 0.18f;
  for (int y = 0; y < big; ++y)
    for (int x = 0; x < big; ++x) {
      // Rounded square with a soft inner gradient, lit from the upper left.
      const float dx = std::max(0.0f, std::fabs(x + 0.5f - big / 2.0f) - (big / 2.0f - r - 8));
      const float dy = std::max(0.0f, std::fabs(y + 0.5f - big / 2.0f) - (big / 2.0f - r - 8));
      const float d = std::hypot(dx, dy);
      if (d > r) continue;
      const float t = (x + y) / (2.0f * big);
      Col c = mix(cx.col("bg1_nebula_a"), cx.col("bg1_deep"), t);
      if (d > r - 10) c = mix(c, cx.col("menu_go"), 0.8f);
      img.at(x, y) = Col(c.r, c.g, c.b, std::min(1.0f, r - d));
    }
  Shape s = shape_or_die(cx, "gfx/ships/banshee.shape");
  ShapeView v;
  v.scale = 6.2f;
  v.phase = 0.25f;
  const Image ship = render_shape(s, v);
  img.draw(ship, (big - ship.w()) / 2, (big - ship.h()) / 2 + 6);
  return img.scaled(size, size);
}

bool gen_icons(const Context &cx, const std::string &dir) {
  for (int size : {48, 64, 128, 256})
    if (!save_png(dir + "/" + std::to_string(size) + "/org.mirelux.vantorix.png", badge(cx, size)))
      return false;
  return true;
}

bool gen_window_icon(const Context &cx) { return cx.sprite("gfx/icon.bmp", badge(cx, 48)); }
