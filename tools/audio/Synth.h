// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The synthesizer behind the game's sounds and music: band-limited
// oscillators, envelopes, a resonant low-pass filter, drums, echo and reverb,
// and the writers for 16-bit WAV and Ogg Vorbis.
#include <cstdint>
#include <string>
#include <vector>

constexpr int kRate = 22050;  // the rate the game opens the mixer with

enum class Wave { Sine, Triangle, Saw, Square, Supersaw, Noise };
bool parse_wave(const std::string &name, Wave &out);

// Band-limited oscillator with its own phase (PolyBLEP for saw and square).
class Osc {
 public:
  explicit Osc(Wave w, float duty = 0.5f, uint32_t seed = 1, float detune = 0.0f);
  float next(float freq);

 private:
  Wave wave_;
  float duty_, detune_;
  double phase_[7] = {0};
  uint32_t noise_;
};

// Chamberlin state-variable low-pass, stable at the cutoffs we use.
class LowPass {
 public:
  float run(float x, float cutoff_hz, float resonance);
  float high(float x, float cutoff_hz, float resonance);

 private:
  float low_ = 0, band_ = 0;
};

struct Stereo {
  std::vector<float> l, r;
  explicit Stereo(size_t n = 0) : l(n, 0.0f), r(n, 0.0f) {}
  size_t size() const { return l.size(); }
};

// Feedback echo and a Schroeder reverb, each applied to a send buffer and
// added to `out`.
void echo(const Stereo &send, Stereo &out, double seconds, float feedback, float mix);
void reverb(const Stereo &send, Stereo &out, float room, float mix);

float peak(const Stereo &s);
float peak(const std::vector<float> &s);

bool write_wav(const std::string &path, const std::vector<float> &mono);
// quality: vorbis VBR quality (-0.1 .. 1.0); serial: fixed stream number so
// that the file is byte-identical on every build.
bool write_ogg(const std::string &path, const Stereo &s, float quality, int serial,
               const std::string &title);

// Deterministic xorshift noise in -1..1.
inline float white(uint32_t &state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return (state & 0xFFFFFF) / 8388607.5f - 1.0f;
}
