// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SDL_mixer's types, by name only: the game holds them and passes them back.
struct _Mix_Music;
struct Mix_Chunk;
struct SDL_RWops;

// The sound device, music streams and samples, through SDL_mixer. Every
// sample is played once on the first free mixing channel.
class cAudio {
 public:
  using Music = _Mix_Music;
  using Sample = Mix_Chunk;
  static constexpr int kMaxVolume = 128;  // SDL_mixer's full volume

  // Signed 16-bit samples at `rate` Hz, `channels` output channels, mixed in
  // chunks of `chunkframes` sample frames. False when no device opens.
  static bool open(int rate, int channels, int chunkframes);
  static void mixingchannels(int count);
  static void close();
  static void musicvolume(int volume);
  // Every mixing channel's volume.
  static void samplevolume(int volume);

  // A music stream from `file`, which stays open and the caller's.
  static Music *loadmusic(SDL_RWops *file);
  // Plays `music` looped for ever.
  static void playmusic(Music *music);
  static bool musicplaying();
  static void freemusic(Music *music);
  // A whole sample from `file`, which is closed either way.
  static Sample *loadsample(SDL_RWops *file);
  static void freesample(Sample *sample);
  static void play(Sample *sample);

  // SDL's text for the latest failure, and a text of the game's own for it.
  static const char *error();
  static void seterror(const char *text);
  static void closefile(SDL_RWops *file);
};
