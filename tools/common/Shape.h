// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Vector sprites: a shape file lists materials and primitives (polygons,
// ellipses, rectangles, detail lines, lights, engine flames) in painter's
// order; the renderer rasterises them with supersampling, shades each
// primitive as a bevelled plate lit from the upper left, and darkens the
// silhouette's rim. One source gives every frame of a ship: the flicker phase
// animates lights and flames, the roll angle banks the ship.
#include <string>
#include <vector>

#include "Image.h"

struct ShapeMaterial {
  std::string name;
  enum Kind { Metal, Matte, Glass, Glow } kind = Metal;
  Col colour;
};

struct ShapePrim {
  enum Kind { Poly, Ellipse, Rect, Line, Light, Flame } kind = Poly;
  int mat = 0;
  std::vector<float> pts;  // x,y pairs (poly, line), centre+radii (ellipse), corners (rect)
  float z = 0;             // height above the wing plane: shifts when the ship rolls
  float bevel = -1;        // <0: the shape's default
  float width = 1;         // line width, light radius, flame width
  float length = 0;        // flame length (negative: points up)
  float pulse = 0;         // light/flame flicker depth 0..1
  float phase = 0;         // flicker phase in turns
  bool mirror = true;
};

struct Shape {
  int w = 0, h = 0;
  bool mirror = false;
  float bevel = 3;
  float light[3] = {-0.55f, -0.7f, 0.45f};
  float rim = 0.6f;  // how much the silhouette's rim darkens
  std::vector<ShapeMaterial> mats;
  std::vector<ShapePrim> prims;
};

// Reads a shape file; prints the line and returns false on a syntax error.
bool load_shape(const std::string &path, Shape &out);

struct ShapeView {
  float phase = 0;  // animation phase 0..1 (lights and flames)
  float roll = 0;   // radians, positive rolls to the left
  float scale = 1;  // output pixels per shape unit
  bool rim = true;
};

Image render_shape(const Shape &shape, const ShapeView &view);
