// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <functional>
#include <string>

#include "core/cReplay.h"
#include "core/cReplayDeck.h"
#include "core/cUtil.h"
#include "media/cKeyboard.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/TempTree.h"

namespace {
// Checks that a recorded game survives the trip to bytes and back, that bad files are refused
// without changing the caller's replay, and that the recorder hands on only what a file can hold.
// sample() builds a filled replay out of key() and pad() events, and each test draws on it.
// withbody() and deflate() put files together by hand, with a matching checksum, so that decode()
// has to judge the body itself. The deck test drives process-wide singletons frame by frame and
// deletes them at its end.
sInputEvent key(sInputEvent::eType type, int sym, int mod = kModNone) {
  sInputEvent e;
  e.type = type;
  e.key = sym;
  e.mod = mod;
  return e;
}

sInputEvent pad(sInputEvent::eType type, int pad, int index, int value = 0) {
  sInputEvent e;
  e.type = type;
  e.pad = pad;
  e.index = index;
  e.value = value;
  return e;
}

// A game of every kind of content a file holds.
cReplay sample() {
  cReplay r;
  r.setup.mode = number(GameMode::kEndless);
  r.setup.group = 3;
  r.setup.players = 2;
  r.setup.ship[0] = 2;
  r.setup.ship[1] = 1;
  r.setup.keys[1] = KEYMAP{97, 100, 119, 115};
  r.setup.more[0].shot = {2, {32, 122}};
  r.setup.pads[1] = sPadKeys{3, 4, 9};
  // Above 2147483647, so a signed 32-bit step on the way through the file would spoil it.
  r.setup.start = 4000000000u;
  r.setup.loadms = 37;
  // Negative, so that the sign has to survive the coding as well.
  r.setup.suicidestep = -12;
  r.setup.seed = 1766000003u;
  r.setup.drawn = 123456789;
  r.setup.held.keys = {276, 305};
  // Bit 35 lies outside the low 32 bits, so a mask cut to 32 bits would come back as 1.
  r.setup.held.pads.controls[1] = (Uint64{1} << 35) | 1;
  r.setup.held.pads.directions[0] = 0x81;
  r.setup.difficulty = number(Difficulty::kHard);
  r.row = {1, "ACE", 123456, 87, 12};
  // The clock repeats itself, goes on by one and then steps back by one, so differences of 0, +1
  // and -1 all have to be kept.
  r.seconds = {1766000000, 1766000000, 1766000001, 1766000000};
  // Frame 0 takes two keys; 500 quiet frames; two pad events in each of the
  // next two; three quiet frames of another length.
  r.lengths = {20};
  r.inputs.push_back({0, key(sInputEvent::kKeyDown, kKeyRCtrl)});
  r.inputs.push_back({0, key(sInputEvent::kKeyUp, kKeyA, kModLShift)});
  // Lengths hold one entry per frame, and an input's frame number is an index into them. Frame 0
  // and these 500 make 501 entries, so the 33 ms frame is number 501, the 0 ms frame is 502 and
  // the last three are 503 to 505.
  r.lengths.insert(r.lengths.end(), 500, 20);
  r.lengths.push_back(33);
  // The lowest value a signed 16-bit axis can give.
  r.inputs.push_back({501, pad(sInputEvent::kPadAxis, 1, 0, -32768)});
  r.inputs.push_back({501, pad(sInputEvent::kPadHat, 0, 0, 9)});
  r.lengths.push_back(0);
  r.inputs.push_back({502, pad(sInputEvent::kPadButtonDown, 1, 31)});
  r.inputs.push_back({502, pad(sInputEvent::kPadButtonUp, 1, 7)});
  r.inputs.push_back({502, pad(sInputEvent::kPadRemoved, 1, 0)});
  r.lengths.insert(r.lengths.end(), 3, 21);
  return r;
}

// A file of this game whose body is `stream`, said to unpack to `size`
// bytes, with a right checksum: what a crafted file can claim.
std::string withbody(Sint64 size, const std::string &stream) {
  // The header is the four-letter mark, the format, the length of the version and the version
  // itself. Both numbers are doubled because the file zigzag-codes them, and each fits its single
  // byte only while it is below 64.
  std::string bytes = std::string("VTXR") + char(2 * cReplay::kFormat);
  const std::string version = cReplay::gameversion();
  bytes += char(2 * version.size());
  bytes += version;
  // Zigzag coding turns a size n that is not negative into 2n, which is then written seven bits at
  // a time, lowest first, with the high bit set while more bytes follow. A size of 100 becomes 200
  // and is written as C8 01.
  for (Uint64 v = static_cast<Uint64>(size) << 1;; v >>= 7) {
    bytes += static_cast<char>(v >= 0x80 ? (v & 0x7F) | 0x80 : v);
    if (v < 0x80) break;
  }
  bytes += stream;
  // The checksum covers everything before it, header included, and is appended lowest byte first.
  const auto crc = static_cast<Uint32>(
      crc32(0L, reinterpret_cast<const Bytef *>(bytes.data()), static_cast<uInt>(bytes.size())));
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((crc >> (8 * i)) & 0xFF);
  return bytes;
}

std::string deflate(const std::string &plain) {
  // compressBound gives the worst case, so the output fits whatever the input. compress2 then puts
  // the real length into size, and the string is cut down to it.
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef *>(&packed[0]), &size,
            reinterpret_cast<const Bytef *>(plain.data()), static_cast<uLong>(plain.size()), 9);
  packed.resize(size);
  return packed;
}

}  // namespace

TEST(Replay, EveryPartOfAGameComesBackFromItsBytes) {
  const cReplay original = sample();
  const std::string bytes = original.encode();
  cReplay back;
  ASSERT_EQ(cReplay::decode(bytes, back), cReplay::eRefusal::kNone);
  const cReplay::sSetup &s = back.setup;
  EXPECT_EQ(s.mode, number(GameMode::kEndless));
  EXPECT_EQ(s.group, 3);
  EXPECT_EQ(s.players, 2);
  EXPECT_EQ(s.ship[0], 2);
  EXPECT_EQ(s.ship[1], 1);
  EXPECT_EQ(s.keys[1].special, 115);
  EXPECT_EQ(s.more[0].shot.count, 2);
  EXPECT_EQ(s.more[0].shot.code[1], 122);
  EXPECT_EQ(s.pads[1].pause, 9);
  EXPECT_EQ(s.start, 4000000000u);
  EXPECT_EQ(s.loadms, 37u);
  EXPECT_EQ(s.suicidestep, -12);
  EXPECT_EQ(s.seed, 1766000003u);
  EXPECT_EQ(s.drawn, 123456789u);
  EXPECT_EQ(s.held.keys, original.setup.held.keys);
  EXPECT_EQ(s.held.pads.controls[1], original.setup.held.pads.controls[1]);
  EXPECT_EQ(s.held.pads.directions[0], 0x81);
  EXPECT_EQ(s.difficulty, number(Difficulty::kHard));
  EXPECT_TRUE(back.row == original.row);
  EXPECT_EQ(back.seconds, original.seconds);
  EXPECT_EQ(back.lengths, original.lengths);
  // This has to stop the test on a mismatch, because the loop below indexes both lists by the same
  // i.
  ASSERT_EQ(back.inputs.size(), original.inputs.size());
  for (size_t i = 0; i < back.inputs.size(); ++i) {
    SCOPED_TRACE("input " + std::to_string(i));
    EXPECT_EQ(back.inputs[i].frame, original.inputs[i].frame);
    EXPECT_TRUE(back.inputs[i].event == original.inputs[i].event);
  }
  // The 500 quiet frames between the inputs take a few bytes, not 500.
  EXPECT_LT(bytes.size(), 200u);
}

TEST(Replay, DamagedTruncatedForeignAndOversizedFilesAreRefused) {
  const std::string good = sample().encode();
  // A file of another game version, whole and with a right checksum of its own.
  std::string foreign = good;
  const std::string version = cReplay::gameversion();
  foreign.replace(foreign.find(version), version.size(), std::string(version.size(), 'X'));
  // The format before this one (its number, zigzag-coded, in one byte).
  std::string otherformat = std::string("VTXR") + char(2 * (cReplay::kFormat - 1)) + good.substr(5);
  // The crafted files below are made as the game makes its own.
  const size_t header = 6 + version.size();
  Uint64 zigzag = 0;
  size_t at = header;
  // Undoes the size loop of withbody(): seven bits from each byte, lowest first, until a byte
  // without the high bit. Afterwards `at` is the offset of the first byte of the packed body.
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(good[at++]);
    zigzag |= static_cast<Uint64>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
  }
  const auto size = static_cast<Sint64>(zigzag >> 1);
  // Taking the game's own file apart and putting it together again must give the same bytes, the
  // last four being the checksum that withbody() works out anew. This shows that withbody() writes
  // the real layout, so a refusal below comes from the body and not from a badly built header.
  ASSERT_EQ(withbody(size, good.substr(at, good.size() - 4 - at)), good);
  struct Case {
    const char *what;
    // A function rather than a string, so that the large inputs are built only when their case
    // runs and are not all held at once.
    std::function<std::string()> bytes;
    cReplay::eRefusal refusal;
  };
  const Case cases[] = {
      {"empty", [] { return std::string(); }, cReplay::eRefusal::kDamaged},
      {"not a replay", [] { return std::string("hello, world\n"); }, cReplay::eRefusal::kDamaged},
      {"cut short", [&] { return good.substr(0, good.size() - 7); }, cReplay::eRefusal::kDamaged},
      {"last byte only gone", [&] { return good.substr(0, good.size() - 1); },
       cReplay::eRefusal::kDamaged},
      {"one bit flipped in the body",
       [&] {
         std::string b = good;
         b[good.size() / 2] = static_cast<char>(b[good.size() / 2] ^ 0x10);
         return b;
       },
       cReplay::eRefusal::kDamaged},
      {"a byte more", [&] { return good + "x"; }, cReplay::eRefusal::kDamaged},
      {"another version of the game", [&] { return foreign; }, cReplay::eRefusal::kForeign},
      {"another format", [&] { return otherformat; }, cReplay::eRefusal::kForeign},
      {"over the size cap", [] { return std::string(cReplay::kMaxFileBytes + 1, 'V'); },
       cReplay::eRefusal::kTooLarge},
      // A few KB that unpack to four times the cap: refused for what they claim, or for
      // unpacking past it, never unpacked whole.
      {"unpacks past the cap, says so",
       [] { return withbody(Sint64{16} << 20, deflate(std::string(16u << 20, '\0'))); },
       cReplay::eRefusal::kTooLarge},
      {"unpacks past the cap, says less",
       [] { return withbody(100, deflate(std::string(16u << 20, '\0'))); },
       cReplay::eRefusal::kDamaged},
      {"unpacks to less than it says",
       [&] { return withbody(cReplay::kMaxFileBytes, deflate("\x01")); },
       cReplay::eRefusal::kDamaged},
      {"not a zlib stream", [] { return withbody(4, "\x01\x02\x03\x04"); },
       cReplay::eRefusal::kDamaged},
      {"a stream followed by more", [] { return withbody(1, deflate("\x01") + "x"); },
       cReplay::eRefusal::kDamaged},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    cReplay replay = sample();
    // Any name other than the one in sample() will do: a decode() that filled the replay before it
    // had checked the whole file would be seen to overwrite it.
    replay.row.name = "untouched";
    EXPECT_EQ(cReplay::decode(c.bytes(), replay), c.refusal);
    EXPECT_EQ(replay.row.name, "untouched") << "a refused file changed the replay";
  }
}

TEST(Replay, FilesAreReadByTheRulesForOutsideFiles) {
  TempTree tree;
  cReplay replay;
  ASSERT_TRUE(sample().save(tree.path("good.vtxr")));
  EXPECT_EQ(cReplay::load(tree.path("good.vtxr"), replay), cReplay::eRefusal::kNone);
  EXPECT_EQ(replay.row.name, "ACE");
  EXPECT_EQ(cReplay::load(tree.path("missing.vtxr"), replay), cReplay::eRefusal::kUnreadable);
  // Nobody writes to this pipe, so a plain blocking open for reading would hang the test here;
  // load() has to turn it down without waiting.
  ASSERT_EQ(mkfifo(tree.path("fifo.vtxr").c_str(), 0600), 0);
  EXPECT_EQ(cReplay::load(tree.path("fifo.vtxr"), replay), cReplay::eRefusal::kUnreadable);
  tree.write("huge.vtxr", "");
  // One GiB by its size alone, so the refusal must come without reading the content into memory.
  ASSERT_EQ(truncate(tree.path("huge.vtxr").c_str(), 1L << 30), 0);  // sparse: no disk used
  EXPECT_EQ(cReplay::load(tree.path("huge.vtxr"), replay), cReplay::eRefusal::kTooLarge);
  EXPECT_STREQ(cReplay::reason(cReplay::eRefusal::kTooLarge), "too large");
}

// Recordings at and past every bound a file has: one the reader would take
// back whole is kept, any other is named as not keepable before its file is
// written.
TEST(Replay, WhatTheWriterWritesTheReaderReads) {
  const Uint32 hour = cReplay::kMaxFrameMs;
  const size_t most = cReplay::kMaxFrames;
  // `frames` frames of `length(i)` ms, `events` key events every `every` frames.
  struct Case {
    const char *what;
    size_t frames;
    // May be null when frames is 0, since it is called once per frame.
    std::function<Uint32(size_t)> length;
    // Frames whose number divides by `every` get the events, so `every` must not be 0. With two
    // frames, 1 gives events to both and 2 only to frame 0.
    int events, every;
    size_t seconds;
    bool kept;
  };
  // The cases come in pairs around a limit, one at it and one just past it. The hour of play is
  // 180000 frames of 19, 20 and 21 ms in turn, 20 ms on average, which makes 3600 seconds and so
  // 3600 answers of the clock.
  const Case cases[] = {
      {"no frame", 0, nullptr, 0, 1, 0, true},
      {"frames of 0 ms", 1000, [](size_t) { return 0u; }, 1, 7, 3, true},
      {"a frame of an hour", 1, [&](size_t) { return hour; }, 1, 1, 1, true},
      {"a frame of an hour and a ms", 3, [&](size_t i) { return i == 1 ? hour + 1 : 20; }, 0, 1, 0,
       false},
      {"the longest frame a clock gives", 1, [](size_t) { return 0xFFFFFFFFu; }, 0, 1, 0, false},
      {"an hour of play", 180000, [](size_t i) { return 19u + i % 3; }, 2, 25, 3600, true},
      {"the most frames, none like the last", most, [](size_t i) { return 16u + i % 2; }, 0, 1,
       most, true},
      {"a frame more", most + 1, [](size_t) { return 20u; }, 0, 1, 0, false},
      {"an answer of the clock more", 10, [](size_t) { return 20u; }, 0, 1, most + 1, false},
      {"the most events in a frame", 2, [](size_t) { return 20u; }, cReplay::kMaxEventsPerFrame, 1,
       0, true},
      {"an event more in a frame", 2, [](size_t) { return 20u; }, cReplay::kMaxEventsPerFrame + 1,
       2, 0, false},
      {"hours of events in every frame", most, [](size_t) { return 20u; }, 2, 1, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    cReplay r = sample();
    r.lengths.clear();
    // The inputs of sample() belong to frames up to 502, which most cases here do not have.
    r.inputs.clear();
    r.seconds.assign(c.seconds, 0);
    // Fifty answers in a row share a second before it goes on by one, so 3600 answers span 72
    // different seconds.
    for (size_t i = 0; i < c.seconds; ++i) r.seconds[i] = 1766000000 + static_cast<long>(i / 50);
    for (size_t i = 0; i < c.frames; ++i) {
      r.lengths.push_back(c.length(i));
      if (i % c.every != 0) continue;
      // Presses and releases alternate while the key walks through 26 codes with i + k: frame 25
      // gives the last code for k = 0 and the first one again for k = 1.
      for (int k = 0; k < c.events; ++k)
        r.inputs.push_back(
            {static_cast<Uint32>(i), key(k % 2 == 0 ? sInputEvent::kKeyDown : sInputEvent::kKeyUp,
                                         kKeyA + static_cast<int>(i + k) % 26, kModLShift)});
    }
    // Null means that the recording can be kept; otherwise the text names the limit it breaks.
    const char *why = r.unkeepable();
    ASSERT_EQ(why == nullptr, c.kept) << (why != nullptr ? why : "kept");
    // Past a limit only the verdict counts, and encode() is not called.
    if (!c.kept) continue;
    const std::string bytes = r.encode();
    EXPECT_LE(bytes.size(), cReplay::kMaxFileBytes);
    cReplay back;
    ASSERT_EQ(cReplay::decode(bytes, back), cReplay::eRefusal::kNone);
    EXPECT_EQ(back.lengths, r.lengths);
    EXPECT_EQ(back.seconds, r.seconds);
    ASSERT_EQ(back.inputs.size(), r.inputs.size());
    for (size_t i = 0; i < r.inputs.size(); ++i) {
      ASSERT_EQ(back.inputs[i].frame, r.inputs[i].frame) << "input " << i;
      ASSERT_TRUE(back.inputs[i].event == r.inputs[i].event) << "input " << i;
    }
  }
}

// A stall longer than a file's longest frame is cut for the game as for its
// recording; a game whose recording cannot be kept says so once and hands
// on no replay.
TEST(ReplayDeck, RecordsOnlyWhatItsFileCanHold) {
  cReplayDeck *deck = cReplayDeck::getInstance();
  cUtil *util = cUtil::getInstance();
  cKeyboard *keyboard = cKeyboard::getInstance();
  deck->startrecording(sample().setup, 1000);
  // Setting up took five times the longest frame; loadms, checked below, must be cut to one.
  deck->setupdone(1000 + 5 * cReplay::kMaxFrameMs);
  util->setsyncdiff(20);
  deck->frame();
  deck->played(false);
  util->setsyncdiff(7L * 24 * cReplay::kMaxFrameMs);  // a week stopped
  deck->frame();
  deck->played(false);
  // The game's own step is cut and not just the recorded one, so that a replay moves by the same
  // steps as the game did.
  EXPECT_EQ(util->getsyncdiff(), static_cast<long>(cReplay::kMaxFrameMs));
  // A clock that went backwards counts as a frame of 0 ms.
  util->setsyncdiff(-5);
  deck->frame();
  deck->played(false);
  EXPECT_EQ(util->getsyncdiff(), 0);
  std::string said = stdoutOf([&] {
    const cReplay &kept = deck->finishrecording();
    EXPECT_EQ(kept.lengths, (std::vector<Uint32>{20, cReplay::kMaxFrameMs, 0}));
    EXPECT_EQ(kept.setup.loadms, cReplay::kMaxFrameMs);
    EXPECT_EQ(kept.unkeepable(), nullptr);
  });
  EXPECT_EQ(said, "");

  deck->startrecording(sample().setup, 0);
  deck->setupdone(0);
  // The <= makes this one event more than a frame may hold, and all of them fall into one frame
  // because frame() is called only after the loop.
  for (int k = 0; k <= cReplay::kMaxEventsPerFrame; ++k)
    keyboard->apply(key(k % 2 == 0 ? sInputEvent::kKeyDown : sInputEvent::kKeyUp, kKeyA));
  util->setsyncdiff(20);
  deck->frame();
  deck->played(false);
  said = stdoutOf([&] { EXPECT_TRUE(deck->finishrecording().lengths.empty()); });
  EXPECT_EQ(said, "the replay of this game cannot be kept: a frame has too many events\n");
  // Nothing was recorded: nothing to say.
  said = stdoutOf([&] { EXPECT_TRUE(deck->finishrecording().lengths.empty()); });
  EXPECT_EQ(said, "");
  // These singletons would otherwise carry their state over into later tests in the same process.
  cReplayDeck::delInstance();
  cKeyboard::delInstance();
  cUtil::delInstance();
}
