// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Renders one music track from a text score in assets/music/ to Ogg Vorbis.
// usage: vtx_musicgen SCORE OUT.ogg
//
// The rendered song is folded onto itself: every note tail, echo and reverb
// that rings past the end is added back onto the beginning, so the track loops
// without a seam.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Synth.h"

namespace {

// Reads a score into memory, plays it into sample buffers and encodes the result. load hands each
// line to the reader that kKeywords lists for its first word; the readers fill one Score, and
// check_references tests its names before main looks them up. main then walks the song section by
// section, and render_note and render_drum add every note and hit to one shared Mix. Echo and
// reverb run once, after the last note, because they work on complete send buffers. Folding and
// levelling follow, in that order, since the folded tail can raise the peak.
constexpr double kTailSeconds = 5.0;
// Music sits below the samples (explosions peak at 0.75) and keeps headroom
// for the encoder's overshoot, so that the mixer rarely has to clip the sum.
constexpr float kTargetPeak = 0.6f;

// a, d, r and vibdelay are seconds, cut, env and vibrate are Hz, and vib is semitones. s is the
// sustain level, gate the share of a note's length that is held, and pan runs from -1 (left) to 1
// (right).
struct Instrument {
  Wave wave = Wave::Saw;
  float duty = 0.5f, detune = 1, a = 0.005f, d = 0.2f, s = 0.7f, r = 0.1f;
  float cut = 4000, env = 0, q = 0.1f, vol = 0.3f, pan = 0, gate = 0.92f;
  float vib = 0, vibrate = 5.5f, vibdelay = 0.25f, echo = 0, verb = 0.1f;
};

struct Pattern {
  std::vector<std::string> steps;  // note, chord a3+c4, "." hold, "-" rest
};

// Each character of a line is one step. length is that of the longest line; shorter lines stay
// silent for the rest.
struct DrumPattern {
  std::map<std::string, std::string> lines;  // kick, snare, hat, crash
  size_t length = 0;
};

// The refs play in turn and start over until the section is full.
struct Part {
  std::string target;                             // instrument or "drums"
  std::vector<std::pair<std::string, int>> refs;  // pattern, transpose
};

struct Section {
  int bars = 1;
  std::vector<Part> parts;
};

// Values the file doesn't set keep these defaults. steps counts the steps of one bar, echo_steps
// is the echo delay in steps, and swing delays every odd step by that fraction of a step.
struct Score {
  std::string title = "untitled";
  double bpm = 120;
  int steps = 16;
  float swing = 0;
  float echo_steps = 3, echo_fb = 0.35f, room = 0.82f, drums_vol = 0.5f, drums_verb = 0.08f;
  std::map<std::string, Instrument> inst;
  std::map<std::string, Pattern> pats;
  std::map<std::string, DrumPattern> drums;
  std::map<std::string, Section> sections;
  std::vector<std::string> song;
};

// Gives the MIDI number, or -1 for a bad name. Octaves start at c, so a4 is 9 + 12 * 5 = 69 and
// cb4 is -1 + 60 = 59. The lowest name, cb0, gives 11, which leaves -1 free as the error mark.
int note_number(const std::string &t) {
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (t.empty() || t[0] < 'a' || t[0] > 'g') return -1;
  int n = base[t[0] - 'a'];
  size_t i = 1;
  if (i < t.size() && t[i] == '#')
    n++, i++;
  else if (i < t.size() && t[i] == 'b')
    n--, i++;
  if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i]))) return -1;
  return n + 12 * (std::atoi(t.c_str() + i) + 1);
}

bool fail(const std::string &path, int line, const std::string &why) {
  std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, why.c_str());
  return false;
}

// The score being read and where the reader is in its file.
struct Reader {
  const std::string &path;
  Score &sc;
  int line = 0;
  std::string last_pat;  // the pattern a "+" line continues
  // The :: is needed: a plain fail would find this member instead of the free function.
  bool fail(const std::string &why) const { return ::fail(path, line, why); }
};

bool read_title(Reader &r, std::istream &ss) {
  std::getline(ss >> std::ws, r.sc.title);
  return true;
}

bool read_bpm(Reader &r, std::istream &ss) {
  ss >> r.sc.bpm;
  return true;
}

bool read_steps(Reader &r, std::istream &ss) {
  ss >> r.sc.steps;
  return true;
}

bool read_swing(Reader &r, std::istream &ss) {
  ss >> r.sc.swing;
  return true;
}

bool read_echo(Reader &r, std::istream &ss) {
  ss >> r.sc.echo_steps >> r.sc.echo_fb;
  return true;
}

bool read_room(Reader &r, std::istream &ss) {
  ss >> r.sc.room;
  return true;
}

bool read_kit(Reader &r, std::istream &ss) {
  ss >> r.sc.drums_vol >> r.sc.drums_verb;
  return true;
}

// Ties an option's name to the float field it sets, so a new option needs only a field and a table
// row.
struct InstrumentOption {
  const char *name;
  float Instrument::*value;
};
const InstrumentOption kInstrumentOptions[] = {
    {"duty", &Instrument::duty},
    {"detune", &Instrument::detune},
    {"a", &Instrument::a},
    {"d", &Instrument::d},
    {"s", &Instrument::s},
    {"r", &Instrument::r},
    {"cut", &Instrument::cut},
    {"env", &Instrument::env},
    {"q", &Instrument::q},
    {"vol", &Instrument::vol},
    {"pan", &Instrument::pan},
    {"gate", &Instrument::gate},
    {"vib", &Instrument::vib},
    {"vibrate", &Instrument::vibrate},
    {"vibdelay", &Instrument::vibdelay},
    {"echo", &Instrument::echo},
    {"verb", &Instrument::verb},
};

// "inst NAME WAVE option=value..."
bool read_instrument(Reader &r, std::istream &ss) {
  std::string name, wave, tok;
  ss >> name >> wave;
  // Starts from the defaults, so options left out keep them, and a second inst line with the same
  // name replaces the first entirely.
  Instrument i;
  if (!parse_wave(wave, i.wave)) return r.fail("unknown wave " + wave);
  while (ss >> tok) {
    const size_t eq = tok.find('=');
    if (eq == std::string::npos) return r.fail("bad option " + tok);
    const std::string k = tok.substr(0, eq);
    const auto option = std::find_if(std::begin(kInstrumentOptions), std::end(kInstrumentOptions),
                                     [&](const InstrumentOption &o) { return k == o.name; });
    if (option == std::end(kInstrumentOptions)) return r.fail("unknown option " + k);
    i.*(option->value) = std::strtof(tok.c_str() + eq + 1, nullptr);
  }
  r.sc.inst[name] = i;
  return true;
}

// Bar marks are dropped and take no step, but need blanks around them: "a3 . | c4 -" gives four
// steps.
void add_steps(Pattern &pat, std::istream &ss) {
  std::string tok;
  while (ss >> tok)
    if (tok != "|") pat.steps.push_back(tok);
}

// "pat NAME : tokens" starts a pattern.
bool read_pattern(Reader &r, std::istream &ss) {
  std::string name, colon;
  ss >> name >> colon;
  if (colon != ":") return r.fail("expected ':'");
  r.sc.pats[name] = Pattern();
  r.last_pat = name;
  add_steps(r.sc.pats[name], ss);
  return true;
}

// "+ tokens" continues the last pattern.
bool read_pattern_more(Reader &r, std::istream &ss) {
  if (!r.sc.pats.count(r.last_pat)) return r.fail("'+' without a pattern");
  add_steps(r.sc.pats[r.last_pat], ss);
  return true;
}

// "drums NAME : line=hits..."
bool read_drums(Reader &r, std::istream &ss) {
  std::string name, colon, tok;
  ss >> name >> colon;
  DrumPattern d;
  while (ss >> tok) {
    const size_t eq = tok.find('=');
    if (eq == std::string::npos) return r.fail("bad drum line " + tok);
    std::string hits;
    for (char c : tok.substr(eq + 1))
      if (c != '|') hits += c;
    // Bar marks inside the hits are already gone, so "kick=X...|x..." counts as 8 steps.
    d.lines[tok.substr(0, eq)] = hits;
    d.length = std::max(d.length, hits.size());
  }
  r.sc.drums[name] = d;
  return true;
}

// "section NAME BARS : target=pattern[@transpose],..."
bool read_section(Reader &r, std::istream &ss) {
  std::string name, colon, tok;
  Section s;
  ss >> name >> s.bars >> colon;
  if (colon != ":") return r.fail("expected ':'");
  while (ss >> tok) {
    const size_t eq = tok.find('=');
    if (eq == std::string::npos) return r.fail("bad part " + tok);
    Part p;
    p.target = tok.substr(0, eq);
    std::istringstream rs(tok.substr(eq + 1));
    std::string ref;
    while (std::getline(rs, ref, ',')) {
      // "riff@-5,riff" yields riff moved down 5 semitones, then riff as written; without '@',
      // substr takes the whole text.
      const size_t at = ref.find('@');
      p.refs.push_back(
          {ref.substr(0, at), at == std::string::npos ? 0 : std::atoi(ref.c_str() + at + 1)});
    }
    s.parts.push_back(p);
  }
  r.sc.sections[name] = s;
  return true;
}

// Appends, so several song lines join into one running order.
bool read_song(Reader &r, std::istream &ss) {
  std::string s;
  while (ss >> s) r.sc.song.push_back(s);
  return true;
}

struct Keyword {
  const char *name;
  bool (*read)(Reader &, std::istream &);
};
const Keyword kKeywords[] = {
    {"title", read_title},    {"bpm", read_bpm},         {"steps", read_steps},
    {"swing", read_swing},    {"echo", read_echo},       {"room", read_room},
    {"kit", read_kit},        {"inst", read_instrument}, {"pat", read_pattern},
    {"+", read_pattern_more}, {"drums", read_drums},     {"section", read_section},
    {"song", read_song},
};

// '#' opens a comment at the start of a line or after a blank; inside a word
// it is a sharp (f#3).
void strip_comment(std::string &line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
      // "f#3 g3 # end" keeps both notes. The rule holds for titles too: a '#' after a blank cuts
      // the title there.
      line.resize(i);
      return;
    }
}

// Splits chords at '+' and tests each note, so that render_note is never handed the -1 of a bad
// name. Only patterns that a section uses get here.
bool check_notes(const std::string &path, const std::string &ref, const Pattern &pat) {
  for (const std::string &t : pat.steps) {
    if (t == "." || t == "-") continue;
    std::istringstream cs(t);
    std::string n;
    while (std::getline(cs, n, '+'))
      if (note_number(n) < 0) return fail(path, 0, "pattern " + ref + ": bad note " + t);
  }
  return true;
}

bool check_part(const std::string &path, const Score &sc, const std::string &section,
                const Part &p) {
  for (const auto &[ref, transpose] : p.refs) {
    if (p.target == "drums") {
      if (!sc.drums.count(ref))
        return fail(path, 0, "section " + section + ": unknown drums " + ref);
      // Drum patterns live in their own map and hold hits, not notes, so the checks below don't
      // apply to them.
      continue;
    }
    if (!sc.inst.count(p.target))
      return fail(path, 0, "section " + section + ": unknown instrument " + p.target);
    if (!sc.pats.count(ref))
      return fail(path, 0, "section " + section + ": unknown pattern " + ref);
    if (!check_notes(path, ref, sc.pats.at(ref))) return false;
  }
  return true;
}

// Checks every reference, so that a typo fails the build with a clear line.
bool check_references(const std::string &path, const Score &sc) {
  for (const std::string &s : sc.song)
    if (!sc.sections.count(s)) return fail(path, 0, "song names unknown section " + s);
  for (const auto &[name, sec] : sc.sections)
    for (const Part &p : sec.parts)
      if (!check_part(path, sc, name, p)) return false;
  return !sc.song.empty() || fail(path, 0, "no song line");
}

bool load(const std::string &path, Score &sc) {
  std::ifstream in(path);
  if (!in) return fail(path, 0, "cannot open");
  Reader r{path, sc, 0, ""};
  std::string line;
  while (std::getline(in, line)) {
    ++r.line;
    strip_comment(line);
    std::istringstream ss(line);
    std::string cmd;
    // Blank lines and lines holding only a comment end here, after being counted for error
    // messages.
    if (!(ss >> cmd)) continue;
    const auto keyword = std::find_if(std::begin(kKeywords), std::end(kKeywords),
                                      [&](const Keyword &k) { return cmd == k.name; });
    if (keyword == std::end(kKeywords)) return r.fail("unknown command " + cmd);
    if (!keyword->read(r, ss)) return false;
  }
  // Checking waits for the end of the file, so a section may name patterns defined further down.
  return check_references(path, sc);
}

// All three buffers have the same length. The sends collect every part's share, so one echo and
// one reverb serve the whole song.
struct Mix {
  Stereo dry, echo_send, verb_send;
  double energy = 0;  // sum of squares of what the current part adds (for --stats)
  explicit Mix(size_t n) : dry(n), echo_send(n), verb_send(n) {}
};

void add(Mix &m, size_t i, float v, float pan, float echo, float verb) {
  // Sound that outlasts even the tail room is dropped.
  if (i >= m.dry.size()) return;
  m.energy += static_cast<double>(v) * v;
  // Constant-power panning; 0.785398 is a quarter of pi. Pan -1 gives gains 1 and 0, pan 0 gives
  // 0.707 on both sides. The squares sum to 1, so energy can count v * v for both channels
  // together.
  const float gl = std::cos((pan + 1) * 0.785398f), gr = std::sin((pan + 1) * 0.785398f);
  m.dry.l[i] += v * gl;
  m.dry.r[i] += v * gr;
  if (echo > 0) {
    m.echo_send.l[i] += v * gl * echo;
    m.echo_send.r[i] += v * gr * echo;
  }
  if (verb > 0) {
    m.verb_send.l[i] += v * gl * verb;
    m.verb_send.r[i] += v * gr * verb;
  }
}

void render_note(Mix &m, const Instrument &in, size_t start, double seconds, int note,
                 uint32_t seed) {
  const float freq = 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
  Osc osc(in.wave, in.duty, seed, in.detune);
  LowPass lp;
  const double held = seconds * in.gate;
  // The release comes on top of the held time: 0.5 s with gate 0.92 and r 0.1 sounds for 0.46 +
  // 0.1 = 0.56 s.
  const size_t n = static_cast<size_t>((held + in.r) * kRate);
  float level = 0;
  for (size_t k = 0; k < n; ++k) {
    const double t = k / static_cast<double>(kRate);
    float env;
    if (t < in.a)
      env = static_cast<float>(t / in.a);
    else if (t < in.a + in.d)
      env = 1 - (1 - in.s) * static_cast<float>((t - in.a) / in.d);
    else
      env = in.s;
    // level remembers the last held value, so the release fades from there without a jump, even if
    // the note ends during its attack.
    if (t < held)
      level = env;
    else
      env = level * std::max(0.0f, 1 - static_cast<float>((t - held) / in.r));
    float f = freq;
    if (in.vib > 0 && t > in.vibdelay)
      f *= std::pow(2.0f,
                    in.vib / 12.0f * std::sin(6.2831853f * in.vibrate * static_cast<float>(t)));
    float v = osc.next(f);
    // The envelope opens the filter: cut 1000 and env 3000 at half level give 2500 Hz. With cut at
    // 8000 or more and no env, the filter is skipped.
    if (in.cut < 8000 || in.env > 0) v = lp.run(v, in.cut + in.env * env, in.q);
    add(m, start + k, v * env * in.vol, in.pan, in.echo, in.verb);
  }
}

void render_drum(Mix &m, const std::string &kind, bool accent, size_t start, float vol, float verb,
                 uint32_t seed) {
  uint32_t noise = seed * 747796405u + 1u;
  LowPass f1, f2;
  const float g = vol * (accent ? 1.0f : 0.75f);
  // A new drum needs its length here as well as a branch in the loop.
  double len = 0.4;
  if (kind == "snare")
    len = 0.25;
  else if (kind == "hat")
    len = 0.07;
  else if (kind == "open")
    len = 0.35;
  else if (kind == "crash")
    len = 1.6;
  double phase = 0;
  for (size_t k = 0; k < static_cast<size_t>(len * kRate); ++k) {
    const float t = k / static_cast<float>(kRate);
    float v = 0, pan = 0;
    if (kind == "kick") {
      // The pitch drops from 165 Hz towards 45 Hz. Summing the phase step by step keeps the wave
      // continuous while the frequency changes.
      const float fr = 45 + 120 * std::exp(-t * 28);
      phase += fr / kRate;
      v = std::sin(6.2831853f * static_cast<float>(phase)) * std::exp(-t * 7.5f) * 1.1f;
      v += white(noise) * std::exp(-t * 400) * 0.3f;
    } else if (kind == "snare") {
      phase += 185.0 / kRate;
      const float body = std::sin(6.2831853f * static_cast<float>(phase)) * std::exp(-t * 28);
      // Two filters in a row need two objects, since each keeps its own state.
      const float sn = f2.run(f1.high(white(noise), 1400, 0.1f), 7000, 0.1f) * std::exp(-t * 16);
      v = body * 0.45f + sn * 0.9f;
      pan = 0.05f;
    } else if (kind == "hat" || kind == "open") {
      v = f1.high(white(noise), 7500, 0.2f) * std::exp(-t * (kind == "hat" ? 70.0f : 9.0f)) * 0.5f;
      pan = -0.25f;
    } else if (kind == "crash") {
      v = f1.high(white(noise), 4500, 0.1f) * std::exp(-t * 2.6f) * 0.42f;
      pan = 0.2f;
    }
    add(m, start + k, v * g, pan, 0, kind == "kick" ? verb * 0.3f : verb);
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "--stats")) {
    std::fprintf(stderr, "usage: %s SCORE OUT.ogg [--stats]\n", argv[0]);
    return 2;
  }
  const bool stats = argc == 4;
  std::map<std::string, double> part_energy;
  Score sc;
  if (!load(argv[1], sc)) return 1;
  // A bar is four beats, so 4 * 60 = 240: at 120 bpm with 16 steps, a step lasts 0.125 s.
  const double step_sec = 240.0 / sc.bpm / sc.steps;  // 4/4 bars
  size_t total_steps = 0;
  for (const std::string &s : sc.song)
    total_steps += static_cast<size_t>(sc.sections[s].bars) * sc.steps;
  // Works from the absolute step, so rounding to samples doesn't build up over the song. With
  // 0.125 s steps and swing 0.2, step 3 falls at 0.375 + 0.025 = 0.4 s.
  auto step_sample = [&](size_t step) {
    double t = step * step_sec;
    if (step % 2 == 1) t += sc.swing * step_sec;
    return static_cast<size_t>(t * kRate);
  };
  const size_t length = step_sample(total_steps);
  Mix mix(length + static_cast<size_t>(kTailSeconds * kRate));
  // Goes up with every note and hit, so each gets its own noise while repeated runs use the same
  // seeds.
  uint32_t seed = 1;
  size_t section_start = 0;
  for (const std::string &sname : sc.song) {
    const Section &sec = sc.sections[sname];
    const size_t sec_steps = static_cast<size_t>(sec.bars) * sc.steps;
    for (const Part &p : sec.parts) {
      const double before = mix.energy;
      // The destructor credits the part's energy to its target on both ways out of the loop body,
      // the drums' continue included.
      struct Count {
        Mix &m;
        double before;
        double &into;
        ~Count() { into += m.energy - before; }
      } count{mix, before, part_energy[p.target]};
      if (p.target == "drums") {
        size_t pos = 0, ref = 0;
        while (pos < sec_steps) {
          const DrumPattern &d = sc.drums[p.refs[ref % p.refs.size()].first];
          for (size_t i = 0; i < d.length && pos + i < sec_steps; ++i)
            for (const auto &[kind, hits] : d.lines) {
              if (i >= hits.size() || hits[i] == '.') continue;
              const char c = hits[i];
              const std::string k = (kind == "hat" && c == 'o') ? "open" : kind;
              render_drum(mix, k, c == 'X', step_sample(section_start + pos + i), sc.drums_vol,
                          sc.drums_verb, seed++);
            }
          // Moving on by at least one step keeps an empty drum pattern from stalling the loop.
          pos += std::max<size_t>(1, d.length);
          ++ref;
        }
        continue;
      }
      // Unroll the pattern references over the section, then play its notes.
      std::vector<std::pair<std::string, int>> seq;  // token, transpose
      for (size_t ref = 0; seq.size() < sec_steps; ++ref) {
        const auto &[name, tr] = p.refs[ref % p.refs.size()];
        for (const std::string &t : sc.pats[name].steps) seq.push_back({t, tr});
      }
      // The last copy may overshoot: a 24-step pattern in a 32-step section is laid down twice and
      // cut from 48 to 32.
      seq.resize(sec_steps);
      const Instrument &in = sc.inst[p.target];
      for (size_t i = 0; i < seq.size(); ++i) {
        const std::string &tok = seq[i].first;
        if (tok == "." || tok == "-") continue;
        // j stops at the first step that isn't a hold, so "a3 . . -" lasts three steps. Holds
        // cross from one pattern to the next but not out of the section.
        size_t j = i + 1;
        while (j < seq.size() && seq[j].first == ".") ++j;
        const size_t a = step_sample(section_start + i), b = step_sample(section_start + j);
        std::istringstream cs(tok);
        std::string n;
        while (std::getline(cs, n, '+'))
          render_note(mix, in, a, (b - a) / static_cast<double>(kRate),
                      note_number(n) + seq[i].second, seed++);
      }
    }
    section_start += sec_steps;
  }
  echo(mix.echo_send, mix.dry, sc.echo_steps * step_sec, sc.echo_fb, 0.5f);
  reverb(mix.verb_send, mix.dry, sc.room, 0.6f);
  // Fold the tail onto the start: the loop point is seamless.
  Stereo out(length);
  // The modulo also covers songs shorter than the tail: in a 2 s loop, sound at 4.5 s lands at 0.5
  // s.
  for (size_t i = 0; i < mix.dry.size(); ++i) {
    out.l[i % length] += mix.dry.l[i];
    out.r[i % length] += mix.dry.r[i];
  }
  if (stats) {
    double total = 0;
    // total is half of left squared plus right squared, while a part's energy counts both in full,
    // hence 2 * total below. Parts are measured before echo and reverb, so their shares need not
    // add up to the whole.
    for (size_t i = 0; i < length; ++i) total += 0.5 * (out.l[i] * out.l[i] + out.r[i] * out.r[i]);
    std::printf("mix rms %.1f dBFS before levelling, peak %.2f\n",
                10 * std::log10(total / length + 1e-12), peak(out));
    for (const auto &[name, e] : part_energy)
      std::printf("  %-6s %6.1f dB of the mix\n", name.c_str(),
                  10 * std::log10(e / (2 * total) + 1e-12));
  }
  const float p = peak(out);
  // A silent track is left alone, as its peak of 0 can't be divided by. One factor for both
  // channels keeps the stereo balance.
  if (p > 0)
    for (size_t i = 0; i < length; ++i) {
      out.l[i] *= kTargetPeak / p;
      out.r[i] *= kTargetPeak / p;
    }
  // The stream number comes from the title alone: "ab" gives 97 * 31 + 98 = 3105. Masking to 31
  // bits keeps it from turning negative as an int.
  uint32_t serial = 0;
  for (char c : sc.title) serial = serial * 31 + static_cast<unsigned char>(c);
  if (!write_ogg(argv[2], out, 0.3f, static_cast<int>(serial & 0x7FFFFFFF), sc.title)) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%s: %.1f s\n", argv[2], length / static_cast<double>(kRate));
  return 0;
}
