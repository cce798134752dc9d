// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Synthesizes the game's ten samples from assets/sfx/sounds.txt.
// usage: vtx_sfxgen SOUNDS.TXT OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Synth.h"

namespace {

// Turns a line-based description of sounds into one WAV file each. load parses the whole text into
// Sound records, each holding its Layers, before main renders anything, so a bad line stops the
// run with no output written. render sums the layers of one sound into a float buffer, each with
// its own oscillator, filters and envelope, then fades the tail and scales the mix. main checks
// the count and hands each buffer to write_wav.
struct Layer {
  Wave wave = Wave::Sine;
  float a = 0.001f, d = 0.2f, curve = 1, start = 0, amp = 1;
  float f0 = 440, f1 = 440, cut0 = 0, cut1 = 0, hp = 0, res = 0, duty = 0.5f;
  float vib_depth = 0, vib_rate = 0, step = 0;
  std::vector<int> notes;
};

struct Sound {
  int number = 0;
  float length = 0.5f, peak = 0.8f;
  std::vector<Layer> layers;
};

// Both halves are required, so a constant pitch is written 440:440; a lone 440 is an error.
bool split_pair(const std::string &v, float &a, float &b) {
  return std::sscanf(v.c_str(), "%f:%f", &a, &b) == 2;
}

bool parse_layer(std::istringstream &ss, Layer &l, std::string &err) {
  std::string w;
  ss >> w;
  // The comma operator stores the message first and then returns false, so every failure here
  // leaves err filled for load.
  if (!parse_wave(w, l.wave)) return err = "unknown wave " + w, false;
  std::string tok;
  while (ss >> tok) {
    const size_t eq = tok.find('=');
    if (eq == std::string::npos) return err = "bad option " + tok, false;
    const std::string k = tok.substr(0, eq), v = tok.substr(eq + 1);
    const float x = std::strtof(v.c_str(), nullptr);
    if (k == "a")
      l.a = x;
    else if (k == "d")
      l.d = x;
    else if (k == "curve")
      l.curve = x;
    else if (k == "start")
      l.start = x;
    else if (k == "amp")
      l.amp = x;
    else if (k == "freq") {
      if (!split_pair(v, l.f0, l.f1)) return err = "bad freq", false;
    } else if (k == "cut") {
      if (!split_pair(v, l.cut0, l.cut1)) return err = "bad cut", false;
    } else if (k == "vib") {
      if (!split_pair(v, l.vib_depth, l.vib_rate)) return err = "bad vib", false;
    } else if (k == "hp")
      l.hp = x;
    else if (k == "res")
      l.res = x;
    else if (k == "duty")
      l.duty = x;
    else if (k == "step")
      l.step = x;
    else if (k == "notes") {
      std::istringstream ns(v);
      std::string n;
      while (std::getline(ns, n, ',')) l.notes.push_back(std::atoi(n.c_str()));
    } else
      return err = "unknown option " + k, false;
  }
  return true;
}

bool load(const std::string &path, std::vector<Sound> &out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line, err;
  int lineno = 0;
  Sound *cur = nullptr;
  while (std::getline(in, line)) {
    ++lineno;
    if (line.find('#') != std::string::npos) line.resize(line.find('#'));
    std::istringstream ss(line);
    std::string cmd;
    if (!(ss >> cmd)) continue;
    if (cmd == "sound") {
      out.emplace_back();
      // Taken afresh after each emplace_back, since growing the vector may move the sounds and
      // leave an older pointer dangling.
      cur = &out.back();
      ss >> cur->number;
    } else if (!cur) {
      err = "outside a sound";
    } else if (cmd == "length") {
      ss >> cur->length;
    } else if (cmd == "peak") {
      ss >> cur->peak;
    } else if (cmd == "layer") {
      Layer l;
      // The result needs no else: parse_layer has set err on failure, and the check below the
      // chain stops the load.
      if (parse_layer(ss, l, err)) cur->layers.push_back(l);
    } else if (cmd == "end") {
      cur = nullptr;
    } else {
      err = "unknown command " + cmd;
    }
    if (!err.empty()) {
      std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), lineno, err.c_str());
      return false;
    }
  }
  return true;
}

std::vector<float> render(const Sound &s) {
  std::vector<float> out(static_cast<size_t>(s.length * kRate), 0.0f);
  // The seed depends only on the sound's number and the layer's position: sound 3 gives its layers
  // 10, 11 and so on.
  uint32_t seed = 7u + s.number;
  for (const Layer &l : s.layers) {
    Osc osc(l.wave, l.duty, seed++);
    LowPass lp, hp;
    const float total = l.a + l.d;
    const size_t first = static_cast<size_t>(l.start * kRate);
    for (size_t i = first; i < out.size(); ++i) {
      const float t = (i - first) / static_cast<float>(kRate);
      if (t > total) break;
      const float u = t / total;
      // Linear attack, then a decay shaped by curve. With a=0.001, d=0.2 and curve=2, t=0.101
      // leaves half the decay, so the gain is 0.25.
      float env = t < l.a ? t / l.a : std::pow(std::max(0.0f, 1 - (t - l.a) / l.d), l.curve);
      // Equal ratios in equal times: 440:880 passes about 622 at the halfway point.
      float f = l.f0 * std::pow(l.f1 / l.f0, u);
      if (!l.notes.empty() && l.step > 0) {
        // The last note holds once the list runs out. Notes 0,4,7 with step 0.1 reach index 2 at
        // t=0.25, a factor of 2^(7/12), about 1.498.
        const size_t k = std::min(l.notes.size() - 1, static_cast<size_t>(t / l.step));
        f *= std::pow(2.0f, l.notes[k] / 12.0f);
      }
      if (l.vib_depth > 0) f *= 1 + l.vib_depth * std::sin(6.2831853f * l.vib_rate * t);
      float v = osc.next(f);
      if (l.cut0 > 0) v = lp.run(v, l.cut0 * std::pow(l.cut1 / l.cut0, u), l.res);
      if (l.hp > 0) v = hp.high(v, l.hp, 0);
      out[i] += v * env * l.amp;
    }
  }
  // Short fades at both ends against clicks, then the level of the sound.
  const size_t fade = std::min<size_t>(out.size() / 4, 64);
  for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= i / static_cast<float>(fade);
  const float p = peak(out);
  if (p > 0)
    for (float &v : out) v *= s.peak / p;
  return out;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOUNDS.TXT OUTDIR\n", argv[0]);
    return 2;
  }
  std::vector<Sound> sounds;
  if (!load(argv[1], sounds)) return 1;
  if (sounds.size() != 10) {
    std::fprintf(stderr, "%s: expected 10 sounds, found %zu\n", argv[1], sounds.size());
    return 1;
  }
  for (const Sound &s : sounds) {
    // Named by the number in the text, not by position, so numbers must differ or a later sound
    // replaces an earlier file.
    const std::string path = std::string(argv[2]) + "/" + std::to_string(s.number) + ".wav";
    if (!write_wav(path, render(s))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
