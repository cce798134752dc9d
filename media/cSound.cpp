#include "media/cSound.h"

#include <cstdio>

#include "core/cFileReader.h"
#include "core/cUtil.h"

constexpr int kAudioRateHz = 22050;
constexpr int kAudioChannels = 2;        // stereo
constexpr int kAudioChunkFrames = 4096;  // sample frames per mixing chunk
constexpr int kMixingChannels = 32;      // samples that can sound at once

VTX_SINGLETON_DEFINE(cSound)

cSound::cSound()
    : music_bg(nullptr), music_rw(nullptr), music_playing(false), sound_on(true), sample{} {}

cSound::~cSound() {
  for (Mix_Chunk *&chunk : sample) {
    if (chunk != nullptr) Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
  close();
}

bool cSound::init() {
  // Only the exact value 0 switches sound off; a missing line or file leaves it on.
  const auto value = cUtil::configvalue("SOUNDSYSTEM");
  if (value && *value == "0\n") {
    std::printf("sound system switched off\n");
    sound_on = false;
    return true;
  }
  if (Mix_OpenAudio(kAudioRateHz, AUDIO_S16, kAudioChannels, kAudioChunkFrames) < 0) {
    std::printf("couldn't open audio: %s\n", SDL_GetError());
    return false;
  }
  std::printf("sound system initialized\n");
  Mix_AllocateChannels(kMixingChannels);
  return true;
}

void cSound::close() {
  if (!sound_on) return;
  stopogg();
  releasemusic();  // a track that ended on its own is still loaded
  Mix_CloseAudio();
  std::printf("sound system closed\n");
}

bool cSound::playogg(const std::string &path) {
  if (!sound_on) return true;
  // A track that stopped on its own is still loaded; never drop it unreleased.
  releasemusic();
  music_rw = cFileReader::openrw(path, cFileReader::kMusic);
  if (music_rw == nullptr) SDL_SetError("not a regular file within the size limit");
  // Mix_LoadMUS_RW leaves the stream to its caller, on success and on failure.
  music_bg = music_rw != nullptr ? Mix_LoadMUS_RW(music_rw) : nullptr;
  if (music_bg == nullptr) {
    releasemusic();
    music_playing = false;
    std::printf("Could not load ogg %s: %s\n", path.c_str(), SDL_GetError());
    return false;
  }
  Mix_PlayMusic(music_bg, -1);
  music_playing = true;
  return true;
}

void cSound::stopogg() {
  if (!sound_on) return;
  if (music_bg != nullptr && !Mix_PlayingMusic()) return;
  releasemusic();
  music_playing = false;
}

void cSound::releasemusic() {
  if (music_bg != nullptr) Mix_FreeMusic(music_bg);
  music_bg = nullptr;
  if (music_rw != nullptr) SDL_RWclose(music_rw);
  music_rw = nullptr;
}

bool cSound::loadwav(int index, const std::string &path) {
  if (!sound_on) return true;
  if (index >= kNumSamples) {
    std::printf("could not load sample %s cause your index is >%i\n", path.c_str(), kNumSamples);
    return false;
  }
  if (index < 0) return false;
  SDL_RWops *file = cFileReader::openrw(path, cFileReader::kSound);
  Mix_Chunk *loaded = file != nullptr ? Mix_LoadWAV_RW(file, 1) : nullptr;
  if (loaded == nullptr) {
    std::printf("Could not load sample %s:\n", path.c_str());
    return false;
  }
  if (sample[index] != nullptr) Mix_FreeChunk(sample[index]);
  sample[index] = loaded;
  std::printf("loaded succesfully sample %s\n", path.c_str());
  return true;
}

void cSound::playwav(int index) {
  if (!sound_on || index < 0 || index >= kNumSamples || sample[index] == nullptr) return;
  Mix_PlayChannel(-1, sample[index], 0);
}
