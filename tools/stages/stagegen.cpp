// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Compiles the stage sources (assets/stages/group*.stg) into the game's stage
// files lvl/stage1.lvl .. stage25.lvl and refuses stages that would play
// badly: more than 30 enemies, unknown types or power-ups, home positions off
// the screen (counting the 51-pixel sway) or below y 360, overlapping ships,
// and a curve that does not rise smoothly (see the measure below).
//
// usage: vtx_stagegen [--measure] ENEMY_SHAPES_DIR OUTDIR GROUP.stg...
//   --measure also prints every stage's measure, one line each
//
// Source syntax, one command a line ('#' starts a comment):
//   stage N                      begin stage N (1..25)
//   background B                 use gfx/bgs/stageB.bmp
//   enemy T X Y [PU]             one enemy of type T with its sprite's top-left at X, Y
//   row T Y COUNT DX [i:PU ...]  COUNT enemies DX apart, centred on the screen
//   vee T Y COUNT DX DY [i:PU]   a V: the middle one at Y, each step out DX aside, DY up
//   pair T Y DX [PU [PU]]        two enemies mirrored about the centre, DX between them
//   end
// PU is none, gun, special, points or life; i counts the enemies of the
// formation from 1, left to right.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/EnemyTable.h"

namespace {

constexpr int kScreenW = 640;
constexpr int kMaxEnemies = 30;
constexpr int kSway = 51;        // an enemy sways up to 51 pixels to each side of home
constexpr int kHomeLimit = 360;  // dives turn at y 359: homes stay above
constexpr int kTopMargin = 24;
constexpr int kStages = 25;
constexpr int kTypes = kEnemyTypes;
constexpr int kWavesPerGroup = 5;

// The measure of a wave: how much fire it throws (every enemy's threat added)
// times how long it takes to shoot down (every enemy's energy added), / 10.
// Threat of a type: shots per volley x shot speed / 300 px/s, x 1.5 when the
// shots home in. Energy as the game's enemy table.
constexpr EnumArray<EnemyType, double> kThreat{{
    1.0,   // mite: one shot, 300
    2.5,   // wasp: one homing shot, 500
    1.0,   // brute: one shot, 300
    2.33,  // crescent: a spreading pair, 350
    2.0,   // bastion: a pair, 300
    2.5,   // specter: one homing orb, 500
    4.0,   // warden: a pair of rails, 600
}};
// The curve: inside a group every wave measures at least its predecessor and
// at most kMaxRise times it; a group's first wave, which teaches, at most
// kTeachShare of its group's last; every group's mean at least the one before.
constexpr double kMaxRise = 3.0;
constexpr double kTeachShare = 0.5;

struct Enemy {
  int type, x, y, powerup;
};
struct Stage {
  int background = -1;
  std::vector<Enemy> enemies;
  std::string where;
};

int sizes[kTypes][2];

bool read_sizes(const std::string &dir) {
  for (int t = 0; t < kTypes; ++t) {
    std::ifstream in(dir + "/e" + std::to_string(t) + ".shape");
    std::string line;
    bool found = false;
    while (std::getline(in, line)) {
      std::istringstream ss(line);
      std::string cmd;
      if (ss >> cmd && cmd == "size" && (ss >> sizes[t][0] >> sizes[t][1])) {
        found = true;
        break;
      }
    }
    if (!found) {
      std::fprintf(stderr, "%s/e%d.shape: no size line\n", dir.c_str(), t);
      return false;
    }
  }
  return true;
}

int powerup(const std::string &name) {
  static const std::map<std::string, int> kinds = {
      {"none", 0}, {"gun", 1}, {"special", 2}, {"points", 3}, {"life", 4}};
  auto it = kinds.find(name);
  return it == kinds.end() ? -1 : it->second;
}

bool parse_file(const std::string &path, std::map<int, Stage> &stages) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", path.c_str());
    return false;
  }
  std::string line;
  int no = 0;
  Stage *cur = nullptr;
  auto fail = [&](const std::string &why) {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), no, why.c_str());
    return false;
  };
  while (std::getline(in, line)) {
    ++no;
    if (line.find('#') != std::string::npos) line.resize(line.find('#'));
    std::istringstream ss(line);
    std::string cmd;
    if (!(ss >> cmd)) continue;
    if (cmd == "stage") {
      int n = 0;
      if (!(ss >> n) || n < 1 || n > kStages) return fail("stage number 1..25 expected");
      if (stages.count(n)) return fail("stage " + std::to_string(n) + " defined twice");
      cur = &stages[n];
      cur->where = path + ":" + std::to_string(no);
      continue;
    }
    if (!cur) return fail(cmd + " outside a stage");
    if (cmd == "end") {
      cur = nullptr;
      continue;
    }
    if (cmd == "background") {
      if (!(ss >> cur->background) || cur->background < 1)
        return fail("background number expected");
      continue;
    }
    int type = -1;
    if (!(ss >> type) || type < 0 || type >= kTypes)
      return fail("enemy type 0.." + std::to_string(kTypes - 1) + " expected");
    const int w = sizes[type][0];
    std::vector<Enemy> made;
    if (cmd == "enemy") {
      int x, y;
      if (!(ss >> x >> y)) return fail("enemy T X Y [PU]");
      made.push_back({type, x, y, 0});
    } else if (cmd == "row" || cmd == "vee") {
      int y, count, dx, dy = 0;
      if (!(ss >> y >> count >> dx) || count < 1) return fail(cmd + ": bad numbers");
      if (cmd == "vee" && !(ss >> dy)) return fail("vee T Y COUNT DX DY");
      const int x0 = (kScreenW - ((count - 1) * dx + w)) / 2;
      for (int i = 0; i < count; ++i) {
        const int k = std::abs(i - (count - 1) / 2);
        made.push_back({type, x0 + i * dx, y - (cmd == "vee" ? k * dy : 0), 0});
      }
    } else if (cmd == "pair") {
      int y, dx;
      if (!(ss >> y >> dx)) return fail("pair T Y DX [PU [PU]]");
      const int x0 = (kScreenW - dx - w) / 2;
      made.push_back({type, x0, y, 0});
      made.push_back({type, x0 + dx, y, 0});
    } else {
      return fail("unknown command " + cmd);
    }
    // Power-ups: "i:kind" for formations, plain kinds for enemy and pair.
    std::string tok;
    int plain = 0;
    while (ss >> tok) {
      const size_t colon = tok.find(':');
      int idx = plain++;
      std::string kind = tok;
      if (colon != std::string::npos) {
        idx = std::atoi(tok.c_str()) - 1;
        kind = tok.substr(colon + 1);
      }
      const int pu = powerup(kind);
      if (pu < 0) return fail("unknown power-up " + kind);
      if (idx < 0 || idx >= static_cast<int>(made.size()))
        return fail("power-up index out of range: " + tok);
      made[idx].powerup = pu;
    }
    cur->enemies.insert(cur->enemies.end(), made.begin(), made.end());
  }
  if (cur) return fail("stage without end");
  return true;
}

bool check(int n, const Stage &s) {
  auto fail = [&](const std::string &why) {
    std::fprintf(stderr, "stage %d (%s): %s\n", n, s.where.c_str(), why.c_str());
    return false;
  };
  if (s.background < 1) return fail("no background");
  if (s.enemies.empty()) return fail("no enemies");
  if (static_cast<int>(s.enemies.size()) > kMaxEnemies)
    return fail(std::to_string(s.enemies.size()) + " enemies, at most 30");
  for (size_t i = 0; i < s.enemies.size(); ++i) {
    const Enemy &e = s.enemies[i];
    const int w = sizes[e.type][0], h = sizes[e.type][1];
    if (e.x - kSway < 0 || e.x + w + kSway > kScreenW)
      return fail("enemy " + std::to_string(i + 1) + " sways off the screen (x " +
                  std::to_string(e.x) + ")");
    if (e.y < kTopMargin || e.y + h >= kHomeLimit)
      return fail("enemy " + std::to_string(i + 1) + " home y " + std::to_string(e.y) +
                  " out of 24..360");
    for (size_t j = 0; j < i; ++j) {
      const Enemy &o = s.enemies[j];
      const int ow = sizes[o.type][0], oh = sizes[o.type][1];
      // They sway in step, so ships that overlap at home overlap all the time.
      if (e.x < o.x + ow + 2 && o.x < e.x + w + 2 && e.y < o.y + oh + 2 && o.y < e.y + h + 2)
        return fail("enemies " + std::to_string(j + 1) + " and " + std::to_string(i + 1) +
                    " overlap");
    }
  }
  return true;
}

double measure(const Stage &s) {
  double threat = 0, energy = 0;
  for (const Enemy &e : s.enemies) {
    threat += kThreat[kindof<EnemyType>(e.type)];
    energy += kEnemyTable[kindof<EnemyType>(e.type)].energy;
  }
  return threat * energy / 10;
}

bool checkcurve(std::map<int, Stage> &stages) {
  double mean[kStages / kWavesPerGroup] = {};
  for (int g = 0; g < kStages / kWavesPerGroup; ++g) {
    const int first = g * kWavesPerGroup + 1, last = first + kWavesPerGroup - 1;
    if (measure(stages[first]) > kTeachShare * measure(stages[last])) {
      std::fprintf(stderr, "stage %d (%s): a first wave of %.0f, more than %g of stage %d's %.0f\n",
                   first, stages[first].where.c_str(), measure(stages[first]), kTeachShare, last,
                   measure(stages[last]));
      return false;
    }
    for (int n = first; n <= last; ++n) {
      const double m = measure(stages[n]);
      mean[g] += m / kWavesPerGroup;
      if (n == first) continue;
      const double before = measure(stages[n - 1]);
      if (m < before || m > kMaxRise * before) {
        std::fprintf(stderr, "stage %d (%s): measure %.0f after %.0f, not a smooth rise\n", n,
                     stages[n].where.c_str(), m, before);
        return false;
      }
    }
    if (g > 0 && mean[g] < mean[g - 1]) {
      std::fprintf(stderr, "group %d: mean measure %.0f below group %d's %.0f\n", g + 1, mean[g], g,
                   mean[g - 1]);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  const bool report = argc > 1 && std::string(argv[1]) == "--measure";
  if (report) ++argv, --argc;
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s [--measure] ENEMY_SHAPES_DIR OUTDIR GROUP.stg...\n", argv[0]);
    return 2;
  }
  if (!read_sizes(argv[1])) return 1;
  std::map<int, Stage> stages;
  for (int i = 3; i < argc; ++i)
    if (!parse_file(argv[i], stages)) return 1;
  for (int n = 1; n <= kStages; ++n) {
    if (!stages.count(n)) {
      std::fprintf(stderr, "stage %d is missing\n", n);
      return 1;
    }
    if (!check(n, stages[n])) return 1;
  }
  if (report)
    for (int n = 1; n <= kStages; ++n)
      std::printf("stage %2d: %2zu enemies, measure %6.0f\n", n, stages[n].enemies.size(),
                  measure(stages[n]));
  if (!checkcurve(stages)) return 1;
  for (auto &[n, s] : stages) {
    const std::string path = std::string(argv[2]) + "/stage" + std::to_string(n) + ".lvl";
    FILE *f = std::fopen(path.c_str(), "w");
    if (!f) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    // Background, then per enemy: x y type (unused) power-up placed.
    std::fprintf(f, "%d\n", s.background);
    for (const Enemy &e : s.enemies)
      std::fprintf(f, "%d %d %d 0 %d 1\n", e.x, e.y, e.type, e.powerup);
    std::fclose(f);
  }
  return 0;
}
