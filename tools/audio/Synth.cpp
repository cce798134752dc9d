// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Makes and shapes samples at kRate, then writes finished buffers to disk. Osc::next and the
// LowPass methods handle one sample per call and keep state between calls, so each signal needs
// its own object, fed in time order. echo and reverb run afterwards over whole send buffers and
// add only their wet sound to an output at least as long as the send. Neither lengthens a buffer,
// so a tail rings only as far as the caller left room.
constexpr double kTwoPi = 6.283185307179586;

// Rounds off the jump at the phase wrap; t is the phase and dt its step per sample. The result
// climbs from -1 to 0 over the first dt, and from 0 towards 1 over the last. A saw at p = 0
// becomes -1 - (-1) = 0, the middle of its jump.
float polyblep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.0f;
}

void put16(FILE *f, int v) {
  std::fputc(v & 255, f);
  std::fputc((v >> 8) & 255, f);
}
void put32(FILE *f, uint32_t v) {
  put16(f, v & 0xFFFF);
  put16(f, v >> 16);
}

}  // namespace

bool parse_wave(const std::string &n, Wave &out) {
  if (n == "sine")
    out = Wave::Sine;
  else if (n == "triangle")
    out = Wave::Triangle;
  else if (n == "saw")
    out = Wave::Saw;
  else if (n == "square")
    out = Wave::Square;
  else if (n == "supersaw")
    out = Wave::Supersaw;
  else if (n == "noise")
    out = Wave::Noise;
  else
    return false;
  return true;
}

// The added 1 turns a seed of 0 into state 1; xorshift can't leave state 0.
Osc::Osc(Wave w, float duty, uint32_t seed, float detune)
    : wave_(w), duty_(duty), detune_(detune), noise_(seed * 2654435761u + 1u) {
  // Spread the supersaw's phases so its voices do not start in unison.
  for (int i = 0; i < 7; ++i) phase_[i] = (i * 0.137) - static_cast<int>(i * 0.137);
}

float Osc::next(float freq) {
  // A step of at most 0.45 keeps polyblep's two zones, each dt wide, from overlapping and lets a
  // single subtraction wrap the phase.
  const double dt = std::min(0.45, freq / static_cast<double>(kRate));
  double &p = phase_[0];
  float v = 0;
  switch (wave_) {
    case Wave::Sine:
      v = static_cast<float>(std::sin(kTwoPi * p));
      break;
    case Wave::Triangle:
      v = static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
      break;
    case Wave::Saw:
      v = static_cast<float>(2 * p - 1) - polyblep(p, dt);
      break;
    case Wave::Square: {
      v = p < duty_ ? 1.0f : -1.0f;
      v += polyblep(p, dt);
      // q is the phase counted from the falling edge: with duty 0.25 and p = 0.25 it wraps to 0.
      // The correction is subtracted there because this jump goes down.
      double q = p + (1 - duty_);
      q -= std::floor(q);
      v -= polyblep(q, dt);
      break;
    }
    case Wave::Supersaw: {
      static const float spread[7] = {0, -0.11f, 0.11f, -0.06f, 0.06f, -0.02f, 0.02f};
      for (int i = 0; i < 7; ++i) {
        const double di = dt * (1 + spread[i] * detune_);
        v += (static_cast<float>(2 * phase_[i] - 1) - polyblep(phase_[i], di)) *
             (i == 0 ? 0.3f : 0.18f);
        // Voice 0 runs on p, which is advanced after the switch; advancing it here too would
        // double its pitch.
        if (i > 0) {
          phase_[i] += di;
          if (phase_[i] >= 1) phase_[i] -= 1;
        }
      }
      break;
    }
    case Wave::Noise:
      v = white(noise_);
      break;
  }
  p += dt;
  if (p >= 1) p -= 1;
  return v;
}

float LowPass::run(float x, float cutoff, float res) {
  // Run twice per sample (2x oversampling) so high cutoffs stay stable.
  const float fc = std::min(std::max(cutoff, 20.0f), kRate * 0.45f);
  const float f = 2.0f * std::sin(3.14159265f * fc / (2.0f * kRate));
  // Resonance is capped at 0.95, so the damping never drops below 1.4 - 1.235 = 0.165.
  const float damp = 1.4f - 1.3f * std::min(0.95f, std::max(0.0f, res));
  for (int i = 0; i < 2; ++i) {
    low_ += f * band_;
    const float high = x - low_ - damp * band_;
    band_ += f * high;
  }
  return low_;
}

// Advances the same state as run, so call only one of the two for each sample.
float LowPass::high(float x, float cutoff, float res) {
  const float lp = run(x, cutoff, res);
  return x - lp;
}

void echo(const Stereo &send, Stereo &out, double seconds, float feedback, float mix) {
  const size_t d = static_cast<size_t>(seconds * kRate);
  if (d == 0) return;
  std::vector<float> bl(send.size(), 0.0f), br(send.size(), 0.0f);
  for (size_t i = 0; i < send.size(); ++i) {
    const float il = i >= d ? bl[i - d] : 0.0f, ir = i >= d ? br[i - d] : 0.0f;
    // Ping-pong: each repeat crosses to the other side.
    bl[i] = send.l[i] + ir * feedback;
    br[i] = send.r[i] + il * feedback;
    // Only delayed sound is added. A lone 1 in the left send returns on the left as mix after d
    // samples, then on the right as feedback * mix after 2d.
    if (i >= d) {
      out.l[i] += il * mix;
      out.r[i] += ir * mix;
    }
  }
}

void reverb(const Stereo &send, Stereo &out, float room, float mix) {
  static const int comb_len[4] = {1116, 1188, 1277, 1356};
  static const int ap_len[2] = {556, 441};
  for (int ch = 0; ch < 2; ++ch) {
    const std::vector<float> &in = ch == 0 ? send.l : send.r;
    std::vector<float> &o = ch == 0 ? out.l : out.r;
    const int spread = ch == 0 ? 0 : 23;
    std::vector<float> wet(in.size(), 0.0f);
    for (int c = 0; c < 4; ++c) {
      // Lengths are given for 44100 Hz and scaled to kRate: 1116 becomes 558 on the left and, with
      // the spread, 569 on the right.
      const int n = (comb_len[c] + spread) * kRate / 44100;
      std::vector<float> buf(n, 0.0f);
      float damp = 0;
      int pos = 0;
      for (size_t i = 0; i < in.size(); ++i) {
        const float y = buf[pos];
        // This low-pass inside the loop dulls every repeat further. Its gain for low tones is 0.6
        // / (1 - 0.4) = 1, so room must stay below 1 for the tail to die away.
        damp = y * 0.6f + damp * 0.4f;
        buf[pos] = in[i] + damp * room;
        wet[i] += y * 0.25f;
        if (++pos == n) pos = 0;
      }
    }
    for (int a = 0; a < 2; ++a) {
      const int n = (ap_len[a] + spread) * kRate / 44100;
      std::vector<float> buf(n, 0.0f);
      int pos = 0;
      for (size_t i = 0; i < wet.size(); ++i) {
        const float b = buf[pos];
        const float y = -wet[i] + b;
        buf[pos] = wet[i] + b * 0.5f;
        wet[i] = y;
        if (++pos == n) pos = 0;
      }
    }
    for (size_t i = 0; i < in.size(); ++i) o[i] += wet[i] * mix;
  }
}

float peak(const Stereo &s) { return std::max(peak(s.l), peak(s.r)); }

float peak(const std::vector<float> &s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

bool write_wav(const std::string &path, const std::vector<float> &mono) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t bytes = static_cast<uint32_t>(mono.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // 36 covers what lies between this field and the samples: 4 bytes of WAVE, 24 of format chunk, 8
  // of data header.
  put32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 1);  // mono
  put32(f, kRate);
  put32(f, kRate * 2);
  put16(f, 2);
  put16(f, 16);
  std::fwrite("data", 1, 4, f);
  put32(f, bytes);
  // Clamp before scaling: put16 keeps just 16 bits, so a louder sample would wrap to the opposite
  // sign.
  for (float v : mono)
    put16(f, static_cast<int>(std::lround(std::max(-1.0f, std::min(1.0f, v)) * 32767.0f)));
  return std::fclose(f) == 0;
}

bool write_ogg(const std::string &path, const Stereo &s, float quality, int serial,
               const std::string &title) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, quality) != 0) {
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
  vorbis_comment_add_tag(&vc, "ARTIST", "Mirelux Interactive");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet h0, h1, h2;
  vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
  ogg_stream_packetin(&os, &h0);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_page og;
  // Flushing writes the header pages even if they are not full, because Vorbis audio must start on
  // a fresh page.
  while (ogg_stream_flush(&os, &og) != 0) {
    std::fwrite(og.header, 1, og.header_len, f);
    std::fwrite(og.body, 1, og.body_len, f);
  }
  const size_t chunk = 1024;
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    const size_t n = std::min(chunk, s.size() - pos);
    // Writing 0 samples tells the encoder that the input has ended, and the final page then sets
    // eos. A track of 2500 samples goes in as 1024, 1024, 452 and 0.
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float **buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        buf[0][i] = s.l[pos + i];
        buf[1][i] = s.r[pos + i];
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          std::fwrite(og.header, 1, og.header_len, f);
          std::fwrite(og.body, 1, og.body_len, f);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(f) == 0;
}
