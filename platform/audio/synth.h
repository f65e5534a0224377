// Our own sounds: every effect and every track is made here from a short
// description (noise bursts, simple waves, envelopes, chords), once a launch
// (the window's on a worker, so its first frame never waits for them).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/core/fields.h"

namespace gl {

struct PcmSound {
  int rate = 44100;
  std::vector<std::int16_t> samples;  // interleaved stereo
  double Seconds() const { return samples.size() / 2.0 / rate; }
  // Loudest sample, in dBFS.
  double PeakDb() const;
};

// One sound from its description; throws DataError naming the field.
PcmSound Synthesise(const std::string& name, const Json& description, int rate = 44100);

// The most seconds of sound a list may hold, all of it made at once.
inline constexpr double kMostSoundSeconds = 600;

// Every sound of a sound list ({"name": description, ...}); `file` names it in errors.
// A stop asked for (the window closing while a worker makes them) ends it
// between two sounds, with those made so far.
std::map<std::string, PcmSound> SynthesiseAll(const Json& list, const std::string& file, int rate = 44100,
                                              std::stop_token stop = {});

// Every sound of the sound list file (assets/audio/sounds.json). Only a plain
// file of at most a document's size is read; throws DataError naming the file.
std::map<std::string, PcmSound> SynthesiseFile(const std::filesystem::path& file, int rate = 44100,
                                               std::stop_token stop = {});
// The same from the file's text, read already; `file` names it in errors.
std::map<std::string, PcmSound> SynthesiseText(const std::string& text, const std::string& file, int rate = 44100,
                                               std::stop_token stop = {});

}  // namespace gl
