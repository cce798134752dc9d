// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/cMenu.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/cReplayDeck.h"
#include "core/cSettings.h"
#include "core/cSystem.h"
#include "core/cUtil.h"
#include "effects/cEffects.h"
#include "effects/cPowerup.h"
#include "enemies/cDifficulty.h"
#include "enemies/cEnemyMan.h"
#include "frontend/cCredits.h"
#include "frontend/cHScore.h"
#include "frontend/cOptions.h"
#include "media/cFont.h"
#include "media/cKeyboard.h"
#include "media/cSound.h"
#include "platform/cClock.h"
#include "platform/cDataDir.h"
#include "platform/cRandom.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"

namespace {
const int kCursorSize = 16;  // pixels right and below the mouse that touch a hotspot
// Hover descriptions sit centred on one line below the entries, so that they
// never cover an entry's own text nor run off the screen.
const int kHoverCentreX = 320, kHoverY = 426;
const int kPressSpaceX = 250, kPressSpaceY = 460;
const int kVersionX = 570, kVersionY = 460;
const int kPlayersIconX = 57, kPlayersIconY = 27;
const int kPictureX = 150, kPictureY = 8;  // stage and ship pictures, inside their frame
const char kMenuMusic[] = "sfx/menu.ogg";
const long kPowerupFrameMs = 100;  // as the power-ups turn in play

// Screen bitmaps under gfx/menu/, by gfx_sprite index.
enum {
  kSpriteTitle = 0,
  kSpriteMain,
  kSpriteCredits,
  kSpriteMode,
  kSpriteOnePlayer,
  kSpriteTwoPlayers,
  kSpriteStage,
  kSpriteShip1,
  kSpriteShip2,
  kSpriteHighscore,
  kSpriteMaker,
};
const char *const kSpriteFiles[] = {
    "sbild.bmp",     // 0 title picture
    "start.bmp",     // 1 main menu
    "credits.bmp",   // 2 credits
    "modi.bmp",      // 3 mode selection
    "1p.bmp",        // 4 mode selection, one player
    "2p.bmp",        // 5 mode selection, two players
    "zselect.bmp",   // 6 stage selection
    "pselect1.bmp",  // 7 ship selection, first player
    "pselect2.bmp",  // 8 ship selection, second player
    "hs.bmp",        // 9 high score list
    "mirelux.bmp",   // 10 maker's title picture
};
static_assert(sizeof kSpriteFiles / sizeof *kSpriteFiles == cMenu::kNumSprites, "");
static_assert(kSpriteMaker == cMenu::kNumSprites - 1, "one file per sprite index");

const char *const kStageFiles[] = {"s1.bmp", "s2.bmp", "s3.bmp", "s4.bmp", "s5.bmp"};
static_assert(sizeof kStageFiles / sizeof *kStageFiles == cSystem::kNumStageGroups, "");

// Hotspots hold left, top, right and bottom edges, all inclusive.
struct Hotspot {
  SDL_Rect rect;
  const char *hover;
};

const Hotspot kMainHotspots[] = {
    {{250, 330, 400, 410}, "Leave Vantorix after the credits roll"},   // 0 credits, then the end
    {{250, 110, 400, 210}, "Choose a mode, a sector and your ship"},   // 1 mode selection
    {{50, 230, 200, 310}, "Screen, sound, flashes, keys and pads"},    // 2 options
    {{420, 230, 610, 310}, "The ten best scores of every game mode"},  // 3 high score list
};
static_assert(sizeof kMainHotspots / sizeof *kMainHotspots == cMenu::kNumMainHotspots, "");

const Hotspot kModeHotspots[] = {
    {{250, 330, 390, 400}, "Return to the main menu"},                         // 0
    {{60, 20, 180, 90}, "Play alone or two on one keyboard"},                  // 1
    {{20, 220, 190, 310}, "Score all you can before the clock runs out"},      // 2
    {{250, 120, 390, 220}, "Fly every wave in order, from the first sector"},  // 3
    {{420, 220, 600, 310}, "Start in any sector and fly on while you last"},   // 4
};
static_assert(sizeof kModeHotspots / sizeof *kModeHotspots == cMenu::kNumModeHotspots, "");

// Stage and ship selection share their three hotspots.
const SDL_Rect kPickHotspots[] = {
    {30, 230, 200, 305},   // 0 previous
    {420, 230, 600, 305},  // 1 next
    {250, 330, 380, 400},  // 2 confirm
};
const int kNumPickHotspots = 3;
static_assert(sizeof kPickHotspots / sizeof *kPickHotspots == kNumPickHotspots, "");
const int kPickPrevious = 0, kPickNext = 1, kPickConfirm = 2;

bool undermouse(const SDL_Rect &spot) {
  cKeyboard *keyboard = cKeyboard::getInstance();
  const int x = keyboard->getmousex(), y = keyboard->getmousey();
  SDL_Rect mouse;
  mouse.x = static_cast<Sint16>(x);
  mouse.y = static_cast<Sint16>(y);
  mouse.w = static_cast<Uint16>(x + kCursorSize);
  mouse.h = static_cast<Uint16>(y + kCursorSize);
  return cUtil::collision(spot, mouse);
}

// The enemy frame sets and the first wave of stage group `group`.
bool loadfirstwave(int group) {
  return cEnemyMan::getInstance()->load() && cSystem::loadwave(cSystem::firstwave(group));
}

// A pending click is consumed only by a hotspot under the mouse.
bool clicked(bool under) {
  if (!under || cKeyboard::getInstance()->getmousepressed() <= 0) return false;
  cSound::getInstance()->playwav(Sample::kClick);
  return true;
}

std::string menufile(const char *name) { return cDataDir::path(std::string("gfx/menu/") + name); }

// ---- keyboard and pad

// The hotspots of a screen, by index, with its main choice: where the focus
// starts. A new screen with hotspots is one more case here.
constexpr int kMaxSpots = 8;
struct sSpots {
  int count;
  SDL_Rect rect[kMaxSpots];
  int first;
};
static_assert(cMenu::kNumMainHotspots <= kMaxSpots && cMenu::kNumModeHotspots <= kMaxSpots &&
              kNumPickHotspots <= kMaxSpots);
const int kMainNewGame = 1, kModeStory = 3;

sSpots screenspots(int state) {
  sSpots spots{};
  switch (state) {
    case cMenu::kStateMain:
      for (const Hotspot &spot : kMainHotspots) spots.rect[spots.count++] = spot.rect;
      spots.first = kMainNewGame;
      break;
    case cMenu::kStateMode:
      for (const Hotspot &spot : kModeHotspots) spots.rect[spots.count++] = spot.rect;
      spots.first = kModeStory;
      break;
    case cMenu::kStateStage:
    case cMenu::kStateShip:
      for (const SDL_Rect &rect : kPickHotspots) spots.rect[spots.count++] = rect;
      spots.first = kPickConfirm;
      break;
    default:
      break;
  }
  return spots;
}

// The hotspot `step` places from `from` in reading order (top edge, then left
// edge), wrapping around at both ends: where Tab goes.
int neighbour(const sSpots &spots, int from, int step) {
  int order[kMaxSpots];
  for (int i = 0; i < spots.count; i++) order[i] = i;
  std::stable_sort(order, order + spots.count, [&spots](int a, int b) {
    const SDL_Rect &ra = spots.rect[a], &rb = spots.rect[b];
    return ra.y != rb.y ? ra.y < rb.y : ra.x < rb.x;
  });
  const int at = static_cast<int>(std::find(order, order + spots.count, from) - order);
  if (at == spots.count) return spots.first;
  return order[((at + step) % spots.count + spots.count) % spots.count];
}

// One step of the focus: Tab's order, or a direction on the screen.
enum class eMove { kNext, kPrevious, kLeft, kRight, kUp, kDown };

// A hotspot's extent along the move's axis (`along`) or across it, edges inclusive.
struct sSpan {
  int low, high;
};
sSpan span(const SDL_Rect &r, bool horizontal) {
  return horizontal ? sSpan{r.x, r.w} : sSpan{r.y, r.h};
}

// The hotspot that lies from `from` in direction `move`, or `from` when none
// does. A hotspot level with it (their extents across the move overlap) beats
// any other; then the nearest, a gap along the move weighing more than an
// offset across it, so that Down from an entry takes the one below it, not a
// nearer one off to the side.
int towards(const sSpots &spots, int from, eMove move) {
  if (from < 0 || from >= spots.count) return spots.first;
  const bool horizontal = move == eMove::kLeft || move == eMove::kRight;
  const int sign = move == eMove::kRight || move == eMove::kDown ? 1 : -1;
  constexpr long kAlongWeight = 13;  // a pixel of gap along the move counts this much more
  const SDL_Rect &src = spots.rect[from];
  const sSpan srcAlong = span(src, horizontal), srcAcross = span(src, !horizontal);
  int best = from;
  bool bestLevel = false;
  long bestCost = 0;
  for (int i = 0; i < spots.count; i++) {
    if (i == from) continue;
    const sSpan along = span(spots.rect[i], horizontal), across = span(spots.rect[i], !horizontal);
    const int centres = (along.low + along.high) - (srcAlong.low + srcAlong.high);
    if (centres * sign <= 0) continue;  // not in that direction
    const long gap = std::max(0, sign > 0 ? along.low - srcAlong.high : srcAlong.low - along.high);
    const long offset = std::abs((across.low + across.high) - (srcAcross.low + srcAcross.high)) / 2;
    const bool level = across.low <= srcAcross.high && srcAcross.low <= across.high;
    const long cost = kAlongWeight * gap * gap + offset * offset;
    if (best != from && (bestLevel > level || (bestLevel == level && bestCost <= cost))) continue;
    best = i;
    bestLevel = level;
    bestCost = cost;
  }
  return best;
}

// This frame's focus steps in the order they came: every press counts, however
// close together, from the keyboard and then from the pads.
std::vector<eMove> focusmoves() {
  const cKeyboard *keyboard = cKeyboard::getInstance();
  std::vector<eMove> moves;
  for (const sInputEvent &event : keyboard->taken()) {
    if (event.type != sInputEvent::kKeyDown) continue;
    switch (event.key) {
      case kKeyTab:
        moves.push_back((event.mod & kModShift) != 0 ? eMove::kPrevious : eMove::kNext);
        break;
      case kKeyLeft:
        moves.push_back(eMove::kLeft);
        break;
      case kKeyRight:
        moves.push_back(eMove::kRight);
        break;
      case kKeyUp:
        moves.push_back(eMove::kUp);
        break;
      case kKeyDown:
        moves.push_back(eMove::kDown);
        break;
      default:
        break;
    }
  }
  const std::pair<int, eMove> kPadMoves[] = {{cGamepad::kLeft, eMove::kLeft},
                                             {cGamepad::kRight, eMove::kRight},
                                             {cGamepad::kUp, eMove::kUp},
                                             {cGamepad::kDown, eMove::kDown}};
  for (const cGamepad::sPress &press : keyboard->pads().presses()) {
    for (const auto &control : kPadMoves) {
      if (press.control == control.first) moves.push_back(control.second);
    }
  }
  return moves;
}

int countmoves(const std::vector<eMove> &moves, eMove move) {
  return static_cast<int>(std::count(moves.begin(), moves.end(), move));
}

bool padbutton0() {
  const cGamepad &pads = cKeyboard::getInstance()->pads();
  for (int pad = 0; pad < cGamepad::kMaxPads; pad++) {
    if (pads.pressed(pad, cGamepad::button(0))) return true;
  }
  return false;
}

bool choosepressed() {
  const cKeyboard *keyboard = cKeyboard::getInstance();
  return keyboard->keypressed(kKeyReturn) || keyboard->keypressed(kKeyKpEnter) ||
         keyboard->keypressed(kKeySpace) || padbutton0();
}

// A hotspot is chosen by a click on it or by the choose keys on the focused
// one (`keyed`); both sound the same.
bool chosen(int spot, bool under, int keyed) {
  if (clicked(under)) return true;
  if (spot != keyed) return false;
  cSound::getInstance()->playwav(Sample::kClick);
  return true;
}

// ---- how to play

const char *const kPlayerNames[] = {"PLAYER ONE", "PLAYER TWO"};
static_assert(sizeof kPlayerNames / sizeof *kPlayerNames == cSystem::kNumPlayers);

std::string upper(std::string text) {
  for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// All codes of one action, by name: "RIGHT CTRL OR SPACE".
std::string keynames(int first, const sMoreKeys::sCodes &more) {
  std::string names = upper(cKeyboard::keyname(first));
  for (int i = 0; i < more.count && i < sMoreKeys::kMaxCodes; i++)
    names += std::string(" OR ") + upper(cKeyboard::keyname(more.code[i]));
  return names;
}

// `text` broken after its ", " into lines no wider than `width` pixels; a
// piece wider than that stands on a line of its own.
std::vector<std::string> wraplines(const std::string &text, int width) {
  const cFont *font = cFont::getInstance();
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(", ", start);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string piece = text.substr(start, end - start);
    start = end < text.size() ? end + 1 : end;
    std::string longer = line;
    if (!longer.empty()) longer += ' ';
    longer += piece;
    if (!line.empty() && font->textwidth(longer) > width) {
      lines.push_back(line);
      longer = piece;
    }
    line = longer;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// `text` broken between words into lines no wider than `width` pixels.
std::vector<std::string> wordlines(const std::string &text, int width) {
  const cFont *font = cFont::getInstance();
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    start = end + 1;
    std::string longer = line;
    if (!longer.empty()) longer += ' ';
    longer += word;
    if (!line.empty() && font->textwidth(longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

const int kLineSkip = 16;  // pixels from one text line to the next, font size 14
// Where the keys are shown: on the main menu beside the lower entry, player
// one left and player two right, clear of the hover line; on the ship screen
// left of the confirm entry, the choosing one.
const int kMainKeysY = 326;
const int kMainKeysX[cSystem::kNumPlayers] = {12, 414};
const int kMainKeysWidth[cSystem::kNumPlayers] = {226, 214};
const int kShipKeysX = 12, kShipKeysY = 318, kShipKeysWidth = 226;
// The keys of a running game, on the main menu's line of hints.
const char kGameKeys[] = "IN A GAME: P PAUSE, ESC LEAVE";
const int kGameKeysX = 230, kGameKeysY = 460;
// The way to the how-to-play page, right above the version.
const char kHowToHint[] = "F1 OR H: HOW TO PLAY";
const int kHowToHintRight = 628, kHowToHintY = 440;

// The how-to-play page: a heading and its lines, the heading's picture (a
// power-up, the gauge) to its left when the data has it.
enum class eHowToIcon { kNone, kGauge, kPowerup };
struct sHowTo {
  const char *heading;
  const char *text;
  eHowToIcon icon;
  int powerup;  // with kPowerup: the index in kPowerupFrames
};
const char *const kPowerupFrames[cMenu::kNumPowerupKinds] = {
    "gfx/powerups/gun/gun.txt", "gfx/powerups/special/special.txt",
    "gfx/powerups/punkte/punkte.txt", "gfx/powerups/life/life.txt"};
const sHowTo kHowTo[] = {
    {"YOUR SHIP",
     "Fly along the bottom row and shoot every enemy of the wave. A hit costs a life "
     "(in suicide mode points); then, and at each new wave, a shield keeps you safe "
     "for a moment.",
     eHowToIcon::kNone, 0},
    {"GUN CHARGE",
     "The gauge under your score is your gun's charge. Every burst uses some and it "
     "fills again by itself. Empty, the gun stays silent: fire in bursts.",
     eHowToIcon::kGauge, 0},
    {"SPECIALS",
     "Your special key fires your ship's heavy weapon. The icons under your lives "
     "count what is left, three at most.",
     eHowToIcon::kNone, 0},
    {"GUN POWER-UP", "Your gun one level stronger, up to its third.", eHowToIcon::kPowerup, 0},
    {"SPECIAL POWER-UP", "One more special.", eHowToIcon::kPowerup, 1},
    {"POINTS POWER-UP", "A big points bonus.", eHowToIcon::kPowerup, 2},
    {"LIFE POWER-UP", "One more life, five at most.", eHowToIcon::kPowerup, 3},
};
const int kHowToX = 140, kHowToWidth = 460;  // the text column
const int kHowToIconX = 40;                  // pictures, left of the text
const int kHowToTop = 72, kHowToGap = 6;     // pixels, first heading; between entries
const int kHowToBackY = 452;
const char kHowToBack[] = "ANY KEY OR CLICK: BACK TO THE MAIN MENU";

// The high score screen's hint on rows with a replay, where the name entry's
// prompt goes.
const int kWatchHintRight = 600, kWatchHintY = 56;
const char kWatchHint[] = "CLICK OR RETURN ON A MARKED ROW: WATCH IT";
const char kRefusedHint[] = "THAT REPLAY CANNOT BE PLAYED";

// The focus frame: a white band on the hotspot's edges with a dark line
// outside it, so that it shows on light and dark pictures and stands apart
// from the coloured borders the pictures give their entries.
const int kFocusBand = 3;  // pixels
const int kHoverBand = 1;  // pixels, a hotspot under the mouse the focus is not on
void drawframe(SDL_Surface *screen, const SDL_Rect &spot, int band, Uint32 colour, Uint32 dark) {
  const int left = spot.x - 1, top = spot.y - 1, right = spot.w + 1, bottom = spot.h + 1;
  const auto fill = [screen](int x, int y, int w, int h, Uint32 c) {
    SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
               static_cast<Uint16>(h)};
    SDL_FillRect(screen, &r, c);
  };
  const int w = right - left + 1, h = bottom - top + 1;
  fill(left - 1, top - 1, w + 2, 1, dark);
  fill(left - 1, bottom + 1, w + 2, 1, dark);
  fill(left - 1, top - 1, 1, h + 2, dark);
  fill(right + 1, top - 1, 1, h + 2, dark);
  fill(left, top, w, band, colour);
  fill(left, bottom - band + 1, w, band, colour);
  fill(left, top, band, h, colour);
  fill(right - band + 1, top, band, h, colour);
}
}  // namespace

VTX_SINGLETON_DEFINE(cMenu)

cMenu::cMenu()
    : menustate(kStateMaker),
      text_main{},
      text_gmode{},
      pselected(0),
      num_player(1),
      stageselected(0),
      playerselected(nullptr),
      scoreselected(1),
      focus(-1),
      focusscreen(-1),
      hovered(-1),
      scorerow(-1),
      brefused(false),
      brefusedship(false),
      bpointermoved(false),
      bmouseused(false),
      lastmousex(-1),
      lastmousey(-1),
      ownchoice{1, 0},
      idlesince(0),
      bidle(false),
      bnodemo(false) {}

cMenu::~cMenu() {
  releaseselection();
  cHScore::delInstance();
  cCredits::delInstance();
  cOptions::delInstance();
}

int cMenu::getplayerselected(int player) const {
  if (playerselected == nullptr || player < 0 || player >= num_player) return -1;
  return playerselected[player];
}

bool cMenu::load() {
  cHScore *hscore = cHScore::getInstance();
  cCredits *credits = cCredits::getInstance();

  if (!gfx_mouse.loadBMP(menufile("cursor.bmp"))) return false;
  gfx_mouse.setColorKey(0, 0, 0);
  for (int i = 0; i < kNumSprites; i++) {
    if (!gfx_sprite[i].loadBMP(menufile(kSpriteFiles[i]))) return false;
  }
  for (int i = 0; i < cSystem::kNumStageGroups; i++) {
    if (!gfx_stage[i].loadBMP(menufile(kStageFiles[i]))) return false;
  }
  // A ship's picture is named after it (tools/gen/Menu.cpp draws one per ship type).
  for (ShipType ship : allkinds<ShipType>()) {
    const std::string file = std::string(kShipTypes[ship].name) + ".bmp";
    if (!gfx_player[number(ship)].loadBMP(menufile(file.c_str()))) return false;
  }
  if (!hscore->load()) return false;
  if (!credits->load()) return false;

  playmusic();
  return true;
}

void cMenu::playmusic() {
  cSound *sound = cSound::getInstance();
  sound->stopogg();
  sound->playogg(cDataDir::path(kMenuMusic));
}

// A motion event alone is no proof: a full-screen switch or a new surface
// reports the pointer where it already was.
void cMenu::trackpointer() {
  const cKeyboard *keyboard = cKeyboard::getInstance();
  const int x = keyboard->getmousex(), y = keyboard->getmousey();
  bpointermoved = keyboard->mousemoved() && (x != lastmousex || y != lastmousey);
  lastmousex = x;
  lastmousey = y;
  bool keyed = false;
  for (const sInputEvent &event : keyboard->taken()) {
    keyed = keyed || event.type == sInputEvent::kKeyDown ||
            event.type == sInputEvent::kPadButtonDown || event.type == sInputEvent::kPadHat;
  }
  // The pointer shows while the mouse is what the player uses.
  if (bpointermoved) {
    bmouseused = true;
  } else if (keyed) {
    bmouseused = false;
  }
}

void cMenu::update() {
  trackpointer();
  if (attract()) return;
  switch (menustate) {
    case kStateTitle:
      update_startbild();
      break;
    case kStateMain:
      update_main();
      break;
    case kStateHighscore:
      update_highscore();
      break;
    case kStateMode:
      update_modi();
      break;
    case kStateStage:
      update_stageselect();
      break;
    case kStateShip:
      update_playerselect();
      break;
    case kStateCredits:
      update_credits();
      break;
    case kStateMaker:
      update_mirelux();
      break;
    case kStateOptions:
      update_options();
      break;
    case kStateHowTo:
      update_howto();
      break;
    default:
      break;
  }
}

void cMenu::render(SDL_Surface *screen) {
  switch (menustate) {
    case kStateTitle:
      render_startbild(screen);
      break;
    case kStateMain:
      render_main(screen);
      break;
    case kStateHighscore:
      render_highscore(screen);
      break;
    case kStateMode:
      render_modi(screen);
      break;
    case kStateStage:
      render_stageselect(screen);
      break;
    case kStateShip:
      render_playerselect(screen);
      break;
    case kStateCredits:
      render_credits(screen);
      break;
    case kStateMaker:
      render_mirelux(screen);
      break;
    case kStateOptions:
      render_options(screen);
      break;
    case kStateHowTo:
      render_howto(screen);
      break;
    default:
      break;
  }
}

bool cMenu::loadgamedata() {
  cPlayerMan *players = cPlayerMan::getInstance();
  cPowerupMan *powerups = cPowerupMan::getInstance();
  cSound *sound = cSound::getInstance();
  cUtil *util = cUtil::getInstance();
  cSystem *system = cSystem::getInstance();
  // The group the system was given: always the first in story mode.
  const int group = system->getgamemode() == cSystem::kModeStory ? 0 : stageselected;
  cReplayDeck *deck = cReplayDeck::getInstance();
  if (deck->playing()) {
    cRandom::restore(deck->tape().setup.seed, deck->tape().setup.drawn);
  } else {
    deck->startrecording(recordedsetup(group), cClock::real());
  }
  cDifficulty::setnumber(deck->tape().setup.difficulty);
  // Before the game's own pictures come in, so the two never take memory at once.
  evictpictures();

  bool ok = playerselected != nullptr && players->load(0, playerselected[0]) &&
            (num_player != 2 || players->load(1, playerselected[1]));
  if (ok) {
    releaseselection();
    ok = powerups->load() && loadfirstwave(group) && cWeaponMan::getInstance()->load() &&
         cEffectMan::getInstance()->load();
  }
  if (!ok) {
    // A half-loaded game must not run: back to the main menu, after the
    // loaders' own messages. The stage music was not started, so the menu's
    // goes on playing.
    releaseselection();
    system->setgamestate(cSystem::kStateMenu);
    menustate = kStateMain;
    cSystem::dropplaymanagers();
    if (!deck->playing()) deck->stop();
    return false;
  }
  sound->stopogg();
  sound->playogg(cSystem::grouptrack(group));
  util->updatetime();
  deck->setupdone(cClock::real());
  return true;
}

cReplay::sSetup cMenu::recordedsetup(int group) const {
  const cSystem *system = cSystem::getInstance();
  cReplay::sSetup setup;
  setup.mode = number(system->getgamemode());
  setup.group = group;
  setup.players = num_player;
  for (int i = 0; i < cSystem::kNumPlayers; ++i) {
    setup.ship[i] = getplayerselected(i) >= 0 ? getplayerselected(i) : 0;
    setup.keys[i] = system->getkeymap(i);
    setup.more[i] = system->getmorekeys(i);
    setup.pads[i] = system->getpadkeys(i);
  }
  setup.suicidestep = static_cast<Sint32>(system->getsuicidestep());
  setup.seed = cRandom::lastseed();
  setup.drawn = cRandom::drawn();
  setup.held = cKeyboard::getInstance()->heldstate();
  setup.difficulty = cSettings::number(Setting::kDifficulty);
  return setup;
}

void cMenu::setupreplay(const cReplay::sSetup &setup) {
  ownchoice = {num_player, stageselected};
  num_player = setup.players;
  choosemode(static_cast<GameMode>(setup.mode), kStateShip);
  stageselected = setup.group;
  if (setup.mode != number(GameMode::kStory)) cSystem::getInstance()->setactstage(setup.group);
  for (int i = 0; i < num_player; i++) playerselected[i] = setup.ship[i];
}

// The menu's pictures are not drawn during a game: their pages go back, and
// the menu reads them in again when it shows them (or a failed load returns to it).
void cMenu::evictpictures() const {
  gfx_mouse.evict();
  for (const cSprite &sprite : gfx_sprite) sprite.evict();
  for (const cSprite &sprite : gfx_stage) sprite.evict();
  for (const cSprite &sprite : gfx_player) sprite.evict();
}

void cMenu::newselection() {
  releaseselection();
  playerselected = TRACKED_NEW Sint32[num_player];
  for (int i = 0; i < num_player; i++) playerselected[i] = 0;
  pselected = 0;
  brefusedship = false;
}

void cMenu::releaseselection() {
  if (playerselected == nullptr) return;
  TRACKED_DELETE[] playerselected;
  playerselected = nullptr;
}

void cMenu::choosemode(GameMode mode, int nextstate) {
  cSystem *system = cSystem::getInstance();
  system->setgamemode(mode);
  system->newmatch();
  if (mode == cSystem::kModeStory) system->setactstage(0);
  menustate = nextstate;
  createships();
  newselection();
}

// Two ships start apart, each at its own place; a lone one where it always did.
void cMenu::createships() const {
  cPlayerMan *players = cPlayerMan::getInstance();
  if (!players->create(num_player)) return;
  for (int i = 0; i < num_player; i++) players->setstartx(i, cPlayerMan::startx(i, num_player));
}

void cMenu::replayended() {
  num_player = ownchoice.players;
  stageselected = ownchoice.stage;
}

// ---- attract mode

bool cMenu::attract() {
  const bool title = menustate == kStateTitle || menustate == kStateMaker;
  const Uint32 now = cClock::now();
  // Another screen, a game or a demo in between start the count afresh.
  if (!title || !bidle || cKeyboard::getInstance()->anyinput()) {
    idlesince = now;
    bidle = title;
    return false;
  }
  if (bnodemo || now - idlesince < kAttractIdleMs) return false;
  bidle = false;
  playdemo();
  return cSystem::getInstance()->getgamestate() == cSystem::kStatePlay;
}

void cMenu::playdemo() {
  const std::string path = cDataDir::path(kDemoFile);
  cReplay demo;
  const cReplay::eRefusal refusal = cReplay::load(path, demo);
  if (refusal != cReplay::eRefusal::kNone) {
    std::printf("no demo: %s: %s\n", path.c_str(), cReplay::reason(refusal));
    bnodemo = true;
    return;
  }
  // A demo whose game cannot be set up has said so; it would fail again.
  if (!cSystem::getInstance()->playreplay(demo, kStateTitle)) bnodemo = true;
}

// ---- title pictures

namespace {
// Return, Space, a click or pad button 0 leave a title picture, as they
// choose everywhere else; the click is used up here.
bool titleleft() {
  cKeyboard *keyboard = cKeyboard::getInstance();
  const bool clicked = keyboard->getmousepressed() > 0;
  return choosepressed() || clicked;
}
}  // namespace

void cMenu::update_mirelux() {
  const cKeyboard *keyboard = cKeyboard::getInstance();
  if (keyboard->keypressed(kKeyEscape)) cSystem::getInstance()->setgamestate(cSystem::kStateQuit);
  if (titleleft()) menustate = kStateTitle;
}

void cMenu::update_startbild() {
  const cKeyboard *keyboard = cKeyboard::getInstance();
  if (keyboard->keypressed(kKeyEscape)) cSystem::getInstance()->setgamestate(cSystem::kStateQuit);
  if (titleleft()) menustate = kStateMain;
}

void cMenu::render_mirelux(SDL_Surface *screen) {
  gfx_sprite[kSpriteMaker].render(screen, 0, 0);
  render_pressspace(screen);
}

void cMenu::render_startbild(SDL_Surface *screen) {
  gfx_sprite[kSpriteTitle].render(screen, 0, 0);
  render_pressspace(screen);
}

// ---- main menu

void cMenu::update_main() {
  const cKeyboard *keyboard = cKeyboard::getInstance();
  if (keyboard->keypressed(kKeyEscape)) cSystem::getInstance()->setgamestate(cSystem::kStateQuit);
  if (keyboard->keypressed(kKeyF1) || keyboard->keypressed(kKeyH)) {
    menustate = kStateHowTo;
    return;
  }
  const int keyed = focuschoice();
  for (int i = 0; i < kNumMainHotspots; i++) {
    const bool under = undermouse(kMainHotspots[i].rect);
    // A hidden pointer describes nothing; a click still reaches what lies under it.
    text_main[i] = under && bmouseused;
    if (!chosen(i, under, keyed)) continue;
    switch (i) {
      case 0:
        menustate = kStateCredits;
        break;
      case 1:
        menustate = kStateMode;
        break;
      case 2:
        menustate = kStateOptions;
        cOptions::getInstance()->open();
        break;
      case 3:
        menustate = kStateHighscore;
        break;
      default:
        break;
    }
  }
}

void cMenu::render_main(SDL_Surface *screen) {
  gfx_sprite[kSpriteMain].render(screen, 0, 0);
  cFont::getInstance()->setcolor(255, 255, 255);
  cFont::getInstance()->print(screen, kVersionX, kVersionY, "v%s", cSystem::kVersion);
  render_focus(screen);
  for (int player = 0; player < cSystem::kNumPlayers; ++player) {
    render_wrapped(screen, howtoplay(player), kMainKeysX[player], kMainKeysY,
                   kMainKeysWidth[player]);
  }
  cFont::getInstance()->print(screen, kGameKeysX, kGameKeysY, "%s", kGameKeys);
  cFont::getInstance()->print(screen, kHowToHintRight - cFont::getInstance()->textwidth(kHowToHint),
                              kHowToHintY, "%s", kHowToHint);
  for (int i = 0; i < kNumMainHotspots; i++) {
    if (text_main[i]) render_hovertext(screen, kMainHotspots[i].hover);
  }
  render_cursor(screen);
}

// ---- mode selection

void cMenu::update_modi() {
  if (cKeyboard::getInstance()->keypressed(kKeyEscape)) menustate = kStateMain;
  const int keyed = focuschoice();
  for (int i = 0; i < kNumModeHotspots; i++) {
    const bool under = undermouse(kModeHotspots[i].rect);
    // A hidden pointer describes nothing; a click still reaches what lies under it.
    text_gmode[i] = under && bmouseused;
    if (!chosen(i, under, keyed)) continue;
    switch (i) {
      case 0:
        menustate = kStateMain;
        break;
      case 1:
        num_player = num_player == 1 ? 2 : 1;
        break;
      case 2:
        choosemode(cSystem::kModeSuicide, kStateStage);
        break;
      case 3:
        choosemode(cSystem::kModeStory, kStateShip);
        break;
      case 4:
        choosemode(cSystem::kModeEndless, kStateStage);
        break;
      default:
        break;
    }
  }
}

void cMenu::render_modi(SDL_Surface *screen) {
  gfx_sprite[kSpriteMode].render(screen, 0, 0);
  gfx_sprite[num_player == 1 ? kSpriteOnePlayer : kSpriteTwoPlayers].render(screen, kPlayersIconX,
                                                                            kPlayersIconY);
  render_focus(screen);
  for (int i = 0; i < kNumModeHotspots; i++) {
    if (text_gmode[i]) render_hovertext(screen, kModeHotspots[i].hover);
  }
  render_cursor(screen);
}

// ---- stage selection

void cMenu::update_stageselect() {
  if (cKeyboard::getInstance()->keypressed(kKeyEscape)) menustate = kStateMode;
  const int keyed = focuschoice();
  for (int i = 0; i < kNumPickHotspots; i++) {
    if (!chosen(i, undermouse(kPickHotspots[i]), keyed)) continue;
    if (i == kPickPrevious && stageselected > 0) stageselected--;
    if (i == kPickNext && stageselected < cSystem::kNumStageGroups - 1) stageselected++;
    if (i == kPickConfirm) {
      menustate = kStateShip;
      cSystem::getInstance()->setactstage(stageselected);
      // An escape from the ship selection destroyed the ships; the way back
      // to it through here chooses no mode, so they are made again.
      if (cPlayerMan::getInstance()->getnum() != num_player) createships();
    }
  }
}

void cMenu::render_stageselect(SDL_Surface *screen) {
  gfx_sprite[kSpriteStage].render(screen, 0, 0);
  if (stageselected >= 0 && stageselected < cSystem::kNumStageGroups) {
    gfx_stage[stageselected].render(screen, kPictureX, kPictureY);
  }
  render_focus(screen);
  render_cursor(screen);
}

// ---- ship selection

void cMenu::update_playerselect() {
  if (cKeyboard::getInstance()->keypressed(kKeyEscape)) {
    brefusedship = false;
    // Player two's Escape hands the choice back to player one, whose ship stays chosen.
    if (pselected == 1) {
      pselected = 0;
      focusscreen = -1;
      return;
    }
    menustate =
        cSystem::getInstance()->getgamemode() == cSystem::kModeStory ? kStateMode : kStateStage;
    cPlayerMan::delInstance();
  }
  const int keyed = focuschoice();
  for (int i = 0; i < kNumPickHotspots; i++) {
    if (!chosen(i, undermouse(kPickHotspots[i]), keyed)) continue;
    if (playerselected == nullptr) continue;
    Sint32 &ship = playerselected[pselected];
    if (i == kPickPrevious && ship > 0) ship--;
    if (i == kPickNext && ship < kNumShipTypes - 1) ship++;
    brefusedship = false;
    if (i != kPickConfirm) continue;
    if (num_player == 1) {
      cSystem::getInstance()->setgamestate(cSystem::kStatePlay);
      loadgamedata();
    } else if (pselected == 0) {
      pselected = 1;
      playerselected[1] = freeship(playerselected[1]);
      focusscreen = -1;
    } else if (playerselected[1] != playerselected[0]) {
      cSystem::getInstance()->setgamestate(cSystem::kStatePlay);
      loadgamedata();
      pselected = 0;
    } else {
      brefusedship = true;
    }
  }
}

Sint32 cMenu::freeship(Sint32 from) const {
  if (playerselected == nullptr || playerselected[0] != from) return from;
  // The nearest ship after player one's, else the one before it.
  return from + 1 < kNumShipTypes ? from + 1 : from - 1;
}

bool cMenu::shiptaken() const {
  return pselected == 1 && playerselected != nullptr && num_player == 2 &&
         playerselected[1] == playerselected[0];
}

std::string cMenu::shipnote() const {
  if (!shiptaken()) return "";
  const std::string ship = upper(kShipTypes[kindof<ShipType>(playerselected[0])].name);
  return brefusedship ? "PLAYER ONE FLIES " + ship + ": CHOOSE ANOTHER SHIP"
                      : ship + " IS PLAYER ONE'S SHIP";
}

void cMenu::render_playerselect(SDL_Surface *screen) {
  gfx_sprite[pselected == 0 ? kSpriteShip1 : kSpriteShip2].render(screen, 0, 0);
  const int ship = getplayerselected(pselected);
  if (ship >= 0 && ship < kNumShipTypes) gfx_player[ship].render(screen, kPictureX, kPictureY);
  render_focus(screen);
  const std::string pad = padhelp(pselected);
  render_wrapped(screen, howtoplay(pselected) + (pad.empty() ? "" : "\n" + pad), kShipKeysX,
                 kShipKeysY, kShipKeysWidth);
  const std::string note = shipnote();
  if (!note.empty()) {
    cFont *font = cFont::getInstance();
    if (brefusedship) font->setcolor(255, 64, 64);
    font->print(screen, kHoverCentreX - font->textwidth(note) / 2, kHoverY, "%s", note.c_str());
    font->setcolor(255, 255, 255);
  }
  render_cursor(screen);
}

// ---- options

// Escape comes back with the focus still on OPTIONS.
void cMenu::update_options() {
  if (!cOptions::getInstance()->update()) menustate = kStateMain;
}

void cMenu::render_options(SDL_Surface *screen) {
  cOptions::getInstance()->render(screen);
  render_cursor(screen);
}

// ---- how to play

void cMenu::loadhowto() {
  if (bhowtoloaded) return;
  bhowtoloaded = true;
  // Quietly without what a smaller data tree leaves out.
  auto present = [](const std::string &path) { return std::ifstream(path).good(); };
  const std::string picture = menufile("howto.bmp");
  bhowtopicture = present(picture) && gfx_howto.loadBMP(picture);
  for (int i = 0; i < kNumPowerupKinds; i++) {
    const std::string path = cDataDir::path(kPowerupFrames[i]);
    bpowerup[i] = present(path) && gfx_powerup[i].load(path);
    if (!bpowerup[i]) continue;
    gfx_powerup[i].setColorKey(0, 0, 0);
    anim_powerup[i].setMaxNum(gfx_powerup[i].getMaxNum());
    anim_powerup[i].setLooped(true);
    anim_powerup[i].setDelay(kPowerupFrameMs);
  }
  const std::string gauge = cDataDir::path("gfx/display/m4.bmp");
  bgauge = present(gauge) && gfx_gauge.loadBMP(gauge);
  if (bgauge) gfx_gauge.setColorKey(0, 0, 0);
}

// Any key, click or pad button goes back: the page only explains.
void cMenu::update_howto() {
  cKeyboard *keyboard = cKeyboard::getInstance();
  bool pressed = keyboard->getmousepressed() > 0;
  for (const sInputEvent &event : keyboard->taken()) {
    pressed =
        pressed || event.type == sInputEvent::kKeyDown || event.type == sInputEvent::kPadButtonDown;
  }
  for (cAnim &anim : anim_powerup) anim.update();
  if (pressed) menustate = kStateMain;
}

void cMenu::render_howto(SDL_Surface *screen) {
  loadhowto();
  if (bhowtopicture) {
    gfx_howto.render(screen, 0, 0);
  } else {
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  }
  cFont *font = cFont::getInstance();
  int y = kHowToTop;
  for (const sHowTo &entry : kHowTo) {
    if (entry.icon == eHowToIcon::kGauge && bgauge) gfx_gauge.render(screen, kHowToIconX, y);
    if (entry.icon == eHowToIcon::kPowerup && bpowerup[entry.powerup]) {
      gfx_powerup[entry.powerup].render(screen, &anim_powerup[entry.powerup], kHowToIconX, y);
    }
    font->setcolor(255, 220, 120);
    font->print(screen, kHowToX, y, "%s", entry.heading);
    y += kLineSkip;
    font->setcolor(255, 255, 255);
    for (const std::string &line : wordlines(entry.text, kHowToWidth)) {
      font->print(screen, kHowToX, y, "%s", line.c_str());
      y += kLineSkip;
    }
    y += kHowToGap;
  }
  font->setcolor(255, 0, 0);
  font->print(screen, kHoverCentreX - font->textwidth(kHowToBack) / 2, kHowToBackY, "%s",
              kHowToBack);
  font->setcolor(255, 255, 255);
  render_cursor(screen);
}

// ---- high score list

void cMenu::update_highscore() {
  cHScore *hscore = cHScore::getInstance();
  cKeyboard *keyboard = cKeyboard::getInstance();
  const bool naming = hscore->entername();
  const int namedtable = hscore->getentrytable(), namedrow = hscore->getscorepos();
  if (naming) hscore->update();
  if (naming && !hscore->entername()) {
    // The row just named takes the focus: Return on it plays its game again.
    scoreselected = namedtable + 1;
    hscore->setmode(scoreselected);
    scorerow = namedrow;
  }
  if (keyboard->keypressed(kKeyEscape)) {
    hscore->save();
    menustate = kStateMain;
    brefused = false;
    return;
  }
  const int table = scoreselected - 1;
  const int pointed = watchablerow(table);
  if (bpointermoved && pointed >= 0) scorerow = pointed;
  if (!hscore->haswatch(table, scorerow)) scorerow = -1;
  if (keyboard->getmousepressed() > 0) {
    if (pointed >= 0 && !naming) {
      watch(table, pointed);
      return;
    }
    pagetables(1);
  }
  // While a name is typed every key belongs to it. Otherwise Up and Down walk
  // the rows that can be watched and the other focus keys page through the tables.
  if (naming) return;
  const std::vector<eMove> moves = focusmoves();
  const int rowsteps = countmoves(moves, eMove::kDown) - countmoves(moves, eMove::kUp);
  const int steps = countmoves(moves, eMove::kNext) + countmoves(moves, eMove::kRight) -
                    countmoves(moves, eMove::kPrevious) - countmoves(moves, eMove::kLeft);
  if (rowsteps != 0 && !steprow(table, rowsteps)) pagetables(rowsteps);
  if (steps != 0) pagetables(steps);
  if (scorerow >= 0 && choosepressed()) watch(table, scorerow);
}

void cMenu::pagetables(int steps) {
  const int n = cHScore::kNumTables;
  scoreselected = ((scoreselected - 1 + steps) % n + n) % n + 1;
  cHScore::getInstance()->setmode(scoreselected);
  scorerow = -1;
  brefused = false;
}

int cMenu::watchablerow(int table) const {
  const cHScore *hscore = cHScore::getInstance();
  for (int row = 0; row < cHScore::kNumRows; row++) {
    if (hscore->haswatch(table, row) && undermouse(cHScore::rowrect(row))) return row;
  }
  return -1;
}

bool cMenu::steprow(int table, int steps) {
  const cHScore *hscore = cHScore::getInstance();
  std::vector<int> rows;
  for (int row = 0; row < cHScore::kNumRows; row++) {
    if (hscore->haswatch(table, row)) rows.push_back(row);
  }
  if (rows.empty()) return false;
  const auto at = std::find(rows.begin(), rows.end(), scorerow);
  const int n = static_cast<int>(rows.size());
  const int from = at == rows.end() ? (steps > 0 ? -1 : n) : static_cast<int>(at - rows.begin());
  scorerow = rows[static_cast<size_t>(((from + steps) % n + n) % n)];
  return true;
}

void cMenu::watch(int table, int row) {
  cSound::getInstance()->playwav(Sample::kClick);
  cReplay replay;
  brefused = !cHScore::getInstance()->replayof(table, row, replay);
  if (!brefused) cSystem::getInstance()->playreplay(replay, kStateHighscore);
}

void cMenu::render_highscore(SDL_Surface *screen) {
  gfx_sprite[kSpriteHighscore].render(screen, 0, 0);
  cHScore *hscore = cHScore::getInstance();
  hscore->render(screen);
  const int table = scoreselected - 1;
  cFont *font = cFont::getInstance();
  bool any = false;
  for (int row = 0; row < cHScore::kNumRows; row++) any = any || hscore->haswatch(table, row);
  if (scorerow >= 0 && hscore->haswatch(table, scorerow)) {
    drawframe(screen, cHScore::rowrect(scorerow), kHoverBand,
              SDL_MapRGB(screen->format, 255, 255, 255), SDL_MapRGB(screen->format, 0, 0, 0));
  }
  if (any && !(hscore->entername() && hscore->getentrytable() == table)) {
    const char *hint = brefused ? kRefusedHint : kWatchHint;
    font->setcolor(255, 255, 255);
    font->print(screen, kWatchHintRight - font->textwidth(hint), kWatchHintY, "%s", hint);
  }
  font->setcolor(255, 255, 255);
  render_cursor(screen);
}

// ---- credits

void cMenu::update_credits() {
  cCredits::getInstance()->update();
  if (cKeyboard::getInstance()->keypressed(kKeyEscape))
    cSystem::getInstance()->setgamestate(cSystem::kStateQuit);
}

void cMenu::render_credits(SDL_Surface *screen) {
  gfx_sprite[kSpriteCredits].render(screen, 0, 0);
  cCredits::getInstance()->render(screen);
}

// ---- shared drawing

// The prompt of both title pictures.
void cMenu::render_pressspace(SDL_Surface *screen) {
  cFont *font = cFont::getInstance();
  font->setcolor(255, 0, 0);
  font->print(screen, kPressSpaceX, kPressSpaceY, "PRESS SPACE");
  font->setcolor(255, 255, 255);
}

void cMenu::render_hovertext(SDL_Surface *screen, const char *text) {
  cFont *font = cFont::getInstance();
  font->setcolor(255, 255, 255);
  font->print(screen, kHoverCentreX - font->textwidth(text) / 2, kHoverY, "%s", text);
}

// ---- keyboard and pad focus

int cMenu::getfocus() const { return focusscreen == menustate ? focus : -1; }

int cMenu::focuschoice() {
  const sSpots spots = screenspots(menustate);
  if (spots.count == 0) return -1;
  if (focusscreen != menustate) {
    focusscreen = menustate;
    focus = spots.first;
  }
  hovered = -1;
  for (int i = 0; i < spots.count && hovered < 0; i++) {
    if (bmouseused && undermouse(spots.rect[i])) hovered = i;
  }
  // Only a moving mouse takes the focus: one that stands still over a new
  // screen leaves it on the main choice.
  if (bpointermoved && hovered >= 0) focus = hovered;
  for (eMove move : focusmoves()) {
    if (move == eMove::kNext || move == eMove::kPrevious) {
      focus = neighbour(spots, focus, move == eMove::kNext ? 1 : -1);
    } else {
      focus = towards(spots, focus, move);
    }
  }
  return choosepressed() ? focus : -1;
}

void cMenu::render_focus(SDL_Surface *screen) {
  const sSpots spots = screenspots(menustate);
  const int at = getfocus();
  const Uint32 dark = SDL_MapRGB(screen->format, 0, 0, 0);
  if (hovered >= 0 && hovered < spots.count && hovered != at && focusscreen == menustate)
    drawframe(screen, spots.rect[hovered], kHoverBand, SDL_MapRGB(screen->format, 255, 255, 255),
              dark);
  if (at >= 0 && at < spots.count)
    drawframe(screen, spots.rect[at], kFocusBand, SDL_MapRGB(screen->format, 255, 255, 255), dark);
}

// ---- how to play

std::string cMenu::howtoplay(int player) {
  if (player < 0 || player >= cSystem::kNumPlayers) return "";
  const cSystem *system = cSystem::getInstance();
  const KEYMAP &keys = system->getkeymap(player);
  const sMoreKeys &more = system->getmorekeys(player);
  return std::string(kPlayerNames[player]) + ": " + keynames(keys.left, more.left) + "/" +
         keynames(keys.right, more.right) + " MOVE, " + keynames(keys.shot, more.shot) + " FIRE, " +
         keynames(keys.special, more.special) + " SPECIAL";
}

std::string cMenu::padhelp(int player) {
  if (!cKeyboard::getInstance()->pads().plugged(player)) return "";
  const sPadKeys &pad = cSystem::getInstance()->getpadkeys(player);
  return "PAD: " + cGamepad::buttonname(player, pad.shot) + " FIRE, " +
         cGamepad::buttonname(player, pad.special) + " SPECIAL, " +
         cGamepad::buttonname(player, pad.pause) + " PAUSE";
}

std::string cMenu::pausehint() {
  // P and Escape are the game's own keys in play, never rebound.
  std::vector<std::string> resume = {"P"};
  const cGamepad &pads = cKeyboard::getInstance()->pads();
  for (int pad = 0; pad < cGamepad::kMaxPads && pad < cSystem::kNumPlayers; pad++) {
    if (!pads.plugged(pad)) continue;
    const std::string name =
        cGamepad::buttonname(pad, cSystem::getInstance()->getpadkeys(pad).pause);
    if (std::find(resume.begin(), resume.end(), name) == resume.end()) resume.push_back(name);
  }
  std::string keys = resume.front();
  for (size_t i = 1; i < resume.size(); i++)
    keys += (i + 1 == resume.size() ? " OR " : ", ") + resume[i];
  return keys + " TO PLAY ON - ESC TO LEAVE THE GAME";
}

// Each "\n" in `text` starts a new line too.
void cMenu::render_wrapped(SDL_Surface *screen, const std::string &text, int x, int y, int width) {
  cFont *font = cFont::getInstance();
  font->setcolor(255, 255, 255);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    for (const std::string &line : wraplines(text.substr(start, end - start), width)) {
      font->print(screen, x, y, "%s", line.c_str());
      y += kLineSkip;
    }
    start = end + 1;
  }
}

void cMenu::render_cursor(SDL_Surface *screen) {
  if (!bmouseused) return;
  cKeyboard *keyboard = cKeyboard::getInstance();
  gfx_mouse.render(screen, keyboard->getmousex(), keyboard->getmousey());
}
