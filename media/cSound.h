// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "platform/Singleton.h"
#include "platform/cAudio.h"

// Background music (one looped Ogg track at a time) and the game's samples.
// With the sound system switched off in config.cfg, or no audio device to
// open, every operation does nothing and reports success.
class cSound {
  VTX_SINGLETON(cSound)

 public:
  // Sample indices; sample i is loaded from sfx/<i + 1>.wav.
  static constexpr int kSampleKill = 0;       // ship hit without shield, enemy destroyed
  static constexpr int kSampleHit = 1;        // ship hit while shielded, enemy hit
  static constexpr int kSampleClick = 2;      // menu entry clicked
  static constexpr int kSampleName = 3;       // high score name entered
  static constexpr int kSamplePowerup = 4;    // power-up collected
  static constexpr int kSampleEnemyShot = 5;  // enemy fires
  static constexpr int kSampleUnused = 6;     // loaded, never played
  static constexpr int kSampleShot = 7;       // fire, weapon levels 7-9 and 13-15
  static constexpr int kSampleShield = 8;     // a ship's shield comes up
  static constexpr int kSampleRageShot = 9;   // fire, weapon levels 10-12
  static constexpr int kNumSamples = 10;
  // Volumes run from silent to SDL_mixer's full volume, the default.
  static constexpr int kMinVolume = 0;
  static constexpr int kMaxVolume = cAudio::kMaxVolume;  // 128

  cSound();
  ~cSound();

  // Reads SOUNDSYSTEM and opens the audio device unless it is exactly "0".
  // A device that cannot be opened leaves the game silent; never false.
  bool init();
  // Stops the music and closes the audio device.
  void close();
  // Loads a music file and loops it endlessly. Callers ignore the result.
  bool playogg(const std::string &path);
  // Stops and releases the current track.
  void stopogg();
  // Loads a sample into slot `index` (0 to kNumSamples - 1).
  bool loadwav(int index, const std::string &path);
  // Plays sample `index` once on a free channel, if any.
  void playwav(int index);
  // Told of every playwav() first, whether or not it plays; null (the game's
  // setting) for none. For tests that check which samples a rule asks for.
  using PlayObserver = void (*)(int index);
  static void setplayobserver(PlayObserver observer) { playobserver = observer; }
  bool musicplaying() const { return music_playing; }
  // Volumes of the music and of every sample channel, clamped to
  // kMinVolume..kMaxVolume; they take effect at once.
  void setmusicvolume(int volume);
  void seteffectsvolume(int volume);
  int getmusicvolume() const { return music_volume; }
  int geteffectsvolume() const { return effects_volume; }

 private:
  // Frees the track and then the stream it plays from.
  void releasemusic();

  cAudio::Music *music_bg;
  // The track's open file: SDL_mixer streams from it while the track lives.
  SDL_RWops *music_rw;
  bool music_playing;
  bool sound_on;
  cAudio::Sample *sample[kNumSamples];
  int music_volume;
  int effects_volume;
  static PlayObserver playobserver;
};
