// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

// Passes each call on to SDL_mixer or SDL, keeping no state of its own. A sample's file is closed
// by loading it; a music file stays the caller's, to be closed with closefile once the music is
// freed.
static_assert(cAudio::kMaxVolume == MIX_MAX_VOLUME, "SDL_mixer's full volume");

bool cAudio::open(int rate, int channels, int chunkframes) {
  return Mix_OpenAudio(rate, AUDIO_S16, channels, chunkframes) >= 0;
}

// Samples sounding on channels beyond the new count are stopped.
void cAudio::mixingchannels(int count) { Mix_AllocateChannels(count); }

void cAudio::close() { Mix_CloseAudio(); }

void cAudio::musicvolume(int volume) { Mix_VolumeMusic(volume); }

// Channel -1 means every allocated channel, so mixingchannels comes first.
void cAudio::samplevolume(int volume) { Mix_Volume(-1, volume); }

cAudio::Music *cAudio::loadmusic(SDL_RWops *file) { return Mix_LoadMUS_RW(file); }

void cAudio::playmusic(Music *music) { Mix_PlayMusic(music, -1); }

bool cAudio::musicplaying() { return Mix_PlayingMusic() != 0; }

void cAudio::freemusic(Music *music) { Mix_FreeMusic(music); }

cAudio::Sample *cAudio::loadsample(SDL_RWops *file) { return Mix_LoadWAV_RW(file, 1); }

void cAudio::freesample(Sample *sample) { Mix_FreeChunk(sample); }

// Takes the first free channel; with none free the sample is dropped.
void cAudio::play(Sample *sample) { Mix_PlayChannel(-1, sample, 0); }

const char *cAudio::error() { return SDL_GetError(); }

// Through "%s", a percent sign in the text stays plain text.
void cAudio::seterror(const char *text) { SDL_SetError("%s", text); }

void cAudio::closefile(SDL_RWops *file) { SDL_RWclose(file); }
