// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Golden replays: recorded sessions of the real game (the input events of
// every frame; the clock is the game's own 20 ms pacing on the fake clock and
// the random sequence is seeded) are replayed headless on a copy of the
// shipped data, and the per-frame trace they produce must equal the trace
// committed next to them. A change of game behaviour shows up as a diff here.
//
// Re-recording (events and traces from the bot, written into the source
// tree): VTX_REPLAY_RECORD=1 ctest -R test_replay — then review and commit
// the diff together with the change that explains it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/cReplayDeck.h"
#include "core/cSystem.h"
#include "enemies/cEnemyMan.h"
#include "frontend/cHScore.h"
#include "frontend/cMenu.h"
#include "platform/cEvents.h"
#include "platform/cPlayerDir.h"
#include "platform/cVideo.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/SystemProbe.h"
#include "tests/reliability/Bot.h"
#include "tests/reliability/DataCopy.h"
#include "tests/reliability/FlipHook.h"

namespace {
constexpr Uint32 kStartMs = 100000;
constexpr long kTailFrames = 600;  // after the last event, to reach the end

struct Session {
  const char *name;
  unsigned seed;
  int firstkind;  // Bot: 0 suicide, 1 endless, 2 story; +3 for two players
  long frames;    // recorded frames before the bot heads for the exit
};
const Session kSessions[] = {
    {"suicide-one", 3, 0, 2500},
    {"endless-two", 5, 4, 2500},
    {"story-one", 8, 2, 3000},
};

void PrintTo(const Session &s, std::ostream *os) { *os << s.name; }

struct Recorded {
  long frame;
  sInputEvent event;
};

// What the recorder sees of every event the bot pushes.
std::vector<Recorded> *g_recording = nullptr;
long g_frame = 0;

void record(const sInputEvent &event) {
  if (g_recording != nullptr) g_recording->push_back({g_frame, event});
}

std::string eventline(const Recorded &r) {
  const sInputEvent &e = r.event;
  char line[96];
  switch (e.type) {
    case sInputEvent::kKeyDown:
    case sInputEvent::kKeyUp:
      std::snprintf(line, sizeof line, "%ld %s %d", r.frame,
                    e.type == sInputEvent::kKeyDown ? "kd" : "ku", e.key);
      break;
    case sInputEvent::kMouseMotion:
      std::snprintf(line, sizeof line, "%ld mm %d %d", r.frame, e.x, e.y);
      break;
    default:
      std::snprintf(line, sizeof line, "%ld %s %d %d %d", r.frame,
                    e.type == sInputEvent::kMouseDown ? "bd" : "bu", e.index, e.x, e.y);
      break;
  }
  return line;
}

bool parseevent(const std::string &line, Recorded &r) {
  char kind[3] = {};
  int a = 0, b = 0, c = 0;
  const int got = std::sscanf(line.c_str(), "%ld %2s %d %d %d", &r.frame, kind, &a, &b, &c);
  if (got < 3) return false;
  sInputEvent e;
  const std::string k = kind;
  if (k == "kd" || k == "ku") {
    e.type = k == "kd" ? sInputEvent::kKeyDown : sInputEvent::kKeyUp;
    e.key = a;
  } else if (k == "mm" && got == 4) {
    e.type = sInputEvent::kMouseMotion;
    e.x = a;
    e.y = b;
  } else if ((k == "bd" || k == "bu") && got == 5) {
    e.type = k == "bd" ? sInputEvent::kMouseDown : sInputEvent::kMouseUp;
    e.index = a;
    e.x = b;
    e.y = c;
  } else {
    return false;
  }
  r.event = e;
  return true;
}

// FNV-1a over the positions of everything moving that the line doesn't spell out.
struct Fold {
  unsigned hash = 2166136261u;
  void add(int v) {
    for (int i = 0; i < 4; ++i)
      hash = (hash ^ ((static_cast<unsigned>(v) >> (8 * i)) & 0xff)) * 16777619u;
  }
};

// One frame: game and menu state, mode and wave; per ship x, lives, specials,
// charge and score; live enemies and projectiles with a fold of their
// positions and kinds.
std::string traceline() {
  std::ostringstream line;
  const GameState state = cSystemProbe::gamestate();
  line << "g" << number(state) << " m" << cMenu::getInstance()->getmenustate();
  if (state != GameState::kPlay) return line.str();
  const cSystem *sys = cSystem::getInstance();
  line << " mode" << number(sys->getgamemode()) << " w" << cSystemProbe::act_stage()
       << (sys->getnextwave() ? " next" : "") << (sys->getgameover() ? " over" : "")
       << (cSystemProbe::bpause() ? " pause" : "");
  cPlayerMan *players = cPlayerMan::getInstance();
  for (int i = 0; i < players->getnum(); ++i) {
    const cPlayer *ship = players->getplayer(i);
    line << " | " << ship->getposx() << " " << ship->getlives() << " " << ship->getspecials() << " "
         << ship->getcharge() << " " << ship->getscore();
  }
  Fold fold;
  int enemies = 0;
  for (int i = 0; i < kEnemySlots; ++i) {
    const cEnemy *enemy = cEnemyMan::getInstance()->getenemy(i);
    if (enemy == nullptr || !enemy->getalive()) continue;
    ++enemies;
    fold.add(i);
    fold.add(enemy->getposx());
    fold.add(enemy->getposy());
    fold.add(enemy->getenergy());
  }
  int shots = 0;
  for (const cWeapon &shot : cWeaponMan::getInstance()->getweapons()) {
    ++shots;
    fold.add(shot.getsprite());
    fold.add(shot.getposx());
    fold.add(shot.getposy());
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08x", fold.hash);
  line << " | e" << enemies << " s" << shots << " " << hex;
  return line.str();
}

std::string sourcefile(const std::string &name) {
  const char *source = std::getenv("VANTORIX_SOURCE_DIR");
  return std::string(source != nullptr ? source : ".") + "/tests/reliability/replays/" + name;
}

std::string readfile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Plays one session from start-up to the end of the program. With a bot it
// records the bot's events; otherwise it pushes `events` at their frames.
// Returns the trace: a line whenever the frame's line differs from the one
// before, prefixed by its frame number.
// The player's folders of one session, under its own home: a session that
// saves settings or scores leaves the next one as it found it.
class PlayerHome {
 public:
  explicit PlayerHome(const std::string &home) {
    set("HOME", home);
    set("XDG_CONFIG_HOME", home + "/.config");
    set("XDG_DATA_HOME", home + "/.local/share");
    set("XDG_STATE_HOME", home + "/.local/state");
  }
  ~PlayerHome() {
    for (const auto &[name, value] : saved_) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
  }
  PlayerHome(const PlayerHome &) = delete;
  PlayerHome &operator=(const PlayerHome &) = delete;

 private:
  void set(const std::string &name, const std::string &value) {
    const char *old = std::getenv(name.c_str());
    saved_.emplace_back(name, old != nullptr ? old : "");
    setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::string>> saved_;
};

// `watch`, when given, runs in every frame after the trace line was taken;
// `atend` once the main loop has returned, in the session's home.
std::string play(const Session &s, Bot *bot, std::vector<Recorded> &events,
                 const std::function<void()> &watch = {}, const std::function<void()> &atend = {}) {
  const char *datadir = std::getenv("VANTORIX_DATADIR");
  if (datadir == nullptr) {
    ADD_FAILURE() << "VANTORIX_DATADIR is not set";
    return "";
  }
  const std::string source = datadir;  // restored at the end, after setenv has replaced it
  DataCopy data(source);
  const PlayerHome home(data.home());
  setenv("VANTORIX_DATADIR", data.root().c_str(), 1);
  FlipHook::settime(1766000000 + static_cast<time_t>(s.seed));
  FakeClock::set(kStartMs);
  std::string trace, last;
  size_t next = 0;
  const long end = bot != nullptr ? s.frames : (events.empty() ? 0 : events.back().frame);
  g_frame = 0;
  FlipHook::set([&] {
    ++g_frame;
    const std::string line = traceline();
    if (line != last) trace += std::to_string(g_frame) + " " + line + "\n";
    last = line;
    if (watch) watch();
    if (bot != nullptr) {
      if (g_frame >= s.frames) bot->wrapup();
      bot->frame();
    } else {
      while (next < events.size() && events[next].frame == g_frame)
        cEvents::push(events[next++].event);
    }
    if (g_frame > end + kTailFrames) cSystemProbe::gamestate() = GameState::kQuit;
  });
  g_recording = bot != nullptr ? &events : nullptr;
  Bot::setobserver(&record);
  stdoutOf([&] {
    if (cSystem::getInstance()->init()) cSystem::getInstance()->gameLoop();
    if (atend) atend();
    cSystem::delInstance();
  });
  g_recording = nullptr;
  FlipHook::set(nullptr);
  setenv("VANTORIX_DATADIR", source.c_str(), 1);
  return trace;
}

// The input events of a recording, one line each; a line that does not read
// fails the test.
std::vector<Recorded> eventsfrom(const std::string &file) {
  std::vector<Recorded> events;
  std::istringstream lines(readfile(file));
  std::string line;
  while (std::getline(lines, line)) {
    Recorded r{};
    if (parseevent(line, r)) {
      events.push_back(r);
    } else {
      ADD_FAILURE() << file << ": " << line;
    }
  }
  return events;
}

// The recording that the first game of suicide-one leaves behind.
cReplay suicidetape() {
  cReplay tape;
  std::vector<Recorded> events = eventsfrom(sourcefile("suicide-one.events"));
  play(kSessions[0], nullptr, events, [&] {
    if (tape.lengths.empty() && cSystemProbe::gamestate() != GameState::kPlay)
      tape = cReplayDeck::getInstance()->lastrecording();
  });
  return tape;
}
}  // namespace

class Replay : public ::testing::TestWithParam<Session> {
 protected:
  void SetUp() override { ASSERT_NE(std::getenv("VANTORIX_DATADIR"), nullptr); }
};

TEST_P(Replay, TraceMatchesTheCommittedOne) {
  const Session &s = GetParam();
  const std::string eventsfile = sourcefile(std::string(s.name) + ".events");
  const std::string tracefile = sourcefile(std::string(s.name) + ".trace");
  std::vector<Recorded> events;
  if (std::getenv("VTX_REPLAY_RECORD") != nullptr) {
    Bot bot(s.seed, s.frames, s.firstkind);
    const std::string trace = play(s, &bot, events);
    std::ofstream out(eventsfile);
    for (const Recorded &r : events) out << eventline(r) << "\n";
    std::ofstream(tracefile) << trace;
    ASSERT_TRUE(out.good()) << eventsfile;
  }
  // A fresh recording is replayed at once: it must reproduce itself.
  events = eventsfrom(eventsfile);
  ASSERT_FALSE(events.empty()) << "no recorded events in " << eventsfile;
  const std::string expected = readfile(tracefile);
  ASSERT_FALSE(expected.empty()) << "no committed trace " << tracefile;
  const std::string actual = play(s, nullptr, events);
  if (actual == expected) return;
  std::ofstream(std::string(s.name) + ".trace") << actual;
  std::istringstream a(actual), e(expected);
  std::string al, el;
  int n = 1;
  while (std::getline(a, al) && std::getline(e, el) && al == el) ++n;
  ADD_FAILURE() << s.name << ": trace differs from " << tracefile << " at line " << n
                << "\n  committed: " << el << "\n  replayed:  " << al
                << "\n(whole replayed trace in the test's working folder)";
}

// What a frame of play shows, without the menu's state, which differs
// between a game set up on the screens and one a replay sets up.
std::string playline() {
  const std::string line = traceline();
  const size_t mode = line.find(" mode");
  return mode == std::string::npos ? line : line.substr(mode);
}

// The game of a session, recorded as every game is, played back in a run of
// its own whose real clock and wall-clock second are other ones: frame for
// frame the same game, to the same score.
TEST_P(Replay, RecordedGamePlaysBackFrameForFrame) {
  const Session &s = GetParam();
  std::vector<Recorded> events = eventsfrom(sourcefile(std::string(s.name) + ".events"));
  // The first game of the session: each frame's picture of play, and its
  // recording, which leaves out the frames the game was paused.
  std::vector<std::string> played;
  cReplay tape;
  bool gone = false;
  play(s, nullptr, events, [&] {
    if (gone) return;
    if (cSystemProbe::gamestate() == GameState::kPlay) {
      if (!cSystemProbe::bpause()) played.push_back(playline());
    } else if (!played.empty()) {
      tape = cReplayDeck::getInstance()->lastrecording();
      gone = true;
    }
  });
  ASSERT_TRUE(gone) << "the session's first game did not end";
  ASSERT_FALSE(tape.lengths.empty());
  const std::string bytes = tape.encode();
  cReplay stored;
  ASSERT_EQ(cReplay::decode(bytes, stored), cReplay::eRefusal::kNone);
  // Compact: quiet frames cost next to nothing and an event a few bytes, so
  // that a minute of a person's play (a few hundred key events) takes a few KB.
  const size_t inputs = tape.inputs.size();
  const size_t quietbound = 256 + tape.lengths.size() / 10;
  EXPECT_LE(bytes.size(), quietbound + 8 * inputs)
      << bytes.size() << " B for " << tape.lengths.size() << " frames, " << inputs << " events";

  std::vector<std::string> replayed;
  bool started = false, over = false;
  const Session other{s.name, s.seed + 1000, s.firstkind, s.frames};
  // Nothing but a late mouse move, which keeps the run going until then.
  std::vector<Recorded> none(1);
  none[0].frame = static_cast<long>(tape.lengths.size()) + 100;
  none[0].event.type = sInputEvent::kMouseMotion;
  FakeClock::set(kStartMs);
  play(other, nullptr, none, [&] {
    if (over) return;
    if (!started) {
      started = true;
      FakeClock::advance(123457);  // another real time than the recording's
      ASSERT_TRUE(cSystem::getInstance()->playreplay(stored, cMenu::kStateMain));
      replayed.push_back(playline());
      return;
    }
    if (cSystemProbe::gamestate() == GameState::kPlay) {
      replayed.push_back(playline());
      return;
    }
    over = true;
    EXPECT_EQ(cMenu::getInstance()->getmenustate(), cMenu::kStateMain);
    cSystemProbe::gamestate() = GameState::kQuit;
  });
  ASSERT_TRUE(over) << "the replay did not end";
  ASSERT_EQ(replayed.size(), played.size());
  for (size_t i = 0; i < played.size(); ++i)
    ASSERT_EQ(replayed[i], played[i]) << "frame " << i << " of " << played.size();
}

// A quit request while a replay runs ends the program as it would on the
// table the replay came from: a name entered there and not yet written is saved.
TEST(ReplayQuit, QuitDuringAReplayFromTheTableSavesTheTables) {
  const cReplay tape = suicidetape();
  ASSERT_FALSE(tape.lengths.empty());
  std::vector<Recorded> late(1);
  late[0].frame = 400;
  late[0].event.type = sInputEvent::kMouseMotion;
  long frame = 0;
  std::string saved;
  play(
      kSessions[0], nullptr, late,
      [&] {
        ++frame;
        if (frame == 1) {
          cHScore *hscore = cHScore::getInstance();
          hscore->checkfornewentry(987654, 1, 1, 0);
          hscore->finishentry();  // named, not yet written
          cMenu::getInstance()->setmenustate(cMenu::kStateHighscore);
          ASSERT_TRUE(cSystem::getInstance()->playreplay(tape, cMenu::kStateHighscore));
        } else if (frame == 100) {
          sInputEvent quit;
          quit.type = sInputEvent::kQuit;
          cEvents::push(quit);
        }
      },
      [&] { saved = readfile(cPlayerDir::path(cPlayerDir::kData, "hscore.dat")); });
  EXPECT_LT(frame, 110) << "the quit request did not end the program";
  EXPECT_EQ(saved.rfind("NEW ENTRY 987654 1 1\n", 0), 0u) << saved;
}

// A file the recorder did not write, with the window's keys in it: F11, a
// flood of F11 in a frame, Alt+Return. The replay plays on
// as recorded without switching full screen, and the player's config is as
// it was.
TEST(ReplayWindowKeys, WindowKeysInAReplayAreNotActedUpon) {
  cReplay tape = suicidetape();
  ASSERT_GT(tape.lengths.size(), 200u);
  std::vector<cReplay::sInput> crafted;
  const auto window = [&](Uint32 frame, int key, int mod, int times) {
    for (int i = 0; i < times; ++i) {
      for (auto type : {sInputEvent::kKeyDown, sInputEvent::kKeyUp}) {
        sInputEvent e;
        e.type = type;
        e.key = key;
        e.mod = mod;
        crafted.push_back({frame, e});
      }
    }
  };
  window(10, kKeyF11, kModNone, 1);
  window(100, kKeyF11, kModNone, 2000);
  window(150, kKeyReturn, kModLAlt, 1);
  for (const cReplay::sInput &input : tape.inputs) crafted.push_back(input);
  std::stable_sort(
      crafted.begin(), crafted.end(),
      [](const cReplay::sInput &a, const cReplay::sInput &b) { return a.frame < b.frame; });
  tape.inputs = crafted;
  cReplay stored;
  ASSERT_EQ(cReplay::decode(tape.encode(), stored), cReplay::eRefusal::kNone);

  std::vector<Recorded> late(1);
  late[0].frame = static_cast<long>(tape.lengths.size()) + 100;
  late[0].event.type = sInputEvent::kMouseMotion;
  std::string configbefore, configafter;
  long frame = 0;
  bool over = false, fullscreen = false;
  play(kSessions[0], nullptr, late, [&] {
    ++frame;
    if (frame == 1) {
      configbefore = readfile(cPlayerDir::path(cPlayerDir::kConfig, "config.cfg"));
      ASSERT_TRUE(cSystem::getInstance()->playreplay(stored, cMenu::kStateMain));
      return;
    }
    fullscreen = fullscreen || cVideo::getInstance()->getfullscreen();
    if (!over && !cReplayDeck::getInstance()->playing()) {
      over = true;
      configafter = readfile(cPlayerDir::path(cPlayerDir::kConfig, "config.cfg"));
      cSystemProbe::gamestate() = GameState::kQuit;
    }
  });
  EXPECT_TRUE(over) << "the replay did not end";
  EXPECT_GT(frame, static_cast<long>(tape.lengths.size())) << "the replay ended early";
  EXPECT_FALSE(fullscreen) << "a replayed window key switched full screen";
  EXPECT_EQ(configafter, configbefore) << "a replay wrote the player's config";
}

namespace {
void pushevent(sInputEvent::eType type, int key = 0) {
  sInputEvent e;
  e.type = type;
  e.key = key;
  cEvents::push(e);
}

int shipx() { return cPlayerMan::getInstance()->getplayer(0)->getposx(); }
}  // namespace

// The session's menu keys up to its first game, then nothing but `script`,
// called in every frame of play with the frames since the game was set up.
// The frame of the set-up is 0; its hook runs where the frame is presented.
void playfirstgame(const Session &s, const std::function<void(long)> &script) {
  std::vector<Recorded> events = eventsfrom(sourcefile(std::string(s.name) + ".events"));
  long start = -1;
  play(s, nullptr, events, [&] {
    if (start < 0 && cSystemProbe::gamestate() == GameState::kPlay) {
      start = g_frame;
      events.erase(std::remove_if(events.begin(), events.end(),
                                  [](const Recorded &r) { return r.frame > g_frame; }),
                   events.end());
    }
    if (start >= 0 && cSystemProbe::gamestate() != GameState::kQuit) script(g_frame - start);
  });
  EXPECT_GE(start, 0) << "no game began";
}

// A move key that goes down before a frame's input is polled moves the ship
// in the picture that frame presents.
TEST(FrameOrder, AKeyPolledMovesTheShipInThatFramesPicture) {
  int before = -1, after = -1;
  playfirstgame(kSessions[0], [&](long frame) {
    if (frame == 10) {
      before = shipx();
      pushevent(sInputEvent::kKeyDown, kKeyRight);  // polled as frame 11 begins
    } else if (frame == 11) {
      after = shipx();
      cSystemProbe::gamestate() = GameState::kQuit;
    }
  });
  ASSERT_GE(before, 0);
  EXPECT_GT(after, before) << "the key moved the ship only in a later frame";
}

// A game paused for a while and recorded: the file holds none of the paused
// frames, a move key let go during the pause stops the ship as the game goes
// on, and the replay plays the same game frame for frame, with no pause.
TEST(ReplayPause, PausedFramesStayOutAndTheirKeysCountOnResume) {
  enum class How { kPauseKey, kFocusLoss };
  for (How how : {How::kPauseKey, How::kFocusLoss}) {
    SCOPED_TRACE(how == How::kPauseKey ? "the pause key" : "a focus loss");
    constexpr long kPressed = 10, kPaused = 20, kReleased = 30, kResumed = 150, kTaken = 300;
    std::vector<std::string> played;  // the frames that ran the game, from the set-up on
    std::vector<int> xs;              // the ship's x in those frames
    long pausedframes = 0;
    cReplay tape;
    playfirstgame(kSessions[0], [&](long frame) {
      if (cSystemProbe::bpause()) {
        ++pausedframes;
      } else {
        played.push_back(playline());
        xs.push_back(shipx());
      }
      if (frame == kPressed) pushevent(sInputEvent::kKeyDown, kKeyRight);
      if (frame == kPaused) {
        if (how == How::kPauseKey) {
          pushevent(sInputEvent::kKeyDown, kKeyP);
          pushevent(sInputEvent::kKeyUp, kKeyP);
        } else {
          pushevent(sInputEvent::kFocusLost);  // lets go of the held key too
        }
      }
      if (frame == kReleased && how == How::kPauseKey) pushevent(sInputEvent::kKeyUp, kKeyRight);
      if (frame == kResumed) {
        if (how == How::kFocusLoss) pushevent(sInputEvent::kFocusGained);
        pushevent(sInputEvent::kKeyDown, kKeyP);
        pushevent(sInputEvent::kKeyUp, kKeyP);
      }
      if (frame == kTaken) {
        tape = cReplayDeck::getInstance()->tape();
        cSystemProbe::gamestate() = GameState::kQuit;
      }
    });
    EXPECT_EQ(pausedframes, kResumed - kPaused);
    // The set-up's frame and every frame that ran the game; none of the paused ones.
    ASSERT_EQ(tape.lengths.size() + 1, played.size());
    const size_t resumed = kPaused + 1;  // the first frame run after the pause
    ASSERT_GT(xs.size(), resumed + 20);
    EXPECT_GT(xs[resumed - 1], xs[kPressed]) << "the ship did not move before the pause";
    for (size_t i = resumed; i < resumed + 20; ++i)
      ASSERT_EQ(xs[i], xs[resumed - 1]) << "the ship flew on after the pause, frame " << i;

    cReplay stored;
    ASSERT_EQ(cReplay::decode(tape.encode(), stored), cReplay::eRefusal::kNone);
    std::vector<std::string> replayed;
    bool started = false, over = false;
    std::vector<Recorded> late(1);
    late[0].frame = static_cast<long>(stored.lengths.size()) + 100;
    late[0].event.type = sInputEvent::kMouseMotion;
    const Session other{kSessions[0].name, kSessions[0].seed + 1000, kSessions[0].firstkind, 0};
    play(other, nullptr, late, [&] {
      if (over) return;
      if (!started) {
        started = true;
        ASSERT_TRUE(cSystem::getInstance()->playreplay(stored, cMenu::kStateMain));
        replayed.push_back(playline());
        return;
      }
      EXPECT_FALSE(cSystemProbe::bpause()) << "a replay paused";
      if (cSystemProbe::gamestate() == GameState::kPlay) {
        replayed.push_back(playline());
        return;
      }
      over = true;
      cSystemProbe::gamestate() = GameState::kQuit;
    });
    ASSERT_TRUE(over) << "the replay did not end";
    ASSERT_EQ(replayed.size(), played.size());
    for (size_t i = 0; i < played.size(); ++i)
      ASSERT_EQ(replayed[i], played[i]) << "frame " << i << " of " << played.size();
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, Replay, ::testing::ValuesIn(kSessions),
                         [](const ::testing::TestParamInfo<Session> &session) {
                           std::string name = session.param.name;
                           for (char &c : name) c = c == '-' ? '_' : c;
                           return name;
                         });
