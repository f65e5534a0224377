#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "platform/core/random.h"

namespace gl {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

[[noreturn]] void Fail(const std::string& name, const std::string& why) { throw DataError("sound \"" + name + "\": " + why); }

// A number of the description, from lo to hi: every later cast and allocation
// relies on it lying there.
double Num(const std::string& name, const Json& d, const char* key, double fallback, double lo, double hi) {
  if (!d.contains(key)) return fallback;
  if (!d[key].is_number()) Fail(name, std::string(key) + ": expected a number");
  try {
    codec_detail::CheckRange(d[key], lo, hi);
  } catch (const DataError& e) {
    Fail(name, std::string(key) + ": " + e.what());
  }
  return d[key].get<double>();
}

// Beyond hearing either way, and short of the sample rate.
constexpr double kLowestHz = 10, kHighestHz = 20000;
// A note or effect longer than this is no effect; a tune of notes no longer than this.
constexpr double kLongestEffect = 10, kLongestNotes = 30;

const char* const kWaves[] = {"sine", "square", "saw", "triangle"};

// An entry of a list of numbers, checked as Num checks a key.
double Entry(const std::string& name, const Json& list, std::size_t index, double lo, double hi, const std::string& at) {
  try {
    codec_detail::CheckRange(list[index], lo, hi);
  } catch (const DataError& e) {
    Fail(name, at + ": " + e.what());
  }
  return list[index].get<double>();
}

// Phase counts whole cycles, not radians, and only its fraction matters: 2.25 reads as 0.25, where
// the triangle is at 0. An unknown wave name plays as a sine.
double Wave(const std::string& kind, double phase) {
  double p = phase - std::floor(phase);
  if (kind == "square") return p < 0.5 ? 0.6 : -0.6;
  if (kind == "saw") return 2 * p - 1;
  if (kind == "triangle") return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
  return std::sin(kTau * p);
}

// A short attack and an exponential fall: every effect is a blip, not a drone.
double Envelope(double t, double length) {
  // The rise takes 5 ms, or a tenth of the length for sounds under 50 ms, so a 20 ms blip still
  // has 18 ms of fall.
  double attack = std::min(0.005, length * 0.1);
  if (t < attack) return t / attack;
  double u = (t - attack) / std::max(1e-6, length - attack);
  // The exponential alone would end near 0.03 and click; the (1 - u) factor brings it to exactly
  // 0.
  return std::exp(-3.5 * u) * (1 - u);
}

// Adds to what the frame already holds, clamping after each addition so that overlapping voices
// saturate instead of wrapping around. There is no bounds check: callers keep frame below
// samples.size() / 2.
void Put(PcmSound& s, std::size_t frame, double left, double right) {
  auto clip = [](double v) { return static_cast<std::int16_t>(std::clamp(v, -1.0, 1.0) * 32767); };
  s.samples[2 * frame] = static_cast<std::int16_t>(std::clamp(s.samples[2 * frame] + clip(left) * 1.0, -32767.0, 32767.0));
  s.samples[2 * frame + 1] = static_cast<std::int16_t>(std::clamp(s.samples[2 * frame + 1] + clip(right) * 1.0, -32767.0, 32767.0));
}

// Note 69 is 440 Hz and 12 notes make an octave, so 57 gives 220 Hz.
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Start and length are in seconds, and whatever runs past the end of the buffer is dropped. Pan
// shifts level between the sides: 0.3 plays the left at 0.7 and the right at 1.3 of the volume.
void AddNote(PcmSound& s, double start, double length, double hz, const std::string& wave, double volume, double pan = 0) {
  std::size_t from = static_cast<std::size_t>(start * s.rate);
  std::size_t n = static_cast<std::size_t>(length * s.rate);
  double phase = 0;
  for (std::size_t i = 0; i < n && from + i < s.samples.size() / 2; ++i) {
    double t = static_cast<double>(i) / s.rate;
    phase += hz / s.rate;
    double v = Wave(wave, phase) * Envelope(t, length) * volume;
    Put(s, from + i, v * (1 - pan) , v * (1 + pan));
  }
}

void AddDrum(PcmSound& s, double start, int kind, Random& noise) {
  // 0 kick: a falling sine; 1 snare: noise with a body; 2 hat: a short noise tick.
  double length = kind == 0 ? 0.22 : kind == 1 ? 0.16 : 0.05;
  std::size_t from = static_cast<std::size_t>(start * s.rate);
  std::size_t n = static_cast<std::size_t>(length * s.rate);
  double phase = 0;
  for (std::size_t i = 0; i < n && from + i < s.samples.size() / 2; ++i) {
    double t = static_cast<double>(i) / s.rate;
    double env = Envelope(t, length);
    double v;
    if (kind == 0) {
      // The pitch falls from 165 Hz towards 45 Hz. Summing the phase step by step keeps the wave
      // continuous while the pitch moves.
      phase += (120 * std::exp(-t * 18) + 45) / s.rate;
      v = std::sin(kTau * phase) * env * 0.9;
    } else if (kind == 1) {
      phase += 190.0 / s.rate;
      v = (noise.Range(-1.0f, 1.0f) * 0.6 + std::sin(kTau * phase) * 0.4) * env * 0.5;
    } else {
      v = noise.Range(-1.0f, 1.0f) * env * 0.18;
    }
    Put(s, from + i, v, v);
  }
}

PcmSound Music(const std::string& name, const Json& d, int rate) {
  const double bpm = Num(name, d, "bpm", 120, 40, 240);
  const int root = static_cast<int>(Num(name, d, "root", 57, 24, 96));  // a MIDI note, with two octaves above it
  const int style = static_cast<int>(Num(name, d, "style", 0, 0, 3));
  const double volume = Num(name, d, "volume", 0.2, 0, 1);
  const double beat = 60.0 / bpm;
  const int bars = 8;
  PcmSound s;
  s.rate = rate;
  s.samples.assign(static_cast<std::size_t>(bars * 4 * beat * rate) * 2, 0);
  Random r(static_cast<std::uint64_t>(root * 131 + style * 17 + static_cast<int>(bpm)));
  // Natural minor, and a progression per style: i-VI-III-VII, i-iv-VI-V, ...
  const int minor[] = {0, 2, 3, 5, 7, 8, 10};
  const int progressions[4][4] = {{0, 5, 2, 6}, {0, 3, 5, 4}, {0, 6, 5, 4}, {0, 0, 5, 6}};
  const int* prog = progressions[std::clamp(style, 0, 3)];
  for (int bar = 0; bar < bars; ++bar) {
    int degree = prog[bar % 4];
    int chordRoot = root + minor[degree % 7] - 12;
    double barStart = bar * 4 * beat;
    // Bass: eighths on the chord's root, an octave jump on the off-beats.
    for (int e = 0; e < 8; ++e)
      AddNote(s, barStart + e * beat / 2, beat / 2 * 0.9, MidiHz(chordRoot + (e % 2 ? 12 : 0) - 12), "saw", volume * 0.55);
    // Pad: the chord's third and fifth, quiet and long.
    for (int k : {0, 2, 4})
      AddNote(s, barStart, 4 * beat, MidiHz(root + minor[(degree + k) % 7] + (degree + k >= 7 ? 12 : 0)), "triangle", volume * 0.16,
              k == 2 ? -0.3 : 0.3);
    // Lead: a walk over the scale, resting now and then.
    for (int q = 0; q < 8; ++q) {
      if (r.Range(0, 5) == 0) continue;
      int step = (degree + r.Range(0, 5)) % 7;
      AddNote(s, barStart + q * beat / 2, beat / 2 * 0.8, MidiHz(root + 12 + minor[step]), style == 3 ? "square" : "triangle",
              volume * 0.35, 0.2);
    }
    // Drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths (sixteenths for the boss).
    for (int q = 0; q < 4; ++q) AddDrum(s, barStart + q * beat, q % 2 == 0 ? 0 : 1, r);
    int hats = style == 3 ? 16 : 8;
    for (int h = 0; h < hats; ++h) AddDrum(s, barStart + h * 4 * beat / hats, 2, r);
  }
  // Scale to the level asked for.
  double peak = 1;
  for (auto v : s.samples) peak = std::max(peak, std::fabs(static_cast<double>(v)));
  double target = std::pow(10.0, -14.0 / 20) * 32767;
  for (auto& v : s.samples) v = static_cast<std::int16_t>(v * target / peak);
  return s;
}

}  // namespace

double PcmSound::PeakDb() const {
  // Starting at 1 makes silence read about -90.3 dB instead of taking the logarithm of zero.
  int peak = 1;
  for (auto v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return 20 * std::log10(peak / 32767.0);
}

PcmSound Synthesise(const std::string& name, const Json& d, int rate) {
  if (!d.is_object() || !d.contains("kind") || !d["kind"].is_string()) Fail(name, "needs a \"kind\"");
  const std::string kind = d["kind"].get<std::string>();
  if (kind == "music") return Music(name, d, rate);
  PcmSound s;
  s.rate = rate;
  const double volume = Num(name, d, "volume", 0.4, 0, 1);
  std::string wave = "sine";
  if (d.contains("wave")) {
    if (!d["wave"].is_string() || std::find(std::begin(kWaves), std::end(kWaves), d["wave"].get<std::string>()) == std::end(kWaves))
      Fail(name, "wave: expected \"sine\", \"square\", \"saw\" or \"triangle\"");
    wave = d["wave"].get<std::string>();
  }
  if (kind == "notes") {
    if (!d.contains("notes") || !d["notes"].is_array() || d["notes"].empty()) Fail(name, "notes: expected [[hz, seconds], ...]");
    double total = 0;
    std::size_t i = 0;
    for (auto& n : d["notes"]) {
      if (!n.is_array() || n.size() != 2 || !n[0].is_number() || !n[1].is_number()) Fail(name, "notes: expected [[hz, seconds], ...]");
      const std::string at = "notes[" + std::to_string(i++) + "]";
      Entry(name, n, 0, kLowestHz, kHighestHz, at + ": hz");
      Entry(name, n, 1, 0, kLongestEffect, at + ": seconds");
      total += n[1].get<double>();
    }
    if (total > kLongestNotes) Fail(name, "notes: longer than 30 seconds in all");
    s.samples.assign(static_cast<std::size_t>((total + 0.05) * rate) * 2, 0);
    double at = 0;
    for (auto& n : d["notes"]) {
      AddNote(s, at, n[1].get<double>() + 0.04, n[0].get<double>(), wave, volume);
      at += n[1].get<double>();
    }
  } else if (kind == "noise" || kind == "tone") {
    const double length = Num(name, d, "length", 0.2, 0, kLongestEffect);
    if (length <= 0) Fail(name, "length: must lie between 0 and 10 seconds");
    double from = 440, to = 440;
    if (d.contains("pitch")) {
      const Json& p = d["pitch"];
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) Fail(name, "pitch: expected [from hz, to hz]");
      from = Entry(name, p, 0, kLowestHz, kHighestHz, "pitch[0]");
      to = Entry(name, p, 1, kLowestHz, kHighestHz, "pitch[1]");
    }
    const double vibrato = Num(name, d, "vibrato", 0, 0, 1000);  // per mille of the pitch
    s.samples.assign(static_cast<std::size_t>(length * rate) * 2, 0);
    Random noise(std::hash<std::string>{}(name));
    double phase = 0, held = 0, lowpass = 0;
    for (std::size_t i = 0; i < s.samples.size() / 2; ++i) {
      double t = static_cast<double>(i) / rate;
      double hz = from * std::pow(to / from, t / length);  // an exponential sweep sounds even
      hz *= 1 + vibrato / 1000.0 * std::sin(kTau * 7 * t);
      phase += hz / rate;
      double v;
      if (kind == "noise") {
        // Noise held for a pitch-dependent time, then softened: a crack that falls in pitch.
        if (phase >= 1) {
          phase -= std::floor(phase);
          held = noise.Range(-1.0f, 1.0f);
        }
        lowpass += (held - lowpass) * 0.5;
        v = lowpass;
      } else {
        v = Wave(wave, phase);
      }
      v *= Envelope(t, length) * volume;
      Put(s, i, v, v);
    }
  } else {
    Fail(name, "unknown kind \"" + kind + "\" (noise, tone, notes or music)");
  }
  // Effects peak near -6 dBFS so they sit on top of the music.
  double peak = 1;
  for (auto v : s.samples) peak = std::max(peak, std::fabs(static_cast<double>(v)));
  double target = std::pow(10.0, -6.0 / 20) * 32767 * std::min(1.0, volume * 2.5);
  for (auto& v : s.samples) v = static_cast<std::int16_t>(v * target / peak);
  return s;
}

std::map<std::string, PcmSound> SynthesiseAll(const Json& list, const std::string& file, int rate, std::stop_token stop) {
  if (!list.is_object()) throw DataError(file + ": expected an object of sounds by name");
  // All of it is held at once: a list of thousands of long sounds is refused before it fills the memory.
  std::map<std::string, PcmSound> out;
  double seconds = 0;
  for (auto it = list.begin(); it != list.end() && !stop.stop_requested(); ++it) {
    try {
      PcmSound& made = out[it.key()] = Synthesise(it.key(), *it, rate);
      seconds += made.Seconds();
    } catch (const DataError& e) {
      throw DataError(file + ": " + e.what());
    }
    if (seconds > kMostSoundSeconds)
      throw DataError(file + ": sound \"" + it.key() + "\": more than 600 seconds of sound in all, the most the list may hold");
  }
  return out;
}

std::map<std::string, PcmSound> SynthesiseFile(const std::filesystem::path& file, int rate, std::stop_token stop) {
  const std::string shown = file.string();
  // Sizes first, with error codes: a folder, a looping link or /dev/zero is refused, never read for ever.
  std::error_code ec;
  const bool plain = std::filesystem::is_regular_file(file, ec);
  const auto size = plain ? std::filesystem::file_size(file, ec) : 0;
  if (!plain || ec) throw DataError(shown + ": cannot read the file (missing or not readable)");
  if (size > limits::kDocumentBytes)
    throw DataError(shown + ": " + std::to_string(size) + " bytes; a document may be at most " + std::to_string(limits::kDocumentBytes) +
                    " bytes");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(shown + ": cannot read the file (missing or not readable)");
  std::ostringstream text;
  text << in.rdbuf();
  return SynthesiseText(text.str(), shown, rate, stop);
}

std::map<std::string, PcmSound> SynthesiseText(const std::string& text, const std::string& file, int rate, std::stop_token stop) {
  if (text.size() > limits::kDocumentBytes)
    throw DataError(file + ": " + std::to_string(text.size()) + " bytes; a document may be at most " +
                    std::to_string(limits::kDocumentBytes) + " bytes");
  Json list;
  try {
    list = Json::parse(text);
  } catch (const Json::exception& e) {
    throw DataError(file + ": broken JSON: " + e.what());
  }
  return SynthesiseAll(list, file, rate, stop);
}

}  // namespace gl
