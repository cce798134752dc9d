// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cReplay.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cstring>

#include "platform/cFileReader.h"
#include "platform/cFileWriter.h"

namespace {
// Turns a recorded game into a compact byte string and back, and keeps it in a file. encode writes
// the setup, the row, the clock answers and the frames as variable-length numbers, deflates that
// body and sets it between a plain header and a checksum; decode undoes this in checked stages.
// Each write function has a read twin that must take the same fields in the same order, since the
// stream does not name them. unkeepable runs both directions to tell whether a game would load
// again.
constexpr char kMagic[] = "VTXR";
// Leaves out the literal's terminating zero: 5 - 1 = 4 bytes in the file.
constexpr std::size_t kMagicLen = sizeof kMagic - 1;
constexpr std::size_t kCrcLen = 4;
constexpr Uint32 kMaxFrameMs = cReplay::kMaxFrameMs;
constexpr std::size_t kMaxFrames = cReplay::kMaxFrames;
constexpr int kMaxEventsPerFrame = cReplay::kMaxEventsPerFrame;
// Numbers drawn since the last seed that a replay may have to draw again to
// take the sequence up; a few per enemy and frame, for hours.
constexpr Sint64 kMaxDrawn = Sint64{1} << 32;
// Seconds from one answer to the next: any clock a machine may have, with
// room to spare, and never a sum that overflows.
constexpr Sint64 kMaxSecondsStep = Sint64{1} << 40;

// Input events by kind, as the file numbers them.
enum class eInput : Uint8 {
  // The positions are the numbers in the file, so reordering changes what stored events mean. The
  // two key kinds stay first because readevent accepts modifiers only up to kKeyUp.
  kKeyDown,
  kKeyUp,
  kAxis,
  kHat,
  kButtonDown,
  kButtonUp,
  kPadRemoved,
  // Bounds the tags readevent accepts: 7 kinds give tags 0 to 13.
  kNumKinds
};

Uint32 crc32of(const char *data, std::size_t size) {
  return static_cast<Uint32>(
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(data), static_cast<uInt>(size)));
}

// Numbers as LEB128 of their zigzag form: small ones of either sign take one byte.
class cWriter {
 public:
  void number(Sint64 value) {
    // Maps 0, -1, 1, -2 to 0, 1, 2, 3, so -64 to 63 fit one byte. The shift is done unsigned to
    // keep it defined for negative values.
    Uint64 v = (static_cast<Uint64>(value) << 1) ^ (value < 0 ? ~Uint64{0} : Uint64{0});
    // Low seven bits go first, and a set high bit says that more follow: 100 becomes 200 in zigzag
    // form and is written as 0xC8 0x01.
    while (v >= 0x80) {
      bytes.push_back(static_cast<char>((v & 0x7F) | 0x80));
      v >>= 7;
    }
    bytes.push_back(static_cast<char>(v));
  }
  void text(const std::string &value) {
    // The length goes first, so the text may hold any byte, zero included.
    number(static_cast<Sint64>(value.size()));
    bytes += value;
  }
  std::string bytes;
};

// Reads the bytes from `from` up to `to` and keeps a reference to the data, which must outlive the
// reader. The position never passes the end, so left() cannot wrap. A failed read may already have
// moved the position, so callers give up instead of trying again.
class cReader {
 public:
  cReader(const std::string &data, std::size_t from, std::size_t to) : d(data), at(from), end(to) {}
  bool number(Sint64 &value) {
    Uint64 v = 0;
    // Ten bytes at most, with shifts 0 to 63; a tenth byte that still announces another one fails.
    for (int shift = 0; shift < 64; shift += 7) {
      if (at >= end) return false;
      const auto byte = static_cast<unsigned char>(d[at++]);
      v |= static_cast<Uint64>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) {
        // Undoes the zigzag form: 3 gives 1 ^ -1, which is -2.
        value = static_cast<Sint64>(v >> 1) ^ -static_cast<Sint64>(v & 1);
        return true;
      }
    }
    return false;
  }
  // A number within [low, high].
  template <typename T>
  bool number(T &value, Sint64 low, Sint64 high) {
    // The range is checked in 64 bits before narrowing, so a huge number cannot wrap into a valid
    // T. On failure the caller's value stays as it was.
    Sint64 v = 0;
    if (!number(v) || v < low || v > high) return false;
    value = static_cast<T>(v);
    return true;
  }
  bool text(std::string &value, std::size_t maxlen) {
    std::size_t len = 0;
    // The length is held against the bytes left before anything is copied, so a false length
    // cannot read past the end.
    if (!number(len, 0, static_cast<Sint64>(maxlen)) || end - at < len) return false;
    value.assign(d, at, len);
    at += len;
    return true;
  }
  // Items of at least a byte each cannot outnumber the bytes left.
  std::size_t left() const { return end - at; }
  bool done() const { return at == end; }

 private:
  const std::string &d;
  std::size_t at, end;
};

constexpr Sint64 kMaxCode = kKeyLast - 1;
// With -kMaxInt as the usual lower bound the lowest int is refused; only the score in readrow
// admits it.
constexpr Sint64 kMaxInt = 0x7FFFFFFF;

void writecodes(cWriter &out, const sMoreKeys::sCodes &codes) {
  out.number(codes.count);
  // The second bound keeps the loop inside the array. A count above kMaxCodes is still written as
  // it is, and readcodes then refuses it.
  for (int i = 0; i < codes.count && i < sMoreKeys::kMaxCodes; ++i) out.number(codes.code[i]);
}

bool readcodes(cReader &in, sMoreKeys::sCodes &codes) {
  if (!in.number(codes.count, 0, sMoreKeys::kMaxCodes)) return false;
  for (int i = 0; i < codes.count; ++i) {
    if (!in.number(codes.code[i], -kMaxInt, kMaxInt)) return false;
  }
  return true;
}

// The order of these fields is the file format. A change here has to be made in readsetup as well,
// and a new kFormat makes decode turn away files in the old layout.
void writesetup(cWriter &out, const cReplay::sSetup &s) {
  out.number(s.mode);
  out.number(s.group);
  out.number(s.players);
  for (int p = 0; p < cSystem::kNumPlayers; ++p) {
    out.number(s.ship[p]);
    for (int key : {s.keys[p].left, s.keys[p].right, s.keys[p].shot, s.keys[p].special})
      out.number(key);
    for (const auto *codes :
         {&s.more[p].left, &s.more[p].right, &s.more[p].shot, &s.more[p].special})
      writecodes(out, *codes);
    for (int button : {s.pads[p].shot, s.pads[p].special, s.pads[p].pause}) out.number(button);
  }
  out.number(s.start);
  out.number(s.loadms);
  out.number(s.suicidestep);
  out.number(s.seed);
  out.number(static_cast<Sint64>(s.drawn));
  out.number(static_cast<Sint64>(s.held.keys.size()));
  for (int key : s.held.keys) out.number(key);
  for (int pad = 0; pad < cGamepad::kMaxPads; ++pad) {
    out.number(static_cast<Sint64>(s.held.pads.controls[pad]));
    out.number(s.held.pads.directions[pad]);
  }
  out.number(s.difficulty);
}

bool readsetup(cReader &in, cReplay::sSetup &s) {
  // ok latches the first failure: the && chains and loop conditions then read nothing more. The
  // pointer lists below repeat the order in which writesetup lists its values.
  bool ok = in.number(s.mode, number(GameMode::kSuicide), number(GameMode::kStory)) &&
            in.number(s.group, 0, cSystem::kNumStageGroups - 1) &&
            in.number(s.players, 1, cSystem::kNumPlayers);
  for (int p = 0; ok && p < cSystem::kNumPlayers; ++p) {
    ok = in.number(s.ship[p], 0, cSystem::kNumShipTypes - 1);
    for (int *key : {&s.keys[p].left, &s.keys[p].right, &s.keys[p].shot, &s.keys[p].special})
      ok = ok && in.number(*key, -kMaxInt, kMaxInt);
    for (auto *codes : {&s.more[p].left, &s.more[p].right, &s.more[p].shot, &s.more[p].special})
      ok = ok && readcodes(in, *codes);
    for (int *button : {&s.pads[p].shot, &s.pads[p].special, &s.pads[p].pause})
      ok = ok && in.number(*button, -kMaxInt, kMaxInt);
  }
  std::size_t numheld = 0;
  // The number of held keys is limited to one per key code before it sizes the vector, so a
  // damaged count cannot ask for a huge allocation.
  ok = ok && in.number(s.start, 0, 0xFFFFFFFF) && in.number(s.loadms, 0, kMaxFrameMs) &&
       in.number(s.suicidestep, -kMaxInt, kMaxInt) && in.number(s.seed, 0, 0xFFFFFFFF) &&
       in.number(s.drawn, 0, kMaxDrawn) && in.number(numheld, 0, kMaxCode + 1);
  s.held.keys.assign(ok ? numheld : 0, 0);
  for (int &key : s.held.keys) ok = ok && in.number(key, 0, kMaxCode);
  for (int pad = 0; ok && pad < cGamepad::kMaxPads; ++pad) {
    Sint64 controls = 0;
    // The controls have no range check: they are 64 bits sent through a signed number, and the
    // cast below restores each bit pattern.
    ok = in.number(controls) && in.number(s.held.pads.directions[pad], 0, 0xFF);
    s.held.pads.controls[pad] = static_cast<Uint64>(controls);
  }
  return ok && in.number(s.difficulty, 0, static_cast<int>(enumcount<Difficulty>()) - 1);
}

void writerow(cWriter &out, const cReplay::sRow &row) {
  out.number(row.table);
  out.text(row.name);
  out.number(row.score);
  out.number(row.hitratio);
  out.number(row.waves);
}

bool readrow(cReader &in, cReplay::sRow &row) {
  return in.number(row.table, -1, 2) && in.text(row.name, cReplay::kNameLen) &&
         in.number(row.score, -kMaxInt - 1, kMaxInt) &&
         in.number(row.hitratio, -kMaxInt, kMaxInt) && in.number(row.waves, -kMaxInt, kMaxInt);
}

// Runs of equal answers: the second changes once a second at most.
void writeseconds(cWriter &out, const std::vector<std::time_t> &seconds) {
  // Answers 1000, 1000, 1001 become the runs (2, 1000) and (1, 1001), written as 2, then 2 1000,
  // then 1 1. The first difference is taken from 0 and so carries the full time.
  std::vector<std::pair<Sint64, std::time_t>> runs;
  for (std::time_t s : seconds) {
    if (!runs.empty() && runs.back().second == s) {
      ++runs.back().first;
    } else {
      runs.push_back({1, s});
    }
  }
  out.number(static_cast<Sint64>(runs.size()));
  std::time_t last = 0;
  for (const auto &[count, value] : runs) {
    out.number(count);
    out.number(static_cast<Sint64>(value - last));
    last = value;
  }
}

bool readseconds(cReader &in, std::vector<std::time_t> &seconds) {
  std::size_t runs = 0;
  // A run takes at least two bytes, so a count above the bytes left is certainly false and is
  // refused before the loop.
  if (!in.number(runs, 0, static_cast<Sint64>(in.left()))) return false;
  std::time_t last = 0;
  for (std::size_t r = 0; r < runs; ++r) {
    std::size_t count = 0;
    Sint64 delta = 0;
    if (!in.number(count, 1, static_cast<Sint64>(kMaxFrames)) ||
        !in.number(delta, -kMaxSecondsStep, kMaxSecondsStep))
      return false;
    // Checked before the insert, because a few bytes can claim a very long run. Each count is
    // itself capped, so the sum does not overflow.
    if (seconds.size() + count > kMaxFrames) return false;
    last += static_cast<std::time_t>(delta);
    seconds.insert(seconds.end(), count, last);
  }
  return true;
}

// A kind number, times two, plus one when a key's modifiers follow: they are
// nearly always none.
void writeevent(cWriter &out, const sInputEvent &e) {
  // The low bit tells the reader whether a modifier number follows: key up is kind 1, so its tag
  // is 2 without modifiers and 3 with them.
  const auto kind = [&out](eInput k, bool more) {
    out.number(static_cast<Sint64>(k) * 2 + (more ? 1 : 0));
  };
  switch (e.type) {
    case sInputEvent::kKeyDown:
    case sInputEvent::kKeyUp:
      kind(e.type == sInputEvent::kKeyDown ? eInput::kKeyDown : eInput::kKeyUp, e.mod != 0);
      out.number(e.key);
      if (e.mod != 0) out.number(e.mod);
      break;
    case sInputEvent::kPadAxis:
      kind(eInput::kAxis, false);
      out.number(e.pad);
      out.number(e.index);
      out.number(e.value);
      break;
    case sInputEvent::kPadHat:
      kind(eInput::kHat, false);
      out.number(e.pad);
      out.number(e.index);
      out.number(e.value);
      break;
    case sInputEvent::kPadRemoved:
      kind(eInput::kPadRemoved, false);
      out.number(e.pad);
      break;
    default:
      kind(e.type == sInputEvent::kPadButtonDown ? eInput::kButtonDown : eInput::kButtonUp, false);
      out.number(e.pad);
      out.number(e.index);
      break;
  }
}

bool readevent(cReader &in, sInputEvent &e) {
  Sint64 tag = 0;
  if (!in.number(tag, 0, static_cast<Sint64>(eInput::kNumKinds) * 2 - 1)) return false;
  const Sint64 kind = tag / 2;
  const bool withmod = tag % 2 != 0;
  // Only key events carry modifiers; the bit on another kind marks a bad stream.
  if (withmod && static_cast<eInput>(kind) > eInput::kKeyUp) return false;
  // Starts from a fresh event, so fields this kind does not store hold their defaults and not
  // those of an earlier event.
  e = sInputEvent{};
  switch (static_cast<eInput>(kind)) {
    case eInput::kKeyDown:
    case eInput::kKeyUp:
      e.type = static_cast<eInput>(kind) == eInput::kKeyDown ? sInputEvent::kKeyDown
                                                             : sInputEvent::kKeyUp;
      // A modifier of 0 is refused, since the writer expresses it by leaving the tag's bit clear.
      return in.number(e.key, 0, kMaxCode) && (!withmod || in.number(e.mod, 1, 0xFFFF));
    case eInput::kAxis:
      e.type = sInputEvent::kPadAxis;
      return in.number(e.pad, 0, 0xFF) && in.number(e.index, 0, 0xFF) &&
             in.number(e.value, -32768, 32767);
    case eInput::kHat:
      e.type = sInputEvent::kPadHat;
      return in.number(e.pad, 0, 0xFF) && in.number(e.index, 0, 0xFF) &&
             in.number(e.value, 0, 0xFF);
    case eInput::kPadRemoved:
      e.type = sInputEvent::kPadRemoved;
      return in.number(e.pad, 0, 0xFF);
    default:
      e.type = static_cast<eInput>(kind) == eInput::kButtonDown ? sInputEvent::kPadButtonDown
                                                                : sInputEvent::kPadButtonUp;
      return in.number(e.pad, 0, 0xFF) && in.number(e.index, 0, 0xFF);
  }
}

// A record is a frame with its number of events, or, with 0 events, a run of
// quiet frames of one length: a quiet second of play is three bytes.
void writeframes(cWriter &out, const cReplay &replay) {
  const std::vector<Uint32> &lengths = replay.lengths;
  const std::vector<cReplay::sInput> &inputs = replay.inputs;
  // Collected apart because the number of records goes first and is known only at the end.
  cWriter body;
  Sint64 records = 0;
  // Index of the first event not yet written. The inputs must be in frame order: an event out of
  // order, or past the last frame, is never matched and stops those behind it, which unkeepable
  // notices by the differing count.
  std::size_t input = 0;
  const auto inputsof = [&](std::size_t frame) {
    std::size_t n = 0;
    while (input + n < inputs.size() && inputs[input + n].frame == frame) ++n;
    return n;
  };
  // Each pass writes one record, while i moves on by one frame or by a whole quiet run. Three
  // frames of 20 ms with one event in the middle give 0 1 20, then 1 20 and the event, then 0 1
  // 20.
  for (std::size_t i = 0; i < lengths.size(); ++records) {
    const std::size_t count = inputsof(i);
    body.number(static_cast<Sint64>(count));
    if (count > 0) {
      body.number(lengths[i]);
      for (std::size_t k = 0; k < count; ++k) writeevent(body, inputs[input + k].event);
      input += count;
      ++i;
      continue;
    }
    std::size_t run = 1;
    // A quiet run ends at a different length or at a frame that has events.
    while (i + run < lengths.size() && lengths[i + run] == lengths[i] && inputsof(i + run) == 0)
      ++run;
    body.number(static_cast<Sint64>(run));
    body.number(lengths[i]);
    i += run;
  }
  out.number(records);
  out.bytes += body.bytes;
}

bool readframes(cReader &in, cReplay &replay) {
  std::vector<Uint32> &lengths = replay.lengths;
  std::size_t records = 0;
  if (!in.number(records, 0, static_cast<Sint64>(in.left()))) return false;
  for (std::size_t r = 0; r < records; ++r) {
    int count = 0;
    Uint32 length = 0;
    if (!in.number(count, 0, kMaxEventsPerFrame)) return false;
    if (count == 0) {
      std::size_t run = 0;
      // The run must be at least 1 and must fit under kMaxFrames with the frames already read,
      // tested before the vector grows.
      if (!in.number(run, 1, static_cast<Sint64>(kMaxFrames)) ||
          !in.number(length, 0, kMaxFrameMs) || lengths.size() + run > kMaxFrames)
        return false;
      lengths.insert(lengths.end(), run, length);
      continue;
    }
    if (!in.number(length, 0, kMaxFrameMs) || lengths.size() >= kMaxFrames) return false;
    // The frame's index is the size before the push. Records come in frame order, so the inputs
    // read back are sorted by frame, as writeframes needs them.
    const auto frame = static_cast<Uint32>(lengths.size());
    lengths.push_back(length);
    for (int k = 0; k < count; ++k) {
      cReplay::sInput input{frame, {}};
      if (!readevent(in, input.event)) return false;
      replay.inputs.push_back(input);
    }
  }
  return true;
}

// Appends the checksum of what is there so far, low byte first whatever the machine's byte order:
// 0x11223344 is stored as 44 33 22 11. Bytes added afterwards would not be covered.
void putcrc(std::string &bytes) {
  const Uint32 crc = crc32of(bytes.data(), bytes.size());
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
}

// Needs at least kCrcLen bytes, which decode makes sure of first. The unsigned char cast keeps
// bytes from 0x80 up from spreading their sign into the higher bits.
Uint32 storedcrc(const std::string &bytes) {
  Uint32 crc = 0;
  for (std::size_t i = 0; i < kCrcLen; ++i)
    crc |= static_cast<Uint32>(static_cast<unsigned char>(bytes[bytes.size() - kCrcLen + i]))
           << (8 * i);
  return crc;
}
// zlib's own format, at its best level: a replay is written once and small.
std::string deflated(const std::string &body) {
  // The worst case for this input; compress2 then sets size to the bytes really used, and the
  // string is cut to it.
  uLongf size = compressBound(static_cast<uLong>(body.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef *>(&packed[0]), &size,
                reinterpret_cast<const Bytef *>(body.data()), static_cast<uLong>(body.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return std::string();  // only out of memory; the reader refuses the file
  packed.resize(size);
  return packed;
}

// The stream in bytes[from, to) must unpack to exactly `size` bytes and end
// there: never more is unpacked than that, whatever the stream holds.
bool inflated(const std::string &bytes, std::size_t from, std::size_t to, std::size_t size,
              std::string &body) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  body.assign(size, '\0');
  // The cast is needed because zlib declares next_in without const; inflate only reads from it.
  zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data() + from));
  zs.avail_in = static_cast<uInt>(to - from);
  // One byte of room more than the size, to see a stream that goes on.
  char spare = 0;
  // An empty body has no buffer to offer, so the spare byte serves as the output room.
  zs.next_out = size > 0 ? reinterpret_cast<Bytef *>(&body[0]) : reinterpret_cast<Bytef *>(&spare);
  zs.avail_out = static_cast<uInt>(size > 0 ? size : 1);
  int result = inflate(&zs, Z_FINISH);
  // The output is full but the end was not reported, so one byte more is offered. A stream that is
  // really over now ends without using it; a longer one fills it, and total_out comes to size + 1.
  if (result != Z_STREAM_END && zs.avail_out == 0 && size > 0) {
    zs.next_out = reinterpret_cast<Bytef *>(&spare);
    zs.avail_out = 1;
    result = inflate(&zs, Z_FINISH);
  }
  // avail_in must be 0 too, so stray bytes between the stream and the checksum are refused.
  const bool whole = result == Z_STREAM_END && zs.total_out == size && zs.avail_in == 0;
  inflateEnd(&zs);
  return whole;
}
}  // namespace

bool cReplay::sRow::operator==(const sRow &other) const {
  return table == other.table && name == other.name && score == other.score &&
         hitratio == other.hitratio && waves == other.waves;
}

// decode compares this text exactly, so a change of kVersion makes earlier replays foreign.
std::string cReplay::gameversion() { return std::string("Vantorix ") + cSystem::kVersion; }

std::string cReplay::encode() const {
  cWriter body;
  writesetup(body, setup);
  writerow(body, row);
  writeseconds(body, seconds);
  writeframes(body, *this);
  cWriter out;
  out.bytes.assign(kMagic, kMagicLen);
  out.number(kFormat);
  out.text(gameversion());
  // The unpacked size goes ahead of the packed data, so that decode can refuse it before
  // allocating anything.
  out.number(static_cast<Sint64>(body.bytes.size()));
  out.bytes += deflated(body.bytes);
  putcrc(out.bytes);
  return out.bytes;
}

cReplay::eRefusal cReplay::decode(const std::string &bytes, cReplay &replay) {
  if (bytes.size() > kMaxFileBytes) return eRefusal::kTooLarge;
  // The length test also makes the subtraction below and the later call of storedcrc valid.
  if (bytes.size() < kMagicLen + kCrcLen || bytes.compare(0, kMagicLen, kMagic) != 0)
    return eRefusal::kDamaged;
  const std::size_t end = bytes.size() - kCrcLen;
  cReader header(bytes, kMagicLen, end);
  Sint64 format = 0;
  std::string version;
  // The format and version come first and uncompressed, so that another
  // game's file is named as such even when this game's checksum or
  // compression would not fit it.
  if (!header.number(format) || !header.text(version, 64)) return eRefusal::kDamaged;
  if (format != kFormat || version != gameversion()) return eRefusal::kForeign;
  if (crc32of(bytes.data(), end) != storedcrc(bytes)) return eRefusal::kDamaged;
  Sint64 size = 0;
  if (!header.number(size) || size < 0) return eRefusal::kDamaged;
  // The cap holds for what the file unpacks to, told before unpacking it.
  if (static_cast<Uint64>(size) > kMaxFileBytes) return eRefusal::kTooLarge;
  std::string body;
  // The packed data begins where the header reader stopped, which is end - left().
  if (!inflated(bytes, end - header.left(), end, static_cast<std::size_t>(size), body))
    return eRefusal::kDamaged;
  cReader in(body, 0, body.size());
  // Filled apart from the caller's replay, which therefore stays untouched by any refusal. done()
  // also turns away a body with bytes left over.
  cReplay read;
  if (!readsetup(in, read.setup) || !readrow(in, read.row) || !readseconds(in, read.seconds) ||
      !readframes(in, read) || !in.done())
    return eRefusal::kDamaged;
  replay = std::move(read);
  return eRefusal::kNone;
}

// Null means the game can be kept; otherwise the text says why not. The direct checks come first
// because they give a more exact reason than the round trip at the end.
const char *cReplay::unkeepable() const {
  if (lengths.size() > kMaxFrames || seconds.size() > kMaxFrames) return "the game is too long";
  if (setup.loadms > kMaxFrameMs) return "a frame is too long";
  for (Uint32 length : lengths) {
    if (length > kMaxFrameMs) return "a frame is too long";
  }
  std::size_t run = 0;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    // Counts neighbouring events of one frame: frames 4, 4, 7 give 1, 2, 1.
    run = i > 0 && inputs[i].frame == inputs[i - 1].frame ? run + 1 : 1;
    if (run > static_cast<std::size_t>(kMaxEventsPerFrame)) return "a frame has too many events";
  }
  // Whatever else the reader would refuse, or read otherwise.
  cReplay back;
  const eRefusal refusal = decode(encode(), back);
  if (refusal == eRefusal::kTooLarge) return "the file would be too large";
  // Lengths and seconds are compared in full, the events by their number, which shows those
  // writeframes could not place.
  if (refusal != eRefusal::kNone || back.lengths != lengths || back.seconds != seconds ||
      back.inputs.size() != inputs.size())
    return "it is out of the file's bounds";
  return nullptr;
}

cReplay::eRefusal cReplay::load(const std::string &path, cReplay &replay) {
  struct stat st {};
  // Turns a large regular file away before it is read. If stat fails, the read below decides, and
  // decode checks the size again on the bytes it gets.
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      st.st_size > static_cast<off_t>(kMaxFileBytes))
    return eRefusal::kTooLarge;
  std::string bytes;
  if (!cFileReader::readall(path, cFileReader::kReplay, bytes)) return eRefusal::kUnreadable;
  return decode(bytes, replay);
}

// Does not ask unkeepable, so a caller that must be able to load the file again has to do that
// first.
bool cReplay::save(const std::string &path) const {
  return cFileWriter::replace(path, encode()) == cFileWriter::kDone;
}

// Gives a fixed text for each refusal and never null. kOtherRow comes from neither decode nor
// load.
const char *cReplay::reason(eRefusal refusal) {
  switch (refusal) {
    case eRefusal::kNone:
      return "fine";
    case eRefusal::kUnreadable:
      return "unreadable";
    case eRefusal::kTooLarge:
      return "too large";
    case eRefusal::kDamaged:
      return "damaged";
    case eRefusal::kForeign:
      return "made by another version of the game";
    case eRefusal::kOtherRow:
      return "another row's";
  }
  return "damaged";
}
