#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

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

bool point_in_poly(const std::vector<float> &p, float x, float y) {
  bool in = false;
  const size_t n = p.size() / 2;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const float xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

float seg_dist(float px, float py, float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float l2 = dx * dx + dy * dy;
  float t = l2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / l2 : 0;
  t = std::min(1.0f, std::max(0.0f, t));
  const float ex = x0 + t * dx - px, ey = y0 + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

// A primitive after the view transform, in output pixels.
struct Placed {
  const ShapePrim *src;
  std::vector<float> pts;
  float width, length, bevel;
};

}  // namespace

bool load_shape(const std::string &path, Shape &out) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", path.c_str());
    return false;
  }
  std::map<std::string, int> mats;
  std::string line;
  int lineno = 0;
  auto fail = [&](const std::string &why) {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), lineno, why.c_str());
    return false;
  };
  while (std::getline(in, line)) {
    ++lineno;
    const size_t hash = line.find('#');
    // '#' starts a comment unless it begins a colour (followed by a hex digit).
    if (hash != std::string::npos &&
        (hash + 1 >= line.size() || !std::isxdigit(static_cast<unsigned char>(line[hash + 1]))))
      line.resize(hash);
    std::istringstream ss(line);
    std::string cmd;
    if (!(ss >> cmd)) continue;
    if (cmd == "size") {
      ss >> out.w >> out.h;
    } else if (cmd == "mirror") {
      out.mirror = true;
    } else if (cmd == "bevel") {
      ss >> out.bevel;
    } else if (cmd == "rim") {
      ss >> out.rim;
    } else if (cmd == "sun") {
      ss >> out.light[0] >> out.light[1] >> out.light[2];
    } else if (cmd == "mat") {
      ShapeMaterial m;
      std::string kind, colour;
      ss >> m.name >> kind >> colour;
      if (kind == "metal")
        m.kind = ShapeMaterial::Metal;
      else if (kind == "matte")
        m.kind = ShapeMaterial::Matte;
      else if (kind == "glass")
        m.kind = ShapeMaterial::Glass;
      else if (kind == "glow")
        m.kind = ShapeMaterial::Glow;
      else
        return fail("unknown material kind " + kind);
      m.colour = hexcol(colour);
      mats[m.name] = static_cast<int>(out.mats.size());
      out.mats.push_back(m);
    } else {
      ShapePrim p;
      if (cmd == "poly")
        p.kind = ShapePrim::Poly;
      else if (cmd == "ellipse")
        p.kind = ShapePrim::Ellipse;
      else if (cmd == "rect")
        p.kind = ShapePrim::Rect;
      else if (cmd == "line")
        p.kind = ShapePrim::Line;
      else if (cmd == "light")
        p.kind = ShapePrim::Light;
      else if (cmd == "flame")
        p.kind = ShapePrim::Flame;
      else
        return fail("unknown command " + cmd);
      std::string matname;
      ss >> matname;
      if (!mats.count(matname)) return fail("unknown material " + matname);
      p.mat = mats[matname];
      std::string tok;
      while (ss >> tok) {
        float a, b;
        const size_t eq = tok.find('=');
        if (eq != std::string::npos) {
          const std::string key = tok.substr(0, eq);
          const float v = std::strtof(tok.c_str() + eq + 1, nullptr);
          if (key == "z")
            p.z = v;
          else if (key == "bevel")
            p.bevel = v;
          else if (key == "w" || key == "r")
            p.width = v;
          else if (key == "len")
            p.length = v;
          else if (key == "pulse")
            p.pulse = v;
          else if (key == "phase")
            p.phase = v;
          else
            return fail("unknown option " + key);
        } else if (tok == "solo") {
          p.mirror = false;
        } else if (parse_pair(tok, a, b)) {
          p.pts.push_back(a);
          p.pts.push_back(b);
        } else {
          return fail("bad token " + tok);
        }
      }
      const size_t need = p.kind == ShapePrim::Poly                                    ? 6
                          : (p.kind == ShapePrim::Light || p.kind == ShapePrim::Flame) ? 2
                                                                                       : 4;
      if (p.pts.size() < need) return fail("too few points");
      out.prims.push_back(p);
    }
  }
  if (out.w <= 0 || out.h <= 0) return fail("missing size");
  return true;
}

Image render_shape(const Shape &shape, const ShapeView &view) {
  const float s = view.scale;
  const int W = static_cast<int>(std::lround(shape.w * s)),
            H = static_cast<int>(std::lround(shape.h * s));
  Image canvas(W, H);
  const float cx = shape.w * 0.5f;
  const float cr = std::cos(view.roll), sr = std::sin(view.roll);
  auto tx = [&](float x, float z) { return (cx + (x - cx) * cr - z * sr) * s; };

  // Expand mirrored copies and apply the view.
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
      Placed q{&p, {}, p.width * s, p.length * s, (p.bevel < 0 ? shape.bevel : p.bevel) * s};
      for (size_t i = 0; i + 1 < p.pts.size(); i += 2) {
        float x = p.pts[i], y = p.pts[i + 1];
        const bool is_radius = p.kind == ShapePrim::Ellipse && i == 2;
        if (is_radius) {
          q.pts.push_back(x * s * std::fabs(cr));
          q.pts.push_back(y * s);
          continue;
        }
        if (copy == 1) x = shape.w - x;
        q.pts.push_back(tx(x, p.z));
        q.pts.push_back(y * s);
      }
      if (p.kind == ShapePrim::Rect && copy == 1) std::swap(q.pts[0], q.pts[2]);
      placed.push_back(q);
    }
  }

  Vec3 L = normalize({shape.light[0], shape.light[1], shape.light[2]});
  const Vec3 Hh = normalize({L.x, L.y, L.z + 1});
  std::vector<float> cov(static_cast<size_t>(W) * H);
  std::vector<float> dist(static_cast<size_t>(W) * H);

  for (const Placed &q : placed) {
    const ShapePrim &p = *q.src;
    const ShapeMaterial &m = shape.mats[p.mat];
    float pulse = 1;
    if (p.pulse > 0) pulse = 1 - p.pulse * 0.5f * (1 + std::sin(kTwoPi * (view.phase + p.phase)));

    if (p.kind == ShapePrim::Light) {
      const float lx = q.pts[0], ly = q.pts[1], R = q.width;
      for (int y = std::max(0, static_cast<int>(ly - R - 1));
           y < std::min(H, static_cast<int>(ly + R + 2)); ++y)
        for (int x = std::max(0, static_cast<int>(lx - R - 1));
             x < std::min(W, static_cast<int>(lx + R + 2)); ++x) {
          const float d = std::hypot(x + 0.5f - lx, y + 0.5f - ly) / R;
          if (d >= 1) continue;
          const float k = std::pow(1 - d, 1.3f) * pulse;
          const Col core = mix(m.colour, Col(1, 1, 1), std::max(0.0f, k * 1.4f - 0.6f));
          Col &c = canvas.at(x, y);
          if (c.a >= 0.5f) {
            c = Col(std::min(1.0f, c.r + core.r * k * 1.5f),
                    std::min(1.0f, c.g + core.g * k * 1.5f),
                    std::min(1.0f, c.b + core.b * k * 1.5f), c.a);
          } else if (k > 0.25f) {
            c = Col(core.r, core.g, core.b, 1);
          }
        }
      continue;
    }
    if (p.kind == ShapePrim::Flame) {
      // Teardrop from (x, y) along +y (len > 0) or -y, flickering in length.
      const float fx = q.pts[0], fy = q.pts[1], fw = q.width * 0.5f;
      const float flick = 1 - p.pulse * 0.5f * (1 + std::sin(kTwoPi * (view.phase * 2 + p.phase)));
      const float len = q.length * flick;
      const float dir = len >= 0 ? 1.0f : -1.0f, alen = std::fabs(len);
      for (int y = 0; y < H; ++y)
        for (int x = std::max(0, static_cast<int>(fx - fw - 1));
             x < std::min(W, static_cast<int>(fx + fw + 2)); ++x) {
          const float t = (y + 0.5f - fy) * dir / std::max(1.0f, alen);
          if (t < -0.15f || t > 1) continue;
          const float half = fw * (t < 0 ? 1 + t / 0.15f : std::sqrt(1 - t));
          const float dx = std::fabs(x + 0.5f - fx);
          if (dx > half) continue;
          const float k = (1 - dx / std::max(0.5f, half)) * (1 - std::max(0.0f, t));
          const Col hot = mix(m.colour, Col(1, 1, 0.9f), std::max(0.0f, k * 1.3f - 0.3f));
          Col &c = canvas.at(x, y);
          if (k < 0.18f && c.a < 0.5f) continue;
          if (c.a >= 0.5f)
            c = mix(c, hot, std::min(1.0f, k * 1.5f));
          else
            c = Col(hot.r, hot.g, hot.b, 1);
        }
      continue;
    }

    // Coverage by supersampling inside the bounding box.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    if (p.kind == ShapePrim::Ellipse) {
      x0 = q.pts[0] - q.pts[2];
      x1 = q.pts[0] + q.pts[2];
      y0 = q.pts[1] - q.pts[3];
      y1 = q.pts[1] + q.pts[3];
    } else {
      for (size_t i = 0; i + 1 < q.pts.size(); i += 2) {
        x0 = std::min(x0, q.pts[i]);
        x1 = std::max(x1, q.pts[i]);
        y0 = std::min(y0, q.pts[i + 1]);
        y1 = std::max(y1, q.pts[i + 1]);
      }
      if (p.kind == ShapePrim::Line) {
        x0 -= q.width;
        y0 -= q.width;
        x1 += q.width;
        y1 += q.width;
      }
    }
    const int bx0 = std::max(0, static_cast<int>(std::floor(x0)) - 1),
              by0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int bx1 = std::min(W - 1, static_cast<int>(std::ceil(x1)) + 1),
              by1 = std::min(H - 1, static_cast<int>(std::ceil(y1)) + 1);
    if (bx0 > bx1 || by0 > by1) continue;
    std::fill(cov.begin(), cov.end(), 0.0f);
    for (int y = by0; y <= by1; ++y)
      for (int x = bx0; x <= bx1; ++x) {
        int hits = 0;
        for (int sy = 0; sy < kSub; ++sy)
          for (int sx = 0; sx < kSub; ++sx) {
            const float px = x + (sx + 0.5f) / kSub, py = y + (sy + 0.5f) / kSub;
            bool in = false;
            switch (p.kind) {
              case ShapePrim::Poly:
                in = point_in_poly(q.pts, px, py);
                break;
              case ShapePrim::Ellipse: {
                const float ex = (px - q.pts[0]) / q.pts[2], ey = (py - q.pts[1]) / q.pts[3];
                in = ex * ex + ey * ey <= 1;
                break;
              }
              case ShapePrim::Rect:
                in = px >= std::min(q.pts[0], q.pts[2]) && px <= std::max(q.pts[0], q.pts[2]) &&
                     py >= std::min(q.pts[1], q.pts[3]) && py <= std::max(q.pts[1], q.pts[3]);
                break;
              case ShapePrim::Line:
                for (size_t i = 0; i + 3 < q.pts.size() && !in; i += 2)
                  in = seg_dist(px, py, q.pts[i], q.pts[i + 1], q.pts[i + 2], q.pts[i + 3]) <=
                       q.width * 0.5f;
                break;
              default:
                break;
            }
            hits += in;
          }
        cov[static_cast<size_t>(y) * W + x] = static_cast<float>(hits) / (kSub * kSub);
      }

    if (p.kind == ShapePrim::Line || m.kind == ShapeMaterial::Glow) {
      for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x) {
          const float c = cov[static_cast<size_t>(y) * W + x];
          if (c <= 0) continue;
          Col col = m.colour * (m.kind == ShapeMaterial::Glow ? pulse : 1.0f);
          if (m.kind != ShapeMaterial::Glow && canvas.at(x, y).a > 0.5f &&
              m.kind != ShapeMaterial::Matte) {
            // Detail lines shade with what lies below them.
            col = mix(canvas.at(x, y), col, 0.8f);
          }
          canvas.blend(x, y, col, c);
        }
      continue;
    }

    // Chamfer distance to the primitive's outside, for the bevel.
    const float INF = 1e6f;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        dist[static_cast<size_t>(y) * W + x] =
            cov[static_cast<size_t>(y) * W + x] >= 0.5f ? INF : 0;
    auto D = [&](int x, int y) -> float & { return dist[static_cast<size_t>(y) * W + x]; };
    auto Dget = [&](int x, int y) { return (x < 0 || y < 0 || x >= W || y >= H) ? 0.0f : D(x, y); };
    for (int y = by0; y <= by1; ++y)
      for (int x = bx0; x <= bx1; ++x)
        if (D(x, y) > 0)
          D(x, y) = std::min({D(x, y), Dget(x - 1, y) + 1, Dget(x, y - 1) + 1,
                              Dget(x - 1, y - 1) + 1.414f, Dget(x + 1, y - 1) + 1.414f});
    for (int y = by1; y >= by0; --y)
      for (int x = bx1; x >= bx0; --x)
        if (D(x, y) > 0)
          D(x, y) = std::min({D(x, y), Dget(x + 1, y) + 1, Dget(x, y + 1) + 1,
                              Dget(x + 1, y + 1) + 1.414f, Dget(x - 1, y + 1) + 1.414f});
    const float bw = std::max(1.0f, q.bevel);
    auto height = [&](int x, int y) {
      const float d = Dget(x, y);
      const float t = std::min(1.0f, std::max(0.0f, (d - 0.5f) / bw));
      return std::sqrt(1 - (1 - t) * (1 - t)) * bw;  // rounded profile
    };
    for (int y = by0; y <= by1; ++y)
      for (int x = bx0; x <= bx1; ++x) {
        const float c = cov[static_cast<size_t>(y) * W + x];
        if (c <= 0) continue;
        const float gx = (height(x + 1, y) - height(x - 1, y)) * 0.5f;
        const float gy = (height(x, y + 1) - height(x, y - 1)) * 0.5f;
        // Whole-sprite roundness adds a gentle curvature on top of each bevel.
        const float rx = ((x + 0.5f) / W - 0.5f) * 0.5f, ry = ((y + 0.5f) / H - 0.5f) * 0.35f;
        Vec3 n = normalize({-gx * 0.9f + rx, -gy * 0.9f + ry, 1});
        n = {n.x * cr - n.z * sr, n.y, n.x * sr + n.z * cr};
        const float dif = std::max(0.0f, n.x * L.x + n.y * L.y + n.z * L.z);
        const float spc = std::pow(std::max(0.0f, n.x * Hh.x + n.y * Hh.y + n.z * Hh.z), 18.0f);
        Col col;
        switch (m.kind) {
          case ShapeMaterial::Metal:
            col = m.colour * (0.28f + 0.95f * dif) + Col(1, 1, 1) * (0.5f * spc);
            break;
          case ShapeMaterial::Matte:
            col = m.colour * (0.35f + 0.75f * dif) + Col(1, 1, 1) * (0.08f * spc);
            break;
          case ShapeMaterial::Glass: {
            const float g = std::pow(std::max(0.0f, n.x * Hh.x + n.y * Hh.y + n.z * Hh.z), 40.0f);
            col = m.colour * (0.45f + 0.6f * dif) + Col(1, 1, 1) * (0.9f * g);
            break;
          }
          default:
            col = m.colour;
            break;
        }
        col = Col(std::min(1.0f, col.r), std::min(1.0f, col.g), std::min(1.0f, col.b), 1);
        canvas.blend(x, y, col, c);
      }
  }

  // Binary silhouette with a darker rim, a little lighter on the lit sides.
  if (view.rim && shape.rim > 0) {
    Image out = canvas;
    auto solid = [&](int x, int y) { return canvas.inside(x, y) && canvas.at(x, y).a >= 0.5f; };
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        if (!solid(x, y)) continue;
        const bool lit_edge = !solid(x - 1, y) || !solid(x, y - 1);
        const bool dark_edge = !solid(x + 1, y) || !solid(x, y + 1);
        if (!lit_edge && !dark_edge) continue;
        const float k = dark_edge ? shape.rim : shape.rim * 0.55f;
        Col c = canvas.at(x, y);
        out.at(x, y) =
            Col(c.r * (1 - k) + 0.03f * k, c.g * (1 - k) + 0.03f * k, c.b * (1 - k) + 0.04f * k, 1);
      }
    canvas = out;
  }
  return canvas;
}
