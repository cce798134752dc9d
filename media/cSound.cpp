// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/cSound.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/cAudio.h"
#include "platform/cConfigLink.h"
#include "platform/cFileReader.h"

constexpr int kAudioRateHz = 22050;
constexpr int kAudioChannels = 2;        // stereo
constexpr int kAudioChunkFrames = 4096;  // sample frames per mixing chunk
constexpr int kMixingChannels = 32;      // samples that can sound at once

VTX_SINGLETON_DEFINE(cSound)

cSound::cSound()
    : music_bg(nullptr),
      music_rw(nullptr),
      music_playing(false),
      sound_on(true),
      sample{},
      music_volume(kMaxVolume),
      effects_volume(kMaxVolume) {}

cSound::~cSound() {
  for (cAudio::Sample *&chunk : sample) {
    if (chunk != nullptr) cAudio::freesample(chunk);
    chunk = nullptr;
  }
  close();
}

bool cSound::init() {
  // Only a line 0 switches sound off; a missing line or file leaves it on.
  if (!cConfigLink::flag("SOUNDSYSTEM", true)) {
    std::printf("sound system switched off\n");
    sound_on = false;
    return true;
  }
  // Volumes beyond the range are taken as its nearest end.
  const int music = cConfigLink::number("MUSIC_VOLUME", kMaxVolume);
  const int effects = cConfigLink::number("SFX_VOLUME", kMaxVolume);
  if (!cAudio::open(kAudioRateHz, kAudioChannels, kAudioChunkFrames)) {
    // No card, no sound server: the game is still playable, as with sound
    // switched off (no sample file is read either).
    std::printf("couldn't open audio: %s\n", cAudio::error());
    std::printf("no sound device: the game runs without sound\n");
    sound_on = false;
    return true;
  }
  std::printf("sound system initialized\n");
  cAudio::mixingchannels(kMixingChannels);
  setmusicvolume(music);
  seteffectsvolume(effects);
  return true;
}

void cSound::setmusicvolume(int volume) {
  music_volume = std::clamp(volume, kMinVolume, kMaxVolume);
  if (sound_on) cAudio::musicvolume(music_volume);
}

// Every channel, so samples started later play at this volume too.
void cSound::seteffectsvolume(int volume) {
  effects_volume = std::clamp(volume, kMinVolume, kMaxVolume);
  if (sound_on) cAudio::samplevolume(effects_volume);
}

void cSound::close() {
  if (!sound_on) return;
  stopogg();
  releasemusic();  // a track that ended on its own is still loaded
  cAudio::close();
  std::printf("sound system closed\n");
}

bool cSound::playogg(const std::string &path) {
  if (!sound_on) return true;
  // A track that stopped on its own is still loaded; never drop it unreleased.
  releasemusic();
  music_rw = cFileReader::openrw(path, cFileReader::kMusic);
  if (music_rw == nullptr) cAudio::seterror("not a regular file within the size limit");
  // The stream stays the caller's, on success and on failure.
  music_bg = music_rw != nullptr ? cAudio::loadmusic(music_rw) : nullptr;
  if (music_bg == nullptr) {
    releasemusic();
    music_playing = false;
    std::printf("Could not load ogg %s: %s\n", path.c_str(), cAudio::error());
    return false;
  }
  cAudio::playmusic(music_bg);
  music_playing = true;
  return true;
}

void cSound::stopogg() {
  if (!sound_on) return;
  if (music_bg != nullptr && !cAudio::musicplaying()) return;
  releasemusic();
  music_playing = false;
}

void cSound::releasemusic() {
  if (music_bg != nullptr) cAudio::freemusic(music_bg);
  music_bg = nullptr;
  if (music_rw != nullptr) cAudio::closefile(music_rw);
  music_rw = nullptr;
}

bool cSound::loadwav(Sample index, const std::string &path) {
  if (!sound_on) return true;
  if (number(index) >= kNumSamples) {
    std::printf("could not load sample %s cause your index is >%i\n", path.c_str(), kNumSamples);
    return false;
  }
  if (!validkind<Sample>(number(index))) return false;
  SDL_RWops *file = cFileReader::openrw(path, cFileReader::kSound);
  cAudio::Sample *loaded = file != nullptr ? cAudio::loadsample(file) : nullptr;
  if (loaded == nullptr) {
    std::printf("Could not load sample %s:\n", path.c_str());
    return false;
  }
  cAudio::Sample *&slot = sample[number(index)];
  if (slot != nullptr) cAudio::freesample(slot);
  slot = loaded;
  std::printf("loaded succesfully sample %s\n", path.c_str());
  return true;
}

cSound::PlayObserver cSound::playobserver = nullptr;

void cSound::playwav(Sample index) {
  if (playobserver != nullptr) playobserver(index);
  if (!sound_on || !validkind<Sample>(number(index))) return;
  if (sample[number(index)] != nullptr) cAudio::play(sample[number(index)]);
}
