/*
 * Plays the game through its own event queue: frame() first sends the releases left from the frame
 * before, notes whether a game has just begun or ended, then hands over to play() or menu(). Both
 * read the game's state and act by pushing SDL events, so a decision takes effect later. tap() and
 * click() queue their release, while hold() keeps keys down across frames. All random choices
 * share one generator, so adding or reordering a draw changes the rest of a seeded run.
 */
#include "tests/reliability/Bot.h"

#include "enemies/cEnemyMan.h"
#include "frontend/cHScore.h"
#include "frontend/cMenu.h"
#include "players/cPlayerMan.h"
#include "tests/harness/SystemProbe.h"

namespace {
constexpr int kPlay = 1;
// Points well inside the menu hotspots.
constexpr int kNewGame[] = {320, 150};
constexpr int kOptions[] = {120, 260};
constexpr int kHighScores[] = {500, 260};
constexpr int kPlayers[] = {110, 50};
constexpr int kBack[] = {310, 360};
constexpr int kModeSpot[][2] = {{0, 0}, {100, 260}, {500, 260}, {310, 160}};  // by mode
constexpr int kPrevious[] = {100, 260};
constexpr int kNext[] = {500, 260};
constexpr int kConfirm[] = {310, 360};
// The order in which games are set up: every mode with one and two players.
constexpr int kGameModes[] = {1, 2, 3, 1, 2, 3};
constexpr int kGamePlayers[] = {1, 1, 1, 2, 2, 2};
constexpr int kGameKinds = 6;
static_assert(sizeof kGameModes / sizeof *kGameModes == kGameKinds, "one mode per kind");
static_assert(sizeof kGamePlayers / sizeof *kGamePlayers == kGameKinds, "one count per kind");

constexpr int kAim = 8;              // pixels off target before the ship turns
constexpr int kShipHalf = 25;        // about half a ship's width, pixels
constexpr int kEnemyHalf = 30;       // about half an enemy's width, pixels
constexpr int kSpecialChance = 400;  // one frame in this many throws a special
constexpr int kPauseChance = 3000;
constexpr int kEscapeChance = 60000;
constexpr int kNoiseChance = 6;
constexpr SDLKey kLetters[] = {SDLK_a, SDLK_k, SDLK_q, SDLK_z, SDLK_SPACE, SDLK_BACKSPACE};

cMenu *themenu() { return cMenu::getInstance(); }
bool playing() { return cSystemProbe::gamestate() == kPlay; }
}  // namespace

Bot::Bot(unsigned seed, long maxgameframes, int firstkind)
    : rng(seed), gamecap(maxgameframes), nextgame(firstkind) {}

// frame() empties this queue before play() or menu() can add to it, so it holds one frame's
// releases; beyond kMaxLater a release is dropped.
void Bot::afterwards(const SDL_Event &e) {
  if (numlater < kMaxLater) later[numlater++] = e;
}

void Bot::tap(SDLKey key) {
  SDL_Event e{};
  e.key.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
  e.key.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  afterwards(e);
}

// Sends an event only when the wanted state differs from held, so steer() can call it each frame
// without flooding the queue. The range check also keeps the index into held valid.
void Bot::hold(SDLKey key, bool down) {
  if (key <= SDLK_UNKNOWN || key >= SDLK_LAST || held[key] == down) return;
  held[key] = down;
  SDL_Event e{};
  e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

void Bot::click(int x, int y) {
  SDL_Event e{};
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<Uint16>(x);
  e.motion.y = static_cast<Uint16>(y);
  SDL_PushEvent(&e);
  SDL_Event b{};
  b.button.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_LEFT;
  b.button.state = SDL_PRESSED;
  b.button.x = e.motion.x;
  b.button.y = e.motion.y;
  SDL_PushEvent(&b);
  b.button.type = SDL_MOUSEBUTTONUP;
  b.button.state = SDL_RELEASED;
  afterwards(b);
}

void Bot::releaseall() {
  for (int k = 0; k < SDLK_LAST; ++k) hold(static_cast<SDLKey>(k), false);
}

void Bot::frame() {
  ++count.frames;
  for (int i = 0; i < numlater; ++i) SDL_PushEvent(&later[i]);
  numlater = 0;
  const bool now = playing();
  if (now && !wasplaying) {
    ++count.games;
    ++count.gamesbymode[cSystem::getInstance()->getgamemode() & 3];
    ++count.gamesbyplayers[cPlayerMan::getInstance()->getnum() == 2 ? 2 : 1];
    gameframes = 0;
    pausefor = 0;
  }
  // steer() no longer runs once the game is over, so keys it still holds would stay down in the
  // menus.
  if (!now && wasplaying) releaseall();
  wasplaying = now;
  if (now) {
    play();
  } else {
    menu();
  }
}

void Bot::play() {
  ++count.playframes;
  ++gameframes;
  const bool nextwave = cSystem::getInstance()->getnextwave();
  // Counts only the change from false to true: a flag that stays up for 50 frames adds one wave.
  count.wavescleared += nextwave && !wasnextwave;
  wasnextwave = nextwave;
  for (int i = 0; i < cPlayerMan::getInstance()->getnum(); ++i) {
    const long score = cPlayerMan::getInstance()->getscore(i);
    if (score > count.bestscore) count.bestscore = score;
  }
  if (cSystemProbe::bpause()) ++count.pausedframes;
  // Once leaving or past the cap, this repeats each frame until play ends, and steering is
  // skipped. With a cap of 100, frame 101 is the first to send Escape.
  if (leaving || gameframes > gamecap || chance(kEscapeChance)) {
    ++count.escapes;
    tap(SDLK_ESCAPE);
    return;
  }
  // The second tap of p ends the pause, 10 to 209 play frames after the first; until then no new
  // pause can start.
  if (pausefor > 0 && --pausefor == 0) tap(SDLK_p);
  if (pausefor == 0 && chance(kPauseChance)) {
    ++count.pauses;
    pausefor = 10 + roll(200);
    tap(SDLK_p);
  }
  cPlayerMan *players = cPlayerMan::getInstance();
  for (int i = 0; i < players->getnum(); ++i) {
    if (players->alive(i)) steer(i);
  }
  noise(true);
}

void Bot::steer(int player) {
  const KEYMAP &keys = cSystem::getInstance()->getkeymap(player);
  const int x = cPlayerMan::getInstance()->getposx(player) + kShipHalf;
  // The diving enemy if there is one, else the nearest by x.
  int target = -1, best = 1 << 30;
  for (int i = 0; i < kEnemySlots; ++i) {
    cEnemy *enemy = cEnemyMan::getInstance()->getenemy(i);
    if (enemy == nullptr || !enemy->getalive()) continue;
    const int ex = enemy->getposx() + kEnemyHalf;
    // An attacking enemy gets -1, below any real distance, so the first one by slot wins. Without
    // one, x at 300 and enemies at 340 and 250 give 40 and 50, and 340 is chosen.
    const int distance = enemy->getattack() ? -1 : (ex > x ? ex - x : x - ex);
    if (distance < best) {
      best = distance;
      target = ex;
    }
  }
  // Now and then wander off instead.
  if (target < 0 || chance(20)) target = roll(640);
  const SDLKey left = static_cast<SDLKey>(keys.left), right = static_cast<SDLKey>(keys.right);
  // The dead band of kAim on each side stops the ship from jittering: with x at 300, a target of
  // 309 presses right, 291 left, and 292 to 308 neither.
  hold(right, target > x + kAim);
  hold(left, target < x - kAim);
  const SDLKey shot = static_cast<SDLKey>(keys.shot);
  // A held shot is let go in one frame of 40 and an idle one pressed in one of 3, which gives long
  // bursts with short gaps.
  if (shot > SDLK_UNKNOWN && shot < SDLK_LAST) hold(shot, held[shot] ? !chance(40) : chance(3));
  if (chance(kSpecialChance)) {
    ++count.specials;
    tap(static_cast<SDLKey>(keys.special));
  }
}

void Bot::noise(bool inplay) {
  if (!chance(kNoiseChance)) return;
  ++count.noise;
  SDL_Event e{};
  switch (roll(inplay ? 4 : 2)) {
    case 0: {  // any key but the two that end or freeze things
      SDLKey key;
      do key = static_cast<SDLKey>(1 + roll(SDLK_LAST - 1));
      while (key == SDLK_ESCAPE || key == SDLK_p);
      e.key.type = chance(2) ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = e.key.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = key;
      break;
    }
    case 1:
      e.motion.type = SDL_MOUSEMOTION;
      e.motion.x = static_cast<Uint16>(roll(700));
      e.motion.y = static_cast<Uint16>(roll(520));
      break;
    default:  // buttons, only where they change nothing but the pending click
      e.button.type = chance(2) ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = static_cast<Uint8>(1 + roll(5));
      e.button.x = static_cast<Uint16>(roll(640));
      e.button.y = static_cast<Uint16>(roll(480));
      break;
  }
  SDL_PushEvent(&e);
}

void Bot::highscores() {
  cHScore *tables = cHScore::getInstance();
  if (tables->entername()) {
    if (lettersleft < 0) lettersleft = roll(14);
    // One key per call: a roll of 2 types at 2 and at 1, then presses Return at 0 and resets to
    // -1, so the next name rolls a new length.
    if (lettersleft-- > 0) {
      tap(kLetters[roll(sizeof kLetters / sizeof *kLetters)]);
    } else {
      ++count.names;
      tap(SDLK_RETURN);
      lettersleft = -1;
    }
    return;
  }
  if (!leaving && chance(3)) {
    click(320, 240);  // shows the next table
  } else {
    tap(SDLK_ESCAPE);
  }
}

void Bot::menu() {
  cMenu *menu = themenu();
  // The options screen is only looked at: the bot's noise keys would change settings.
  if (menu->getmenustate() == cMenu::kStateOptions) {
    if (wait > 0) {
      --wait;
    } else {
      tap(SDLK_ESCAPE);
      wait = 2;
    }
    return;
  }
  noise(false);
  if (wait > 0) {
    --wait;
    return;
  }
  // Leaves 2 to 4 idle frames, so the next action comes 3 to 5 frames on, when the menu has had
  // time to react.
  wait = 2 + roll(3);
  const int kind = nextgame % kGameKinds;
  switch (menu->getmenustate()) {
    case cMenu::kStateMaker:
    case cMenu::kStateTitle:
      tap(leaving ? SDLK_ESCAPE : SDLK_SPACE);
      break;
    case cMenu::kStateMain:
      // The second draw is made only when the first fails: 1 in 12 visits opens the high scores,
      // 11 in 144 the options, and 121 in 144 a new game.
      if (leaving) {
        tap(SDLK_ESCAPE);
      } else if (chance(12)) {
        click(kHighScores[0], kHighScores[1]);
      } else if (chance(12)) {
        click(kOptions[0], kOptions[1]);
      } else {
        click(kNewGame[0], kNewGame[1]);
      }
      break;
    case cMenu::kStateHighscore:
      highscores();
      break;
    case cMenu::kStateMode:
      // The player count is settled first and read again at the next action. nextgame moves on
      // only with the click on a mode, so going back keeps the same kind.
      if (leaving || chance(30)) {
        click(kBack[0], kBack[1]);
      } else if (menu->getnumplayer() != kGamePlayers[kind]) {
        click(kPlayers[0], kPlayers[1]);
      } else {
        const int mode = kGameModes[kind];
        click(kModeSpot[mode][0], kModeSpot[mode][1]);
        ++nextgame;
      }
      break;
    case cMenu::kStateStage:
      if (leaving) {
        tap(SDLK_ESCAPE);
      } else if (chance(3)) {
        click(chance(2) ? kPrevious[0] : kNext[0], kPrevious[1]);
      } else {
        click(kConfirm[0], kConfirm[1]);
      }
      break;
    case cMenu::kStateShip: {
      const int chooser = menu->getpselected();
      // With both players on the same ship, the second moves off before confirming: choices 0 and
      // 1 go to the next ship, higher ones to the previous.
      const bool clash = chooser == 1 && menu->getplayerselected(1) == menu->getplayerselected(0);
      if (leaving) {
        tap(SDLK_ESCAPE);
      } else if (clash) {
        click(menu->getplayerselected(1) < 2 ? kNext[0] : kPrevious[0], kNext[1]);
      } else if (chance(3)) {
        click(chance(2) ? kPrevious[0] : kNext[0], kPrevious[1]);
      } else {
        click(kConfirm[0], kConfirm[1]);
      }
      break;
    }
    default:  // the credits: only escape leaves them, and it ends the program
      tap(SDLK_ESCAPE);
      break;
  }
}
