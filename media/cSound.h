#pragma once
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <string>

#include "core/Singleton.h"

// Background music (one looped Ogg track at a time) and the game's samples.
// With the sound system switched off in config.cfg every operation does
// nothing and reports success.
//
// Sample indices (file sfx/<index + 1>.wav):
//   0 player hit without shield / enemy destroyed   5 enemy fires
//   1 player hit with shield / enemy hit            6 (unused)
//   2 menu entry clicked                            7 fire, weapon 7-9, 13-15
//   3 high score name entered                       8 shield comes up
//   4 power-up collected                            9 fire, weapon 10-12
class cSound {
  VTX_SINGLETON(cSound)

 public:
  static constexpr int kNumSamples = 10;

  cSound();
  ~cSound();

  // Reads SOUNDSYSTEM and opens the audio device unless it is exactly "0".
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
  bool musicplaying() const { return music_playing; }

 private:
  Mix_Music *music_bg;
  bool music_playing;
  bool sound_on;
  Mix_Chunk *sample[kNumSamples];
};
