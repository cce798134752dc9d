// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "media/Sample.h"
#include "platform/Singleton.h"
#include "platform/cAudio.h"

// Background music (one looped Ogg track at a time) and the game's samples.
// With the sound system switched off in config.cfg, or no audio device to
// open, every operation does nothing and reports success.
class cSound {
  VTX_SINGLETON(cSound)

 public:
  static constexpr int kNumSamples = static_cast<int>(enumcount<Sample>());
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
  // Loads a sample into its slot. A number that is no sample is refused.
  bool loadwav(Sample index, const std::string &path);
  // Plays a sample once on a free channel, if any; a number that is no sample plays nothing.
  void playwav(Sample index);
  // Told of every playwav() first, whether or not it plays; null (the game's
  // setting) for none. For tests that check which samples a rule asks for.
  using PlayObserver = void (*)(Sample index);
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
  cAudio::Sample *sample[kNumSamples];  // by the sample's number
  int music_volume;
  int effects_volume;
  static PlayObserver playobserver;
};
