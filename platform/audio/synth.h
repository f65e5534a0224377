// Our own sounds: every effect and every track is made here from a short
// description (noise bursts, simple waves, envelopes, chords), at start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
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

// Every sound of a sound list ({"name": description, ...}); `file` names it in errors.
std::map<std::string, PcmSound> SynthesiseAll(const Json& list, const std::string& file, int rate = 44100);

// Every sound of the sound list file (assets/audio/sounds.json). Only a plain
// file of at most a document's size is read; throws DataError naming the file.
std::map<std::string, PcmSound> SynthesiseFile(const std::filesystem::path& file, int rate = 44100);
// The same from the file's text, read already; `file` names it in errors.
std::map<std::string, PcmSound> SynthesiseText(const std::string& text, const std::string& file, int rate = 44100);

}  // namespace gl
