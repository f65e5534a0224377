// The sound and music followers and the random track picker on a tiny scene:
// switches thrown between frames, a switch that outlives a scene load, tracks
// that are muted but never restarted, and the seeded draw of a track.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/audio/music.h"
#include "game/audio/random_track.h"
#include "game/audio/sounds.h"
#include "game/state/progress.h"
#include "support/run_fixture.h"

namespace {

using testing_support::FindPath;
using testing_support::GameRegistry;
using testing_support::TestEngine;

// An effect, a looping track and a second track, each with its follower.
constexpr const char* kScene = R"({"objects": [{"name": "Root", "children": [
  {"name": "Fx", "behaviours": [{"type": "AudioSource", "clip": "click"}, {"type": "Sounds"}]},
  {"name": "Track", "behaviours": [{"type": "AudioSource", "clip": "music_run_1", "loop": true, "playOnStart": true},
                                   {"type": "Music"}]},
  {"name": "Boss", "behaviours": [{"type": "Music"}, {"type": "AudioSource", "clip": "music_boss", "loop": true,
                                   "playOnStart": true}]}
]}]})";

// One engine with a fixed seed and the same scene under two names, so that a test can load the
// second over the first and compare like with like.
struct Followers {
  Followers() : t(7, &GameRegistry()) {
    t.engine.assets().AddDocument("scenes/a.json", kScene);
    t.engine.assets().AddDocument("scenes/b.json", kScene);
  }
  // LoadScene gives back an error text, empty on success. An ASSERT inside a helper leaves only
  // the helper, so after a failed load the calling test still runs on.
  void Load(int index) {
    ASSERT_EQ(t.engine.LoadScene(index), "");
  }
  gl::AudioSource& source(const char* name) { return *FindPath(t.scene(), std::string("Root/") + name).Get<gl::AudioSource>(); }
  TestEngine t;
};

TEST(AudioFollowers, AnEmptyStoreLeavesEverySourceOn) {
  Followers f;
  f.Load(0);
  f.t.Steps(2);
  for (const char* name : {"Fx", "Track", "Boss"}) EXPECT_FALSE(f.source(name).mute) << name;
  EXPECT_TRUE(f.source("Track").isPlaying());
}

// Turns each switch off and on again and checks that only its own sources follow: the music key
// mutes Track and Boss, the sound key mutes Fx.
TEST(AudioFollowers, ASwitchMutesItsSourcesOnTheNextFrameAndUnmutesWithoutARestart) {
  struct Case {
    const char* key;
    bool fx, tracks;  // muted when the key says off
  } cases[] = {{game::keys::kMusic, false, true}, {game::keys::kSound, true, false}};
  for (const Case& c : cases) {
    Followers f;
    f.Load(0);
    f.t.Steps(3);
    // Taken after the tracks have started with the scene, so a later play, such as a restart on
    // unmuting, makes the count at the end differ.
    const std::size_t plays = f.t.audio.plays.size();
    // The stored value is 1 for off and 0 for on. Writing it touches no source; the followers pick
    // it up on the next frame.
    f.t.store.SetInt(c.key, 1);  // as the menu's switch writes it
    EXPECT_FALSE(f.source("Track").mute || f.source("Fx").mute) << c.key << ": not before the next frame";
    f.t.Steps(1);
    EXPECT_EQ(f.source("Fx").mute, c.fx) << c.key;
    EXPECT_EQ(f.source("Track").mute, c.tracks) << c.key;
    EXPECT_EQ(f.source("Boss").mute, c.tracks) << c.key << ": a follower listed before its source";
    EXPECT_TRUE(f.source("Track").isPlaying()) << c.key << ": muted, still playing";
    f.t.Steps(30);
    f.t.store.SetInt(c.key, 0);
    f.t.Steps(1);
    for (const char* name : {"Fx", "Track", "Boss"}) EXPECT_FALSE(f.source(name).mute) << c.key << " " << name;
    EXPECT_EQ(f.source("Track").playCount(), 1) << c.key << ": the track goes on, not from the start";
    EXPECT_EQ(f.t.audio.plays.size(), plays) << c.key;
    EXPECT_EQ(f.t.audio.stops, 0) << c.key;
  }
}

// The followers take their switch after a write that changed it, instead of
// every frame: a batch write is heard as a single one is, and a frame with no
// write, or a write of another key, leaves the source as it stands (here muted
// by hand, as no game code does). Thrown again, the switch is heard again.
TEST(AudioFollowers, AFollowerTakesItsSwitchAfterAWriteThatChangedItAndOnlyThen) {
  for (bool batch : {false, true}) {
    Followers f;
    f.Load(0);
    f.t.Steps(2);
    if (batch) f.t.store.SetInts({{game::keys::kCoins, 5}, {game::keys::kSound, 1}});
    else f.t.store.SetInt(game::keys::kSound, 1);
    f.t.Steps(1);
    EXPECT_TRUE(f.source("Fx").mute) << "batch " << batch;
    f.source("Track").mute = true;
    f.t.Steps(5);
    EXPECT_TRUE(f.source("Track").mute) << "batch " << batch << ": read again with no write";
    f.t.store.SetInt(game::keys::kCoins, 9);
    f.t.store.SetInt(game::keys::kMusic, 0);  // written, but as it was
    f.t.Steps(1);
    EXPECT_TRUE(f.source("Track").mute) << "batch " << batch << ": taken again with the switch unchanged";
    f.t.store.SetInt(game::keys::kMusic, 1);
    f.t.Steps(1);
    f.source("Track").mute = false;
    f.t.store.SetInt(game::keys::kMusic, 0);
    f.t.store.SetInt(game::keys::kMusic, 1);  // thrown and back between two frames: nothing to hear
    f.t.Steps(1);
    EXPECT_FALSE(f.source("Track").mute) << "batch " << batch;
    f.t.store.SetInt(game::keys::kMusic, 0);
    f.t.Steps(1);
    f.t.store.SetInt(game::keys::kMusic, 1);
    f.t.Steps(1);
    EXPECT_TRUE(f.source("Track").mute) << "batch " << batch << ": thrown again, heard again";
    EXPECT_TRUE(f.source("Boss").mute) << "batch " << batch;
    EXPECT_TRUE(f.source("Fx").mute) << "batch " << batch;
  }
}

// A follower whose object sleeps through a thrown switch reads it as it wakes:
// a hidden menu's sounds, shown after the sound was switched off, stay silent.
TEST(AudioFollowers, AFollowerAsleepWhenASwitchIsThrownReadsItOnWaking) {
  Followers f;
  f.Load(0);
  f.t.Steps(2);
  gl::Object& fx = FindPath(f.t.scene(), "Root/Fx");
  fx.SetActive(false);
  f.t.store.SetInt(game::keys::kSound, 1);
  f.t.Steps(3);
  fx.SetActive(true);
  EXPECT_TRUE(f.source("Fx").mute);
}

TEST(AudioFollowers, ASwitchThrownInOneSceneHoldsInTheNext) {
  Followers f;
  f.Load(0);
  f.t.Steps(2);
  game::Progress(f.t.store).ToggleMusic();
  f.t.Steps(1);
  f.Load(1);
  // Counted between the load and the first frame, so the loop below looks at exactly the plays
  // that frame begins. Each must start at volume 0: muting a frame late would let a moment of
  // music be heard.
  const std::size_t before = f.t.audio.plays.size();
  f.t.Steps(1);
  EXPECT_TRUE(f.source("Track").mute);
  // Without a new play the loop would check nothing and pass.
  ASSERT_GT(f.t.audio.plays.size(), before);
  for (std::size_t i = before; i < f.t.audio.plays.size(); ++i)
    EXPECT_EQ(f.t.audio.plays[i].volume, 0) << f.t.audio.plays[i].clip << " was heard while the music is off";
}

TEST(AudioFollowers, AnyStoredValueButZeroMutes) {
  for (int value : {2, -1, 7}) {
    Followers f;
    f.t.store.SetInt(game::keys::kMusic, value);
    f.t.store.SetInt(game::keys::kSound, value);
    f.Load(0);
    f.t.Steps(1);
    EXPECT_TRUE(f.source("Track").mute) << value;
    EXPECT_EQ(f.source("Track").object().Get<game::Music>()->isOn(), 1) << value;
    EXPECT_TRUE(f.source("Fx").mute) << value;
  }
}

// Gives the name of the clip the picker assigned; `clips` is JSON array text pasted into the
// scene. A failed load, or a source whose playing disagrees with `autoPlay`, gives a text starting
// with "error: " or "played: " instead, which matches no track, so callers need just one
// comparison.
std::string PickedWith(std::uint64_t seed, const char* clips, bool autoPlay = true) {
  TestEngine t(seed, &GameRegistry());
  t.engine.assets().AddDocument("scenes/a.json", std::string(R"({"objects": [{"name": "Menu", "behaviours": [
    {"type": "AudioSource", "loop": true}, {"type": "RandomTrack", "autoPlay": )") + (autoPlay ? "true" : "false") +
                                                  R"(, "clips": )" + clips + "}]}]}");
  if (std::string e = t.engine.LoadScene(0); !e.empty()) return "error: " + e;
  t.Steps(1);
  auto& source = *t.scene().FindByName("Menu")->Get<gl::AudioSource>();
  if (source.isPlaying() != autoPlay) return "played: " + std::to_string(source.isPlaying());
  return source.clip.name;
}

TEST(RandomTrack, DrawsFromTheSeededRandomSource) {
  const char* two = R"(["music_menu_1", "music_menu_2"])";
  std::set<std::string> seen;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    const std::string picked = PickedWith(seed, two);
    EXPECT_EQ(PickedWith(seed, two), picked) << "seed " << seed << " draws the same track each time";
    seen.insert(picked);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"music_menu_1", "music_menu_2"})) << "both tracks come up over 30 seeds";
}

TEST(RandomTrack, OneClipAlwaysAndWithoutAutoPlayOnlyAssigned) {
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    EXPECT_EQ(PickedWith(seed, R"(["music_menu_2"])"), "music_menu_2");
    // With autoPlay off the clip is still assigned, and PickedWith itself checks that the source
    // stays silent.
    EXPECT_EQ(PickedWith(seed, R"(["music_menu_2"])", false), "music_menu_2");
  }
  EXPECT_NE(PickedWith(1, "[]").find("error"), std::string::npos) << "a picker needs a clip";
}

}  // namespace

namespace {

// Every audio source of the shipped scenes and templates obeys a switch.
void Unfollowed(const nlohmann::json& o, const std::string& file, std::vector<std::string>& out) {
  if (o.is_object()) {
    if (auto it = o.find("behaviours"); it != o.end() && it->is_array()) {
      bool source = false, follower = false;
      for (const auto& b : *it) {
        // Has to come before the reads below: on a const json object, operator[] may not be used
        // with a missing key.
        if (!b.is_object() || !b.contains("type")) continue;
        source |= b["type"] == "AudioSource";
        follower |= b["type"] == "Sounds" || b["type"] == "Music";
      }
      // The follower has to sit on the same object as the source, in either order; one on a parent
      // or a child does not count.
      if (source && !follower) out.push_back(file + ": " + o.value("name", std::string("?")));
    }
    // Goes into every member, so children nested at any depth are checked too.
    for (const auto& [k, v] : o.items()) Unfollowed(v, file, out);
  } else if (o.is_array()) {
    for (const auto& v : o) Unfollowed(v, file, out);
  }
}

TEST(AudioFollowers, EverySourceOfTheGameHasAFollower) {
  std::vector<std::string> unfollowed;
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(GRAVELOCK_ASSETS))) {
    const std::string path = e.path().string();
    if (e.path().extension() != ".json" || (path.find("/scenes/") == std::string::npos && path.find("/templates/") == std::string::npos))
      continue;
    std::ifstream in(e.path());
    Unfollowed(nlohmann::json::parse(in), path, unfollowed);
    ++files;
  }
  // Fails when the walk finds 10 files or fewer; with none read, the empty list below would prove
  // nothing.
  EXPECT_GT(files, 10);
  // The message, with its front(), is evaluated only when the check fails, and then the list has
  // an entry.
  EXPECT_TRUE(unfollowed.empty()) << unfollowed.size() << " sources obey no switch, the first " << unfollowed.front();
}

}  // namespace
