// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// The stage compiler on the shipped stage sources and on copies with one
// wave changed: it compiles the shipped curve and refuses one that jumps,
// falls back inside a group, or opens a group with a wave too heavy to teach.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/harness/TempTree.h"

namespace {
std::string slurp(const std::string &path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Result {
  int status;
  std::string err;
};

// Compiles the five group sources, group `g` (1..5) replaced by `groupsource`
// when it is given.
Result compile(const TempTree &tree, int g = 0, const std::string &groupsource = "") {
  const std::string src = std::string(VTX_SOURCE_DIR) + "/assets/";
  std::string cmd = std::string(VTX_STAGEGEN) + " " + src + "gfx/enemies " + tree.path("lvl");
  for (int i = 1; i <= 5; ++i) {
    const std::string name = "group" + std::to_string(i) + ".stg";
    tree.write(name, i == g ? groupsource : slurp(src + "stages/" + name));
    cmd += " " + tree.path(name);
  }
  tree.write("lvl/.keep", "");
  cmd += " 2>" + tree.path("err.txt");
  const int status = std::system(cmd.c_str());
  return {status, slurp(tree.path("err.txt"))};
}

std::string shipped(int g) {
  return slurp(std::string(VTX_SOURCE_DIR) + "/assets/stages/group" + std::to_string(g) + ".stg");
}

// `source` with the first occurrence of `from` replaced by `to`.
std::string edited(std::string source, const std::string &from, const std::string &to) {
  const size_t at = source.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) source.replace(at, from.size(), to);
  return source;
}
}  // namespace

TEST(StageCurve, ShippedStagesCompile) {
  TempTree tree;
  const Result r = compile(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(slurp(tree.path("lvl/stage25.lvl")).empty());
}

TEST(StageCurve, CompilerRefusesACurveThatDoesNotRiseSmoothly) {
  struct Case {
    const char *what;
    int group;
    std::string source;
    const char *stage;  // the stage named first
    const char *why;
  };
  const Case cases[] = {
      {"wave 2 far heavier than wave 1", 1,
       edited(shipped(1), "vee 0 150 7 66 30 4:gun", "vee 0 150 7 66 30 4:gun\nrow 1 300 6 80"),
       "stage 2 (", "not a smooth rise"},
      {"wave 9 lighter than wave 8", 2,
       edited(shipped(2), "row 3 50 4 130 2:gun\nrow 2 120 5 100 3:points", "pair 0 50 200 gun"),
       "stage 9 (", "not a smooth rise"},
      {"a sector's first wave too heavy to teach", 4,
       edited(shipped(4), "row 4 40 4 140 2:points", "row 4 40 4 140 2:points\nrow 6 250 4 130"),
       "stage 16 (", "more than 0.5 of stage 20"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempTree tree;
    const Result r = compile(tree, c.group, c.source);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err.rfind(c.stage, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    EXPECT_TRUE(slurp(tree.path("lvl/stage1.lvl")).empty()) << "nothing written";
  }
}
