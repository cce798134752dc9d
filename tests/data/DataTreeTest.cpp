// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// The generated data tree, checked as the game will open it: every anim word
// a loadable bitmap under the installed prefix, pictures that fit where they
// are drawn, valid stages with a rising difficulty, the texts in the formats
// their readers expect, and sounds that load and do not clip.
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/cEnemy.h"
#include "platform/Draw.h"
#include "platform/cDataDir.h"
#include "players/ShipTable.h"

namespace {

constexpr int kScreenW = 640, kScreenH = 480;

std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> words(const std::string &text) {
  std::istringstream ss(text);
  std::vector<std::string> out;
  std::string w;
  while (ss >> w) out.push_back(w);
  return out;
}

struct Bitmap {
  SDL_Surface *s = nullptr;
  explicit Bitmap(const std::string &path) : s(SDL_LoadBMP(path.c_str())) {}
  ~Bitmap() {
    if (s) SDL_FreeSurface(s);
  }
  Bitmap(const Bitmap &) = delete;
  Bitmap &operator=(const Bitmap &) = delete;
  int w() const { return s->w; }
  int h() const { return s->h; }
  // Colour of a pixel as the file stores it.
  void rgb(int x, int y, Uint8 &r, Uint8 &g, Uint8 &b) const {
    const Uint8 *p =
        static_cast<const Uint8 *>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 v = 0;
    std::memcpy(&v, p, s->format->BytesPerPixel);
    SDL_GetRGB(v, s->format, &r, &g, &b);
  }
};

// Frames of one anim file, as full paths resolved into the tree under test.
std::vector<std::string> anim_frames(const std::string &rel) {
  std::vector<std::string> out;
  const std::string text = slurp(cDataDir::path(rel));
  for (const std::string &w : words(text)) out.push_back(w);
  return out;
}

// The frame set of enemy type `t`.
std::string enemy_anim(int t) {
  return "gfx/gegner/" + std::to_string(t) + "/" + std::to_string(t) + ".txt";
}

std::vector<std::string> all_anim_files() {
  std::vector<std::string> a;
  for (const sShipType &ship : kShipTypes) {
    const std::string d = std::string("gfx/player/") + ship.letter + "/";
    a.push_back(d + "normal.txt");
    for (int i = 1; i <= 3; ++i) {
      a.push_back(d + "links" + std::to_string(i) + ".txt");
      a.push_back(d + "rechts" + std::to_string(i) + ".txt");
    }
  }
  a.push_back("gfx/display/special.txt");
  for (int t = 0; t <= 6; ++t) a.push_back("gfx/schuss/" + std::to_string(t) + "/ani.txt");
  for (int t = 1; t <= 11; ++t) a.push_back("gfx/schuss/norm/" + std::to_string(t) + "s.txt");
  for (int t = 1; t <= 5; ++t) a.push_back("gfx/schuss/shunter/" + std::to_string(t) + ".txt");
  for (int t = 0; t < kEnemyTypes; ++t) a.push_back(enemy_anim(t));
  for (const char *p : {"gun/gun", "life/life", "punkte/punkte", "special/special"})
    a.push_back(std::string("gfx/powerups/") + p + ".txt");
  a.push_back("gfx/exp/exp.txt");
  return a;
}

// Size of frame 0 of an anim file (the size collisions use).
std::pair<int, int> anim_size(const std::string &rel) {
  const std::vector<std::string> f = anim_frames(rel);
  if (f.empty()) return {0, 0};
  Bitmap b(cDataDir::resolve(f[0]));
  return b.s ? std::make_pair(b.w(), b.h()) : std::make_pair(0, 0);
}

std::pair<int, int> bmp_size(const std::string &rel) {
  Bitmap b(cDataDir::path(rel));
  return b.s ? std::make_pair(b.w(), b.h()) : std::make_pair(0, 0);
}

// A colour-keyed sprite must show something, and no shown pixel may turn into
// the key when the game converts it to the 16-bit (5-6-5) screen.
void expect_keyed_sprite(const std::string &path) {
  Bitmap b(path);
  ASSERT_NE(b.s, nullptr) << path << ": " << SDL_GetError();
  int shown = 0, lost = 0;
  for (int y = 0; y < b.h(); ++y)
    for (int x = 0; x < b.w(); ++x) {
      Uint8 r, g, bl;
      b.rgb(x, y, r, g, bl);
      if (r == 0 && g == 0 && bl == 0) continue;
      ++shown;
      if ((r >> 3) == 0 && (g >> 2) == 0 && (bl >> 3) == 0) ++lost;
    }
  EXPECT_GT(shown, 0) << path << " is all colour key";
  EXPECT_EQ(lost, 0) << path << ": " << lost << " pixels become transparent at 16 bits";
}

}  // namespace

TEST(DataTree, EveryAnimWordIsALoadableBitmapUnderTheInstalledPrefix) {
  const std::string prefix = VANTORIX_INSTALL_DATADIR;
  for (const std::string &rel : all_anim_files()) {
    SCOPED_TRACE(rel);
    const std::vector<std::string> frames = anim_frames(rel);
    ASSERT_FALSE(frames.empty()) << "missing or empty anim file";
    for (const std::string &w : frames) {
      EXPECT_LT(w.size(), 512u);
      EXPECT_EQ(w.compare(0, prefix.size(), prefix), 0) << w << " does not start with " << prefix;
      expect_keyed_sprite(cDataDir::resolve(w));
    }
  }
}

TEST(DataTree, SpritesFitWhereTheGameDrawsThem) {
  for (const sShipType &ship : kShipTypes) {
    SCOPED_TRACE(ship.name);
    const auto [w, h] = anim_size(std::string("gfx/player/") + ship.letter + "/normal.txt");
    // Ships clamp at x 590 and fire from offsets up to 48 plus the shot's width.
    EXPECT_GE(w, 56);
    EXPECT_LE(w, 64);
    EXPECT_GE(h, 44);
    EXPECT_LE(h, 56);
  }
  // Types 3, 4 and 6 fire from (51..55, 32..39) inside their frame.
  for (int t : {3, 4, 6}) {
    const auto [w, h] = anim_size(enemy_anim(t));
    EXPECT_GE(w, 64) << "enemy " << t;
    EXPECT_GE(h, 40) << "enemy " << t;
  }
  EXPECT_GE(anim_frames("gfx/exp/exp.txt").size(), 4u) << "explosions need several frames";
  // HUD: score label at (8, 8) with the number from x 42; gauge at (8, 32)
  // above the lives at y 52; lives 25 apart from y 52, specials 22 apart from y 78.
  for (const char *s : {"gfx/display/score1.bmp", "gfx/display/score2.bmp"}) {
    const auto [w, h] = bmp_size(s);
    EXPECT_GT(w, 0) << s;
    EXPECT_LE(8 + w, 42) << s;
    EXPECT_LE(h, 24) << s;
  }
  for (int i = 0; i <= 4; ++i) {
    const auto [w, h] = bmp_size("gfx/display/m" + std::to_string(i) + ".bmp");
    EXPECT_GT(w, 0);
    EXPECT_LE(32 + h, 52) << "gauge " << i;
    EXPECT_LE(8 + w, 520) << "gauge " << i;
  }
  for (int i = 0; i <= 2; ++i) {
    const auto [w, h] = bmp_size("gfx/display/l" + std::to_string(i) + ".bmp");
    EXPECT_GT(w, 0);
    EXPECT_LT(w, 25) << "life icon " << i;
    EXPECT_LE(52 + h, 78) << "life icon " << i;
  }
  const auto [sw, sh] = anim_size("gfx/display/special.txt");
  EXPECT_GT(sw, 0);
  EXPECT_LT(sw, 22);
  EXPECT_LE(sh, 24);
  // Overlays: game over at (110, 200); next wave at (130, 150) above the
  // result lines from y 250 (and at (130, 200) in suicide mode); the timer frame
  // at (284, 4) behind the number printed at (302, 8).
  const auto [gw, gh] = bmp_size("gfx/display/gameover.bmp");
  EXPECT_GT(gw, 0);
  EXPECT_LE(110 + gw, kScreenW - 110);
  EXPECT_LE(200 + gh, kScreenH);
  const auto [nw, nh] = bmp_size("gfx/display/nextwave.bmp");
  EXPECT_GT(nw, 0);
  EXPECT_LE(130 + nw, kScreenW - 130);
  EXPECT_LE(150 + nh, 250);
  const auto [tw, th] = bmp_size("gfx/display/timer.bmp");
  EXPECT_GE(284 + tw, 302 + 20) << "two digits must fit in the frame";
  EXPECT_GE(4 + th, 8 + 16);
  for (const char *s :
       {"gfx/display/gameover.bmp", "gfx/display/nextwave.bmp", "gfx/display/timer.bmp",
        "gfx/hit/1.bmp", "gfx/menu/cursor.bmp", "gfx/icon.bmp"})
    expect_keyed_sprite(cDataDir::path(s));
  for (ShipType t : allkinds<ShipType>()) {
    expect_keyed_sprite(cDataDir::path(kShipTypes[t].shield));
    expect_keyed_sprite(cDataDir::path("gfx/display/l" + std::to_string(number(t)) + ".bmp"));
  }
  const auto [iw, ih] = bmp_size("gfx/icon.bmp");
  EXPECT_TRUE(iw == 48 && ih == 48) << "the window's icon is " << iw << "x" << ih;
  const auto [pw, ph] = bmp_size("gfx/hit/1.bmp");
  EXPECT_TRUE(pw > 0 && pw <= 8 && ph <= 8) << "the particle is a small spark";
}

TEST(DataTree, MenuPicturesFitTheirScreens) {
  for (const char *s :
       {"sbild", "start", "credits", "modi", "zselect", "pselect1", "pselect2", "hs", "mirelux"}) {
    const auto [w, h] = bmp_size(std::string("gfx/menu/") + s + ".bmp");
    EXPECT_EQ(w, kScreenW) << s;
    EXPECT_EQ(h, kScreenH) << s;
  }
  // 1p/2p at (57, 27) over the players hotspot (60, 20)-(180, 90).
  for (const char *s : {"1p", "2p"}) {
    const auto [w, h] = bmp_size(std::string("gfx/menu/") + s + ".bmp");
    EXPECT_GT(w, 0) << s;
    EXPECT_LE(57 + w, 200) << s;
    EXPECT_LE(27 + h, 110) << s;
  }
  // Stage and ship pictures at (150, 8), inside a frame whose top edge is on
  // the screen, stay above the arrows from y 230.
  std::vector<std::string> pictures = {"s1", "s2", "s3", "s4", "s5"};
  for (const sShipType &ship : kShipTypes) pictures.push_back(ship.name);
  for (const std::string &s : pictures) {
    const auto [w, h] = bmp_size("gfx/menu/" + s + ".bmp");
    EXPECT_GT(w, 0) << s;
    EXPECT_LE(150 + w, kScreenW) << s;
    EXPECT_LT(8 + h, 230) << s;
  }
  const auto [cw, ch] = bmp_size("gfx/menu/cursor.bmp");
  EXPECT_TRUE(cw > 0 && cw <= 32 && ch <= 32);
  // The credits roll prints pale text over the middle of its dark picture.
  Bitmap credits(cDataDir::path("gfx/menu/credits.bmp"));
  ASSERT_NE(credits.s, nullptr);
  for (int y = 0; y < kScreenH; y += 7)
    for (int x = 120; x < 520; x += 11) {
      Uint8 r, g, b;
      credits.rgb(x, y, r, g, b);
      ASSERT_LT(r + g + b, 3 * 100) << "bright spot behind the credits text at " << x << "," << y;
    }
}

namespace {

struct Record {
  long x, y, type, powerup, alive;
};

// Reads a stage file as the game does: integers in C %i notation.
bool read_stage(const std::string &path, long &background, std::vector<Record> &out,
                std::string &err) {
  const std::string text = slurp(path);
  if (text.empty()) return err = "missing or empty", false;
  std::vector<long> nums;
  for (const std::string &w : words(text)) {
    char *end = nullptr;
    const long v = std::strtol(w.c_str(), &end, 0);
    if (*end != '\0') return err = "not a number: " + w, false;
    nums.push_back(v);
  }
  background = nums[0];
  if ((nums.size() - 1) % 6 != 0) return err = "a record is incomplete", false;
  for (size_t i = 1; i + 5 < nums.size(); i += 6)
    out.push_back({nums[i], nums[i + 1], nums[i + 2], nums[i + 4], nums[i + 5]});
  return true;
}

}  // namespace

TEST(DataTree, StagesAreValidAndGetHarderGroupByGroup) {
  int sizes[kEnemyTypes][2];
  for (int t = 0; t < kEnemyTypes; ++t) {
    const auto [w, h] = anim_size(enemy_anim(t));
    sizes[t][0] = w;
    sizes[t][1] = h;
  }
  long group_energy[5] = {0};
  int group_lives[5] = {0};
  for (int n = 1; n <= 25; ++n) {
    SCOPED_TRACE("stage " + std::to_string(n));
    long bg = 0;
    std::vector<Record> recs;
    std::string err;
    ASSERT_TRUE(read_stage(cDataDir::path("lvl/stage" + std::to_string(n) + ".lvl"), bg, recs, err))
        << err;
    EXPECT_EQ(bmp_size("gfx/bgs/stage" + std::to_string(bg) + ".bmp"),
              std::make_pair(kScreenW, kScreenH));
    int placed = 0;
    bool gun = false;
    for (const Record &r : recs) {
      if (r.alive != 1) continue;
      ++placed;
      ASSERT_TRUE(r.type >= 0 && r.type < kEnemyTypes) << "type " << r.type;
      EXPECT_TRUE(r.powerup >= 0 && r.powerup <= 4) << "power-up " << r.powerup;
      EXPECT_GE(r.x, 0);
      EXPECT_LE(r.x + sizes[r.type][0], kScreenW);
      EXPECT_GE(r.y, 0);
      EXPECT_LT(r.y + sizes[r.type][1], 360) << "home at or below the dive turn";
      group_energy[(n - 1) / 5] += EnemyVars::Energy[kindof<EnemyType>(r.type)];
      if (r.powerup == 4) group_lives[(n - 1) / 5]++;
      if (r.powerup == 1) gun = true;
    }
    EXPECT_GE(placed, 1);
    EXPECT_LE(placed, 30);
    // Endless and suicide runs start at a group's first wave with the base gun.
    if ((n - 1) % 5 == 0) {
      EXPECT_TRUE(gun) << "a group's first wave offers a gun power-up";
    }
  }
  for (int g = 0; g < 5; ++g) {
    EXPECT_LE(group_lives[g], 1) << "group " << g + 1 << ": lives are rare";
    if (g > 0) {
      EXPECT_GT(group_energy[g], group_energy[g - 1]) << "group " << g + 1 << " is not harder";
    }
  }
}

TEST(DataTree, TextsHaveTheFormatsTheirReadersExpect) {
  // Credits: CR LF after every line, pieces short enough for the 255-character reader.
  const std::string credits = slurp(cDataDir::path("credits"));
  ASSERT_FALSE(credits.empty());
  ASSERT_GE(credits.size(), 2u);
  EXPECT_EQ(credits.substr(credits.size() - 2), "\r\n");
  int lines = 0;
  size_t start = 0;
  for (size_t i = 0; i < credits.size(); ++i) {
    if (credits[i] != '\n') continue;
    ASSERT_GT(i, 0u);
    EXPECT_EQ(credits[i - 1], '\r') << "line " << lines + 1 << " ends in a lone LF";
    EXPECT_LT(i - start + 1, 255u) << "line " << lines + 1;
    // Centred at 3 pixels a character: a line of 107 or more starts off screen.
    EXPECT_LT(i - start - 1, 107u) << "line " << lines + 1;
    start = i + 1;
    ++lines;
  }
  EXPECT_GE(lines, 10);

  // High scores: 30 lines of name, score, hit ratio and waves, each table
  // sorted from the top. The game may save names with blanks (the tree can
  // be played from the build directory), so the last three words are the
  // numbers and the name is what comes before them.
  std::istringstream hs(slurp(cDataDir::path("hscore.dat")));
  std::string line;
  std::vector<long> scores;
  while (std::getline(hs, line)) {
    const std::vector<std::string> w = words(line);
    ASSERT_GE(w.size(), 3u) << line;
    const size_t n = w.size();
    // Walk back over the three numbers to where the name ends.
    size_t name_end = line.find_last_not_of(" \t\r") + 1;
    for (int k = 0; k < 3; ++k) {
      name_end = line.find_last_of(" \t", name_end - 1);
      ASSERT_NE(name_end, std::string::npos) << line;
      name_end = line.find_last_not_of(" \t", name_end);
      name_end = name_end == std::string::npos ? 0 : name_end + 1;
    }
    EXPECT_LE(name_end, 10u) << "name longer than 10 characters: " << line;
    char *end = nullptr;
    const long score = std::strtol(w[n - 3].c_str(), &end, 10);
    EXPECT_EQ(*end, '\0') << line;
    const long ratio = std::strtol(w[n - 2].c_str(), &end, 10);
    EXPECT_EQ(*end, '\0') << line;
    EXPECT_TRUE(ratio >= 0 && ratio <= 100) << line;
    std::strtol(w[n - 1].c_str(), &end, 10);
    EXPECT_EQ(*end, '\0') << line;
    scores.push_back(score);
  }
  ASSERT_EQ(scores.size(), 30u);
  for (size_t i = 0; i < 30; ++i)
    if (i % 10 != 0) {
      EXPECT_LE(scores[i], scores[i - 1]) << "row " << i % 10 << " of table " << i / 10;
    }

  // Configuration: known keys only, lines shorter than the reader's 99
  // characters, a window, sound on, player keys that are all different (every
  // code of every entry), pad buttons and volumes in their ranges.
  const std::string cfg = slurp(cDataDir::path("config.cfg"));
  ASSERT_FALSE(cfg.empty());
  EXPECT_EQ(cfg.back(), '\n');
  std::map<std::string, std::string> values;
  std::istringstream cs(cfg);
  while (std::getline(cs, line)) {
    EXPECT_LT(line.size() + 1, 99u) << line;
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find('=');
    ASSERT_NE(eq, std::string::npos) << line;
    values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  const char *const playerkeys[] = {"P1_LEFT", "P1_RIGHT", "P1_SHOT", "P1_SPECIAL",
                                    "P2_LEFT", "P2_RIGHT", "P2_SHOT", "P2_SPECIAL"};
  const char *const padkeys[] = {"P1_JOY_SHOT", "P1_JOY_SPECIAL", "P1_JOY_PAUSE",
                                 "P2_JOY_SHOT", "P2_JOY_SPECIAL", "P2_JOY_PAUSE"};
  std::set<std::string> known = {"SCREEN", "SCALE",        "SOUNDSYSTEM",
                                 "FLASH",  "MUSIC_VOLUME", "SFX_VOLUME"};
  known.insert(std::begin(playerkeys), std::end(playerkeys));
  known.insert(std::begin(padkeys), std::end(padkeys));
  for (const auto &[k, v] : values) EXPECT_TRUE(known.count(k)) << "unknown key " << k;
  EXPECT_EQ(values["SCREEN"], "0");
  EXPECT_EQ(values["SCALE"], "0");  // the window's scale chosen from the desktop
  EXPECT_EQ(values["SOUNDSYSTEM"], "1");
  EXPECT_EQ(values["FLASH"], "1") << "flashes limited to three a second";
  std::set<int> keys;
  size_t codes = 0;
  for (const char *k : playerkeys) {
    ASSERT_TRUE(values.count(k)) << k;
    std::istringstream list(values[k]);
    std::string piece;
    while (std::getline(list, piece, ',')) {
      const int code = std::atoi(piece.c_str());
      EXPECT_TRUE(code > 0 && code <= 322) << k << " " << piece;
      keys.insert(code);
      ++codes;
    }
  }
  EXPECT_EQ(keys.size(), codes) << "two actions share a key";
  EXPECT_EQ(values["P1_SHOT"], "305,32") << "right Ctrl, and space for keyboards without it";
  EXPECT_EQ(std::atoi(values["P1_LEFT"].c_str()), kKeyLeft);
  for (const char *k : padkeys) {
    const int button = std::atoi(values[k].c_str());
    EXPECT_TRUE(button >= 0 && button < 32) << k;
  }
  for (const char *k : {"MUSIC_VOLUME", "SFX_VOLUME"}) {
    const int volume = std::atoi(values[k].c_str());
    EXPECT_TRUE(volume >= 0 && volume <= 128) << k;
  }
}

TEST(DataTree, TheFontOpensAtTheGamesSize) {
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font *f = TTF_OpenFont(cDataDir::path("arial.ttf").c_str(), 14);
  ASSERT_NE(f, nullptr);
  TTF_CloseFont(f);
  TTF_Quit();
}

namespace {

struct Decoded {
  double seconds = 0;
  float peak = 0, max_step = 0, seam = 0;
};

// Decodes a whole Ogg file: its length, loudest sample, the largest jump
// between two neighbouring samples, and the jump at the loop point.
bool decode(const std::string &path, Decoded &d) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  d.seconds = ov_time_total(&vf, -1);
  const int ch = ov_info(&vf, -1)->channels;
  std::vector<float> first(ch), last(ch);
  bool have_first = false;
  float **pcm;
  int bit;
  long n;
  while ((n = ov_read_float(&vf, &pcm, 1024, &bit)) > 0)
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < ch; ++c) {
        const float v = pcm[c][i];
        d.peak = std::max(d.peak, std::fabs(v));
        if (have_first)
          d.max_step = std::max(d.max_step, std::fabs(v - last[c]));
        else
          first[c] = v;
        last[c] = v;
        if (c == ch - 1) have_first = true;
      }
  for (int c = 0; c < ch; ++c) d.seam = std::max(d.seam, std::fabs(first[c] - last[c]));
  ov_clear(&vf);
  return true;
}

}  // namespace

TEST(DataTree, SoundsLoadAndMusicLoopsCleanly) {
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16, 2, 4096), 0) << Mix_GetError();
  for (int i = 1; i <= 10; ++i) {
    const std::string path = cDataDir::path("sfx/" + std::to_string(i) + ".wav");
    Mix_Chunk *c = Mix_LoadWAV(path.c_str());
    EXPECT_NE(c, nullptr) << path << ": " << Mix_GetError();
    if (c) Mix_FreeChunk(c);
    // No sample reaches full scale.
    SDL_AudioSpec wav;
    Uint8 *buf = nullptr;
    Uint32 len = 0;
    ASSERT_NE(SDL_LoadWAV(path.c_str(), &wav, &buf, &len), nullptr) << path;
    EXPECT_EQ(wav.format, AUDIO_S16LSB) << path;
    int peak = 0;
    for (Uint32 k = 0; k + 1 < len; k += 2)
      peak = std::max(peak,
                      std::abs(static_cast<int>(static_cast<Sint16>(buf[k] | (buf[k + 1] << 8)))));
    SDL_FreeWAV(buf);
    EXPECT_LT(peak, 32767) << path << " clips";
    EXPECT_GT(peak, 3000) << path << " is nearly silent";
  }
  for (const char *t : {"menu", "track1", "track2", "track3", "track4", "track5"}) {
    const std::string path = cDataDir::path(std::string("sfx/") + t + ".ogg");
    Mix_Music *m = Mix_LoadMUS(path.c_str());
    EXPECT_NE(m, nullptr) << path << ": " << Mix_GetError();
    if (m) Mix_FreeMusic(m);
    Decoded d;
    ASSERT_TRUE(decode(path, d)) << path;
    EXPECT_GE(d.seconds, 60.0) << t;
    EXPECT_LT(d.peak, 1.0f) << t << " clips";
    EXPECT_GT(d.peak, 0.3f) << t << " is too quiet";
    // The loop point jumps no more than the music itself does anywhere.
    EXPECT_LE(d.seam, d.max_step) << t << " clicks at the loop point";
  }
  Mix_CloseAudio();
  SDL_Quit();
}
