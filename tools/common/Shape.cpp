// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

// Reads shapes from a line-based text and rasterises them into an Image with bevels lit by one
// sun. load_shape passes each non-empty line through read_line to a keyword reader or read_prim;
// materials must be declared before the primitives that name them. render_shape has place convert
// the primitives to output pixels, then calls one painter per kind in file order, so later
// primitives lie over earlier ones. For all kinds but lights and flames, cover fills Painter's
// shared coverage buffer and a paint step reads it before the next primitive overwrites it. An
// optional pass darkens the rim.
constexpr int kSub = 4;  // supersampling per axis
constexpr float kTwoPi = 6.2831853f;

bool parse_pair(const std::string &tok, float &a, float &b) {
  return std::sscanf(tok.c_str(), "%f,%f", &a, &b) == 2;
}

struct Vec3 {
  float x, y, z;
};
Vec3 normalize(Vec3 v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 0 ? Vec3{v.x / l, v.y / l, v.z / l} : Vec3{0, 0, 1};
}

// Even-odd rule over a flat x,y list: each edge that a ray to the right crosses flips the answer,
// so overlapping parts of an outline cancel out. j starts at the last point, which closes the
// polygon.
bool point_in_poly(const std::vector<float> &p, float x, float y) {
  bool in = false;
  const size_t n = p.size() / 2;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const float xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
    // The first test is true only when the edge's ends lie on different sides of y, so yj - yi is
    // never zero in the division.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

float seg_dist(float px, float py, float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float l2 = dx * dx + dy * dy;
  float t = l2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / l2 : 0;
  // Clamping to the segment is what rounds the ends of a line: from (13,4) to the segment
  // (0,0)-(10,0), t of 1.3 becomes 1 and the distance is 5.
  t = std::min(1.0f, std::max(0.0f, t));
  const float ex = x0 + t * dx - px, ey = y0 + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

// A primitive after the view transform, in output pixels.
struct Placed {
  // Points into the shape's own list, so the shape must outlive this and its primitives must not
  // be moved meanwhile.
  const ShapePrim *src;
  std::vector<float> pts;
  float width, length, bevel;
};

// The picture being drawn and what each primitive's painter needs of the view.
struct Painter {
  Painter(const Shape &shape_, const ShapeView &view_)
      : shape(shape_),
        view(view_),
        w(static_cast<int>(std::lround(shape_.w * view_.scale))),
        h(static_cast<int>(std::lround(shape_.h * view_.scale))),
        canvas(w, h),
        cr(std::cos(view_.roll)),
        sr(std::sin(view_.roll)),
        light(normalize({shape_.light[0], shape_.light[1], shape_.light[2]})),
        half(normalize({light.x, light.y, light.z + 1})),
        cov(static_cast<size_t>(w) * h),
        dist(static_cast<size_t>(w) * h) {}
  const Shape &shape;
  const ShapeView &view;
  // Declared ahead of canvas, cov and dist, which are sized from them; members initialise in
  // declaration order, as also light before half.
  int w, h;
  Image canvas;
  float cr, sr;             // cosine and sine of the roll
  Vec3 light;               // towards the sun
  Vec3 half;                // halfway between the sun and the viewer, for highlights
  std::vector<float> cov;   // this primitive's coverage per pixel
  std::vector<float> dist;  // chamfer distance to its outside
  float &cov_at(int x, int y) { return cov[static_cast<size_t>(y) * w + x]; }
  float &dist_at(int x, int y) { return dist[static_cast<size_t>(y) * w + x]; }
  // Outside the canvas counts as outside the primitive.
  float dist_or_edge(int x, int y) {
    return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : dist_at(x, y);
  }
};

struct Box {
  // Starts inside out, so the first point sets all four sides and a box without points is rejected
  // by cover.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// Whole pixels of a box, one pixel wider each side, clipped to the canvas.
struct PixelBox {
  int x0, y0, x1, y1;
};

// Expands the mirrored copies and applies the roll and scale.
std::vector<Placed> place(const Shape &shape, const ShapeView &view) {
  const float s = view.scale;
  const float cx = shape.w * 0.5f;
  const float cr = std::cos(view.roll), sr = std::sin(view.roll);
  // Turns the shape about its vertical centre line, with z as depth. With width 100, a roll of 60
  // degrees and scale 1, x=70 at z=10 lands at 50 + 10 - 8.66 = 51.34; y is not affected.
  auto tx = [&](float x, float z) { return (cx + (x - cx) * cr - z * sr) * s; };
  std::vector<Placed> placed;
  for (const ShapePrim &p : shape.prims) {
    for (int copy = 0; copy < 2; ++copy) {
      if (copy == 1) {
        if (!shape.mirror || !p.mirror) break;
        // Centred lights and flames would be added twice.
        if ((p.kind == ShapePrim::Light || p.kind == ShapePrim::Flame) &&
            std::fabs(p.pts[0] - cx) < 0.5f)
          break;
      }
      // A negative bevel on the primitive stands for the shape's own value.
      Placed q{&p, {}, p.width * s, p.length * s, (p.bevel < 0 ? shape.bevel : p.bevel) * s};
      for (size_t i = 0; i + 1 < p.pts.size(); i += 2) {
        float x = p.pts[i], y = p.pts[i + 1];
        const bool is_radius = p.kind == ShapePrim::Ellipse && i == 2;
        if (is_radius) {
          // Radii are lengths, not positions: they narrow with the roll but are neither shifted
          // nor mirrored.
          q.pts.push_back(x * s * std::fabs(cr));
          q.pts.push_back(y * s);
          continue;
        }
        // Mirrored before the roll, so that both halves turn together as one body.
        if (copy == 1) x = shape.w - x;
        q.pts.push_back(tx(x, p.z));
        q.pts.push_back(y * s);
      }
      if (p.kind == ShapePrim::Rect && copy == 1) std::swap(q.pts[0], q.pts[2]);
      placed.push_back(q);
    }
  }
  return placed;
}

// Brightness of a pulsing light or glow at the view's phase; 1 when steady.
float pulse_of(const ShapePrim &p, float phase) {
  if (p.pulse <= 0) return 1;
  // pulse is the depth of the dip: 0.4 swings the brightness between 1 and 0.6. Phases count whole
  // turns, so 0 and 1 look the same.
  return 1 - p.pulse * 0.5f * (1 + std::sin(kTwoPi * (phase + p.phase)));
}

void draw_light(Painter &pt, const Placed &q) {
  const ShapeMaterial &m = pt.shape.mats[q.src->mat];
  const float pulse = pulse_of(*q.src, pt.view.phase);
  // For a light the width field holds the radius; the r and w options both set it.
  const float lx = q.pts[0], ly = q.pts[1], R = q.width;
  for (int y = std::max(0, static_cast<int>(ly - R - 1));
       y < std::min(pt.h, static_cast<int>(ly + R + 2)); ++y)
    for (int x = std::max(0, static_cast<int>(lx - R - 1));
         x < std::min(pt.w, static_cast<int>(lx + R + 2)); ++x) {
      const float d = std::hypot(x + 0.5f - lx, y + 0.5f - ly) / R;
      if (d >= 1) continue;
      const float k = std::pow(1 - d, 1.3f) * pulse;
      // The colour starts whitening where k passes about 0.43 and is 80 percent white at k = 1.
      const Col core = mix(m.colour, Col(1, 1, 1), std::max(0.0f, k * 1.4f - 0.6f));
      Col &c = pt.canvas.at(x, y);
      // Existing solid pixels get brighter and keep their alpha. Empty ones are painted opaque
      // where k exceeds 0.25 and otherwise left alone, so the light's outline is hard.
      if (c.a >= 0.5f) {
        c = Col(std::min(1.0f, c.r + core.r * k * 1.5f), std::min(1.0f, c.g + core.g * k * 1.5f),
                std::min(1.0f, c.b + core.b * k * 1.5f), c.a);
      } else if (k > 0.25f) {
        c = Col(core.r, core.g, core.b, 1);
      }
    }
}

// Teardrop from (x, y) along +y (len > 0) or -y, flickering in length.
void draw_flame(Painter &pt, const Placed &q) {
  const ShapePrim &p = *q.src;
  const ShapeMaterial &m = pt.shape.mats[p.mat];
  const float fx = q.pts[0], fy = q.pts[1], fw = q.width * 0.5f;
  const float flick = 1 - p.pulse * 0.5f * (1 + std::sin(kTwoPi * (pt.view.phase * 2 + p.phase)));
  const float len = q.length * flick;
  const float dir = len >= 0 ? 1.0f : -1.0f, alen = std::fabs(len);
  for (int y = 0; y < pt.h; ++y)
    for (int x = std::max(0, static_cast<int>(fx - fw - 1));
         x < std::min(pt.w, static_cast<int>(fx + fw + 2)); ++x) {
      // t runs from 0 at the base to 1 at the tip, whichever way the flame points. The lower bound
      // of one pixel avoids a division by zero.
      const float t = (y + 0.5f - fy) * dir / std::max(1.0f, alen);
      if (t < -0.15f || t > 1) continue;
      // The short part behind the base widens from nothing to full width, then the body narrows
      // with a square root: at t = 0.75 it is half as wide.
      const float half = fw * (t < 0 ? 1 + t / 0.15f : std::sqrt(1 - t));
      const float dx = std::fabs(x + 0.5f - fx);
      if (dx > half) continue;
      const float k = (1 - dx / std::max(0.5f, half)) * (1 - std::max(0.0f, t));
      const Col hot = mix(m.colour, Col(1, 1, 0.9f), std::max(0.0f, k * 1.3f - 0.3f));
      Col &c = pt.canvas.at(x, y);
      if (k < 0.18f && c.a < 0.5f) continue;
      if (c.a >= 0.5f)
        c = mix(c, hot, std::min(1.0f, k * 1.5f));
      else
        c = Col(hot.r, hot.g, hot.b, 1);
    }
}

Box point_bounds(const std::vector<float> &pts) {
  Box b;
  for (size_t i = 0; i + 1 < pts.size(); i += 2) {
    b.x0 = std::min(b.x0, pts[i]);
    b.x1 = std::max(b.x1, pts[i]);
    b.y0 = std::min(b.y0, pts[i + 1]);
    b.y1 = std::max(b.y1, pts[i + 1]);
  }
  return b;
}

// Coverage by supersampling inside the box; false when the box misses the canvas.
template <class Inside>
bool cover(Painter &pt, const Box &b, PixelBox &px, Inside inside) {
  px = {std::max(0, static_cast<int>(std::floor(b.x0)) - 1),
        std::max(0, static_cast<int>(std::floor(b.y0)) - 1),
        std::min(pt.w - 1, static_cast<int>(std::ceil(b.x1)) + 1),
        std::min(pt.h - 1, static_cast<int>(std::ceil(b.y1)) + 1)};
  if (px.x0 > px.x1 || px.y0 > px.y1) return false;
  // Cleared over the whole canvas, not just the box, because measure_inside reads all of it.
  std::fill(pt.cov.begin(), pt.cov.end(), 0.0f);
  for (int y = px.y0; y <= px.y1; ++y)
    for (int x = px.x0; x <= px.x1; ++x) {
      // Sixteen samples at offsets 0.125, 0.375, 0.625 and 0.875 on each axis; 8 hits give a
      // coverage of 0.5.
      int hits = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx)
          hits += inside(x + (sx + 0.5f) / kSub, y + (sy + 0.5f) / kSub);
      pt.cov_at(x, y) = static_cast<float>(hits) / (kSub * kSub);
    }
  return true;
}

// Lines and glowing parts are painted flat, without a bevel.
void paint_flat(Painter &pt, const Placed &q, const PixelBox &px) {
  const ShapeMaterial &m = pt.shape.mats[q.src->mat];
  const float pulse = pulse_of(*q.src, pt.view.phase);
  for (int y = px.y0; y <= px.y1; ++y)
    for (int x = px.x0; x <= px.x1; ++x) {
      const float c = pt.cov_at(x, y);
      if (c <= 0) continue;
      Col col = m.colour * (m.kind == ShapeMaterial::Glow ? pulse : 1.0f);
      // Matte lines keep their plain colour; metal and glass ones take a fifth from a solid pixel
      // below. The canvas is read before blend changes it.
      if (m.kind != ShapeMaterial::Glow && pt.canvas.at(x, y).a > 0.5f &&
          m.kind != ShapeMaterial::Matte) {
        // Detail lines shade with what lies below them.
        col = mix(pt.canvas.at(x, y), col, 0.8f);
      }
      pt.canvas.blend(x, y, col, c);
    }
}

// Chamfer distance to the primitive's outside, for the bevel.
void measure_inside(Painter &pt, const PixelBox &px) {
  const float kFar = 1e6f;
  // Pixels at least half covered start out far and the rest at zero. The forward pass then carries
  // distances in from above and left, the backward pass from below and right, each using
  // neighbours it has just updated, so the scan directions must match the neighbours read. Across
  // a long bar five pixels wide this ends as 1, 2, 3, 2, 1.
  for (int y = 0; y < pt.h; ++y)
    for (int x = 0; x < pt.w; ++x) pt.dist_at(x, y) = pt.cov_at(x, y) >= 0.5f ? kFar : 0;
  for (int y = px.y0; y <= px.y1; ++y)
    for (int x = px.x0; x <= px.x1; ++x)
      if (pt.dist_at(x, y) > 0)
        pt.dist_at(x, y) = std::min(
            {pt.dist_at(x, y), pt.dist_or_edge(x - 1, y) + 1, pt.dist_or_edge(x, y - 1) + 1,
             pt.dist_or_edge(x - 1, y - 1) + 1.414f, pt.dist_or_edge(x + 1, y - 1) + 1.414f});
  for (int y = px.y1; y >= px.y0; --y)
    for (int x = px.x1; x >= px.x0; --x)
      if (pt.dist_at(x, y) > 0)
        pt.dist_at(x, y) = std::min(
            {pt.dist_at(x, y), pt.dist_or_edge(x + 1, y) + 1, pt.dist_or_edge(x, y + 1) + 1,
             pt.dist_or_edge(x + 1, y + 1) + 1.414f, pt.dist_or_edge(x - 1, y + 1) + 1.414f});
}

Col lit(const ShapeMaterial &m, const Vec3 &n, const Painter &pt) {
  // n has to be of unit length. Metal facing the sun straight on gets 0.28 + 0.95 = 1.23 times its
  // colour plus highlight, so results can pass 1 and paint_bevelled clamps them.
  const float dif = std::max(0.0f, n.x * pt.light.x + n.y * pt.light.y + n.z * pt.light.z);
  const float toward = std::max(0.0f, n.x * pt.half.x + n.y * pt.half.y + n.z * pt.half.z);
  const float spc = std::pow(toward, 18.0f);
  switch (m.kind) {
    case ShapeMaterial::Metal:
      return m.colour * (0.28f + 0.95f * dif) + Col(1, 1, 1) * (0.5f * spc);
    case ShapeMaterial::Matte:
      return m.colour * (0.35f + 0.75f * dif) + Col(1, 1, 1) * (0.08f * spc);
    case ShapeMaterial::Glass:
      return m.colour * (0.45f + 0.6f * dif) + Col(1, 1, 1) * (0.9f * std::pow(toward, 40.0f));
    default:
      return m.colour;
  }
}

// A raised plate: a rounded bevel along its outline, lit from the sun.
void paint_bevelled(Painter &pt, const Placed &q, const PixelBox &px) {
  const ShapeMaterial &m = pt.shape.mats[q.src->mat];
  measure_inside(pt, px);
  // At least one pixel, so that the division below is defined and thin bevels still show an edge.
  const float bw = std::max(1.0f, q.bevel);
  auto height = [&](int x, int y) {
    const float d = pt.dist_or_edge(x, y);
    // With bw = 2, a distance of 1 gives t = 0.25 and a height of about 1.32; from 2.5 inwards the
    // plate is flat at 2. Anything outside has height 0.
    const float t = std::min(1.0f, std::max(0.0f, (d - 0.5f) / bw));
    return std::sqrt(1 - (1 - t) * (1 - t)) * bw;  // rounded profile
  };
  for (int y = px.y0; y <= px.y1; ++y)
    for (int x = px.x0; x <= px.x1; ++x) {
      const float c = pt.cov_at(x, y);
      if (c <= 0) continue;
      // Slope by central differences. Height rising to the right tilts the normal to the left,
      // hence the minus signs below.
      const float gx = (height(x + 1, y) - height(x - 1, y)) * 0.5f;
      const float gy = (height(x, y + 1) - height(x, y - 1)) * 0.5f;
      // Whole-sprite roundness adds a gentle curvature on top of each bevel.
      const float rx = ((x + 0.5f) / pt.w - 0.5f) * 0.5f, ry = ((y + 0.5f) / pt.h - 0.5f) * 0.35f;
      Vec3 n = normalize({-gx * 0.9f + rx, -gy * 0.9f + ry, 1});
      // The same turn that place gives the points. The sun stays where it is, so the shading moves
      // over the shape as it rolls.
      n = {n.x * pt.cr - n.z * pt.sr, n.y, n.x * pt.sr + n.z * pt.cr};
      const Col col = lit(m, n, pt);
      pt.canvas.blend(
          x, y, Col(std::min(1.0f, col.r), std::min(1.0f, col.g), std::min(1.0f, col.b), 1), c);
    }
}

template <class Inside>
void draw_plate(Painter &pt, const Placed &q, const Box &b, Inside inside) {
  PixelBox px{};
  if (!cover(pt, b, px, inside)) return;
  if (pt.shape.mats[q.src->mat].kind == ShapeMaterial::Glow)
    paint_flat(pt, q, px);
  else
    paint_bevelled(pt, q, px);
}

void draw_poly(Painter &pt, const Placed &q) {
  draw_plate(pt, q, point_bounds(q.pts),
             [&](float x, float y) { return point_in_poly(q.pts, x, y); });
}

void draw_ellipse(Painter &pt, const Placed &q) {
  const float cx = q.pts[0], cy = q.pts[1], rx = q.pts[2], ry = q.pts[3];
  draw_plate(pt, q, Box{cx - rx, cy - ry, cx + rx, cy + ry}, [&](float x, float y) {
    const float ex = (x - cx) / rx, ey = (y - cy) / ry;
    return ex * ex + ey * ey <= 1;
  });
}

void draw_rect(Painter &pt, const Placed &q) {
  const float x0 = std::min(q.pts[0], q.pts[2]), x1 = std::max(q.pts[0], q.pts[2]);
  const float y0 = std::min(q.pts[1], q.pts[3]), y1 = std::max(q.pts[1], q.pts[3]);
  draw_plate(pt, q, point_bounds(q.pts),
             [&](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; });
}

// A polyline of round-ended strokes, painted flat.
void draw_line(Painter &pt, const Placed &q) {
  Box b = point_bounds(q.pts);
  b = {b.x0 - q.width, b.y0 - q.width, b.x1 + q.width, b.y1 + q.width};
  const float reach = q.width * 0.5f;
  PixelBox px{};
  const bool visible = cover(pt, b, px, [&](float x, float y) {
    for (size_t i = 0; i + 3 < q.pts.size(); i += 2)
      if (seg_dist(x, y, q.pts[i], q.pts[i + 1], q.pts[i + 2], q.pts[i + 3]) <= reach) return true;
    return false;
  });
  if (visible) paint_flat(pt, q, px);
}

struct PrimPainter {
  ShapePrim::Kind kind;
  void (*draw)(Painter &, const Placed &);
};
constexpr PrimPainter kPrimPainters[] = {
    {ShapePrim::Poly, draw_poly},   {ShapePrim::Ellipse, draw_ellipse},
    {ShapePrim::Rect, draw_rect},   {ShapePrim::Line, draw_line},
    {ShapePrim::Light, draw_light}, {ShapePrim::Flame, draw_flame},
};
constexpr bool painters_in_kind_order() {
  for (size_t i = 0; i < std::size(kPrimPainters); ++i)
    if (kPrimPainters[i].kind != static_cast<ShapePrim::Kind>(i)) return false;
  // Flame has to stay the last kind: a kind added after it needs this count changed as well as a
  // row in the table.
  return std::size(kPrimPainters) == ShapePrim::Flame + 1;
}
static_assert(painters_in_kind_order(), "one painter per primitive kind, in the enum's order");

// Binary silhouette with a darker rim, a little lighter on the lit sides.
Image darken_rim(const Image &canvas, float rim) {
  Image out = canvas;
  // Off the canvas counts as empty, so a shape that touches the border gets a rim there too.
  auto solid = [&](int x, int y) { return canvas.inside(x, y) && canvas.at(x, y).a >= 0.5f; };
  for (int y = 0; y < canvas.h(); ++y)
    for (int x = 0; x < canvas.w(); ++x) {
      if (!solid(x, y)) continue;
      // The lit sides are fixed as left and top, whatever direction the sun has.
      const bool lit_edge = !solid(x - 1, y) || !solid(x, y - 1);
      const bool dark_edge = !solid(x + 1, y) || !solid(x, y + 1);
      if (!lit_edge && !dark_edge) continue;
      // A pixel that is both takes the darker value. With rim 0.5, k is 0.5 or 0.275; a red of 0.8
      // at k = 0.5 becomes 0.415.
      const float k = dark_edge ? rim : rim * 0.55f;
      const Col c = canvas.at(x, y);
      out.at(x, y) =
          Col(c.r * (1 - k) + 0.03f * k, c.g * (1 - k) + 0.03f * k, c.b * (1 - k) + 0.04f * k, 1);
    }
  return out;
}

}  // namespace

namespace {

// The shape being read and where the reader is in its file.
struct ShapeReader {
  const std::string &path;
  Shape &out;
  int line = 0;
  std::map<std::string, int> mats;  // material name to index
  bool fail(const std::string &why) const {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, why.c_str());
    return false;
  }
};

bool read_size(ShapeReader &r, std::istream &ss) {
  // Not checked here: load_shape rejects a size that is not positive after the last line.
  ss >> r.out.w >> r.out.h;
  return true;
}

bool read_mirror(ShapeReader &r, std::istream &) {
  // Used when the shape is placed, so the line may stand anywhere in the file.
  r.out.mirror = true;
  return true;
}

bool read_bevel(ShapeReader &r, std::istream &ss) {
  ss >> r.out.bevel;
  return true;
}

bool read_rim(ShapeReader &r, std::istream &ss) {
  ss >> r.out.rim;
  return true;
}

bool read_sun(ShapeReader &r, std::istream &ss) {
  ss >> r.out.light[0] >> r.out.light[1] >> r.out.light[2];
  return true;
}

struct MaterialKind {
  const char *name;
  ShapeMaterial::Kind kind;
};
const MaterialKind kMaterialKinds[] = {
    {"metal", ShapeMaterial::Metal},
    {"matte", ShapeMaterial::Matte},
    {"glass", ShapeMaterial::Glass},
    {"glow", ShapeMaterial::Glow},
};

// "mat NAME KIND #rrggbb"
bool read_material(ShapeReader &r, std::istream &ss) {
  ShapeMaterial m;
  std::string kind, colour;
  ss >> m.name >> kind >> colour;
  const auto known = std::find_if(std::begin(kMaterialKinds), std::end(kMaterialKinds),
                                  [&](const MaterialKind &k) { return kind == k.name; });
  if (known == std::end(kMaterialKinds)) return r.fail("unknown material kind " + kind);
  m.kind = known->kind;
  m.colour = hexcol(colour);
  // A repeated name points to the newer material from here on, while primitives already read keep
  // the index of the older one.
  r.mats[m.name] = static_cast<int>(r.out.mats.size());
  r.out.mats.push_back(m);
  return true;
}

struct Keyword {
  const char *name;
  bool (*read)(ShapeReader &, std::istream &);
};
const Keyword kKeywords[] = {
    {"size", read_size}, {"mirror", read_mirror}, {"bevel", read_bevel},
    {"rim", read_rim},   {"sun", read_sun},       {"mat", read_material},
};

struct PrimKind {
  const char *name;
  ShapePrim::Kind kind;
  size_t min_values;  // coordinates it needs: x,y pairs, or centre and radii
};
const PrimKind kPrimKinds[] = {
    {"poly", ShapePrim::Poly, 6},   {"ellipse", ShapePrim::Ellipse, 4},
    {"rect", ShapePrim::Rect, 4},   {"line", ShapePrim::Line, 4},
    {"light", ShapePrim::Light, 2}, {"flame", ShapePrim::Flame, 2},
};

struct PrimOption {
  const char *name;
  float ShapePrim::*value;
};
const PrimOption kPrimOptions[] = {
    {"z", &ShapePrim::z},         {"bevel", &ShapePrim::bevel}, {"w", &ShapePrim::width},
    {"r", &ShapePrim::width},     {"len", &ShapePrim::length},  {"pulse", &ShapePrim::pulse},
    {"phase", &ShapePrim::phase},
};

// "KIND MATERIAL x,y... option=value... [solo]"
bool read_prim(ShapeReader &r, std::istream &ss, const PrimKind &kind) {
  ShapePrim p;
  p.kind = kind.kind;
  std::string matname;
  ss >> matname;
  // Checked first because the lookup below would otherwise add the name with index 0.
  if (!r.mats.count(matname)) return r.fail("unknown material " + matname);
  p.mat = r.mats[matname];
  std::string tok;
  while (ss >> tok) {
    float a, b;
    const size_t eq = tok.find('=');
    if (eq != std::string::npos) {
      const std::string key = tok.substr(0, eq);
      const auto option = std::find_if(std::begin(kPrimOptions), std::end(kPrimOptions),
                                       [&](const PrimOption &o) { return key == o.name; });
      if (option == std::end(kPrimOptions)) return r.fail("unknown option " + key);
      p.*(option->value) = std::strtof(tok.c_str() + eq + 1, nullptr);
    } else if (tok == "solo") {
      p.mirror = false;
    } else if (parse_pair(tok, a, b)) {
      p.pts.push_back(a);
      p.pts.push_back(b);
    } else {
      return r.fail("bad token " + tok);
    }
  }
  // The primitive joins the shape only after this last check. min_values counts single numbers, so
  // 6 is three points.
  if (p.pts.size() < kind.min_values) return r.fail("too few points");
  r.out.prims.push_back(p);
  return true;
}

bool read_line(ShapeReader &r, std::istream &ss, const std::string &cmd) {
  const auto keyword = std::find_if(std::begin(kKeywords), std::end(kKeywords),
                                    [&](const Keyword &k) { return cmd == k.name; });
  if (keyword != std::end(kKeywords)) return keyword->read(r, ss);
  const auto prim = std::find_if(std::begin(kPrimKinds), std::end(kPrimKinds),
                                 [&](const PrimKind &k) { return cmd == k.name; });
  if (prim != std::end(kPrimKinds)) return read_prim(r, ss, *prim);
  return r.fail("unknown command " + cmd);
}

// '#' starts a comment unless it begins a colour (followed by a hex digit).
void strip_comment(std::string &line) {
  // Only the first '#' is looked at. In a material line that is the colour, so text after it is
  // kept, and read_material ignores whatever follows its three words. A comment starting with a
  // digit or a letter from a to f needs a space after '#'.
  const size_t hash = line.find('#');
  if (hash != std::string::npos &&
      (hash + 1 >= line.size() || !std::isxdigit(static_cast<unsigned char>(line[hash + 1]))))
    line.resize(hash);
}

}  // namespace

// On failure out keeps what was read so far, so the caller should not use it.
bool load_shape(const std::string &path, Shape &out) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", path.c_str());
    return false;
  }
  ShapeReader r{path, out, 0, {}};
  std::string line;
  while (std::getline(in, line)) {
    ++r.line;
    strip_comment(line);
    std::istringstream ss(line);
    std::string cmd;
    if (!(ss >> cmd)) continue;
    if (!read_line(r, ss, cmd)) return false;
  }
  if (out.w <= 0 || out.h <= 0) return r.fail("missing size");
  return true;
}

Image render_shape(const Shape &shape, const ShapeView &view) {
  Painter pt(shape, view);
  for (const Placed &q : place(shape, view)) kPrimPainters[q.src->kind].draw(pt, q);
  // The rim goes last, since it needs the outline of all primitives together.
  if (view.rim && shape.rim > 0) return darken_rim(pt.canvas, shape.rim);
  return pt.canvas;
}
