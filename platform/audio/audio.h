// Audio sources and the device behind them. A source records what is asked of
// it; the front end's device makes it sound. Volume and mute are plain fields:
// the source hands changes to the device once per step while it plays, and
// rests from the frame updates while it does not (most of a crowd's sources
// wait all their lives for the one cry they may give).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"

namespace gl {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Play(std::uintptr_t voice, const std::string& clip, float volume, bool loop) = 0;
  virtual void Stop(std::uintptr_t voice) = 0;
  virtual void SetVolume(std::uintptr_t voice, float volume) = 0;
};

// Keeps a list of plays; the headless front end and tests read it.
class RecordingAudioDevice : public AudioDevice {
 public:
  struct PlayRecord {
    std::string clip;
    float volume;
    bool loop;
  };
  void Play(std::uintptr_t, const std::string& clip, float volume, bool loop) override {
    plays.push_back({clip, volume, loop});
  }
  void Stop(std::uintptr_t) override { ++stops; }
  void SetVolume(std::uintptr_t, float) override {}
  std::vector<PlayRecord> plays;
  int stops = 0;
};

class AudioSource : public Behaviour {
 public:
  static void Describe(Fields<AudioSource>& f);
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  int playCount() const { return plays_; }

  Sound clip;
  float volume = 1;
  bool mute = false;
  bool loop = false;
  bool playOnStart = false;

 private:
  float Effective() const { return mute ? 0.0f : volume; }
  AudioDevice* device() const;
  std::uintptr_t voice() const { return reinterpret_cast<std::uintptr_t>(this); }
  bool playing_ = false;
  int plays_ = 0;
  float sent_ = -1;
};

}  // namespace gl
