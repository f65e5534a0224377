// A small run scene for the player's tests: the player with its animation,
// icons, countdowns, sounds and blood, the input, the run screen, a far-off
// monster and the boss director. Documents are held in memory.
#pragma once

#include <stdexcept>
#include <string>

#include "game/bosses/boss_manager.h"
#include "game/input/swipe_detector.h"
#include "game/player/player_manager.h"
#include "game/registry.h"
#include "game/state/progress.h"
#include "game/ui/ui_manager.h"
#include "game/world/big_monster_manager.h"
#include "support/test_engine.h"

namespace testing_support {

// The registry is built on the first call and then shared by each fixture in the program. Being
// static, it outlives the engines that are given its address.
inline const gl::TypeRegistry& GameRegistry() {
  static gl::TypeRegistry r = [] {
    gl::TypeRegistry reg;
    game::RegisterBehaviours(reg);
    return reg;
  }();
  return r;
}

// An object by its path from a root object's name ("Canvas/Health/Icon0"); a
// path the scene does not have stops the test with its name.
inline gl::Object& FindPath(gl::Scene& scene, const std::string& path) {
  // "Canvas/Health/Icon0" splits into the root "Canvas" and the rest "Health/Icon0", which is
  // looked up below that root. Without a slash, find gives npos and substr returns the whole name.
  auto slash = path.find('/');
  gl::Object* root = scene.FindByName(path.substr(0, slash));
  // A missing root passes through as null instead of being searched, and a path with no slash is
  // the root itself. Both kinds of failure then meet in the one check below.
  gl::Object* o = !root || slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

// Construction only adds the documents; the scene is loaded in Start. Between the two a test can
// add tables of its own or put items in the store, and the run's set-up then finds them. The item
// table test works this way.
struct RunFixture {
  // The three numbers go into the scene text and nowhere else, so they must be chosen here. The
  // default monsterX puts the monster 1000 units to the left, out of the way of tests that are not
  // about it.
  explicit RunFixture(float startingSpeed = 6, float acceleration = 0.5f, float monsterX = -1000)
      : t(7, &GameRegistry()) {
    auto& a = t.engine.assets();
    // The documents name sprites and clips, such as "full" and "Cry0", for which this fixture adds
    // nothing but the name, so this comes before any loading.
    a.AcceptAllMedia(true);
    // The player's bullet: flies left at 20 before its shooter turns it.
    a.AddDocument("templates/shot.json", R"({"name": "Shot", "behaviours": [{"type": "Bullet", "bulletSpeed": -20, "lifetime": 1.5,
      "hitSound": "shot_hit", "ricochetSound": "shot_ricochet"},
      {"type": "TriggerShape", "layer": "PlayerBullet", "mask": ["Enemy", "Boss"], "size": [0.3, 0.3]}]})");
    // Each of these is an object with a name and no behaviours: {"name": "blood_right"}. That is
    // enough for a test to find it by name once it has been made. The player, the boss and the
    // shot refer to them, so a name changed here must change there too.
    for (const char* b : {"blood_right", "blood_left", "blood_any", "shot_hit", "shot_ricochet"})
      a.AddDocument(std::string("templates/") + b + ".json", std::string(R"({"name": ")") + b + R"("})");
    // All three characters use this one controller. A dodge can start only from Run, while the
    // other transitions name no state to come from. Its two events lie at 0.1 and 0.5 seconds, so
    // 0.4 seconds, or 24 steps at 60 a second, pass between them before the state ends at 0.6 and
    // goes on to Run. The event names must match what the player's code listens for.
    a.AddDocument("animations/runner.json", R"({
      "entry": "Idle", "parameters": {"Speed": 1},
      "states": [
        {"name": "Idle", "length": 1, "loop": true},
        {"name": "Run", "length": 0.5, "loop": true, "speed": "Speed"},
        {"name": "Dodge", "length": 0.6, "next": "Run",
         "events": [{"time": 0.1, "call": "StartDodgingAnim"}, {"time": 0.5, "call": "StopDodgingAnim"}]},
        {"name": "Death", "length": 1}],
      "transitions": [
        {"to": "Run", "trigger": "Run"}, {"to": "Idle", "trigger": "Idle"},
        {"from": "Run", "to": "Dodge", "trigger": "Dodge"}, {"to": "Death", "trigger": "Death"}]})");
    // The boss: a Hunter with a fireball, blood and three coins that do nothing.
    a.AddDocument("templates/boss.json", R"({"name": "Boss", "tag": "Boss", "behaviours": [
      {"type": "HunterManager", "anim": "", "painSource": "Pain", "deathSource": "Death", "specialSource": "Rush",
       "fireballSource": "Fireball", "shotsPerLoop": {"min": 2, "max": 4}, "shotWait": {"min": 1, "max": 3}, "beforeSpecial": 1, "windUp": 1,
       "flySpeed": 1, "windUpFlySpeed": 2, "rushFactor": 2.5, "rushBeyond": 6, "outOfView": 2, "returnFactor": 2,
       "edgeProbe": 0.15, "keepBehind": 2,
       "fireballPrefab": "fireball", "fireballTransform": "Body/Hand", "bloodPrefab": "blood_any", "bloodTransform": "Body",
       "body": "Body", "hitArea": "", "dropsPrefabs": ["coin", "coin", "coin"], "dropY": -2},
      {"type": "Animator", "target": "Body"},
      {"type": "TriggerShape", "layer": "Boss", "mask": ["PlayerBullet", "EnemyBullet", "Player"], "size": [2.6, 3]}],
      "children": [{"name": "Body", "behaviours": [{"type": "SpriteRenderer"}], "children": [{"name": "Hand", "position": [-1, -1.5]}]},
        {"name": "Pain", "behaviours": [{"type": "AudioSource", "clip": "boss_pain"}]},
        {"name": "Death", "behaviours": [{"type": "AudioSource", "clip": "boss_death"}]},
        {"name": "Rush", "behaviours": [{"type": "AudioSource", "clip": "boss_rush"}]},
        {"name": "Fireball", "behaviours": [{"type": "AudioSource", "clip": "boss_fireball"}]}]})");
    // This is the template the boss above names as its fireballPrefab. Its mask lists only the
    // player, and the shot's mask lists only enemies and bosses, so neither names the other.
    a.AddDocument("templates/fireball.json", R"({"name": "Fireball", "behaviours": [{"type": "BulletBoss", "bulletSpeed": 6, "lifetime": 10, "rightSpeed": 14, "leftSpeed": -1},
      {"type": "TriggerShape", "layer": "BossProjectile", "mask": ["Player"], "size": [0.8, 0.5]}]})");
    // The fixture's own documents do not refer to the web; it enters a run only when a test brings
    // it in. Unlike the fireball it carries a holdTime.
    a.AddDocument("templates/web.json", R"({"name": "Web", "behaviours": [{"type": "BulletBoss", "bulletSpeed": 5, "lifetime": 10, "holdTime": 5},
      {"type": "TriggerShape", "layer": "BossProjectile", "mask": ["Player"], "size": [0.9, 0.9]}]})");
    a.AddDocument("templates/coin.json", R"({"name": "Coin"})");
    // The size goes from 5 to 3.5 in one second. The scene's ClipPlayer on the camera names this
    // clip.
    a.AddDocument("animations/cam_death.json", R"({"length": 1, "keys": [{"t": 0, "size": 5}, {"t": 1, "size": 3.5}]})");
    // The text stays in the member after it is added, so a test can start from it to make a
    // variant.
    scene = Document(startingSpeed, acceleration, monsterX);
    a.AddDocument("scenes/a.json", scene);
  }

  // Static and built from its arguments alone, so the text can be had without a fixture.
  // std::to_string writes six decimals: 0.5 becomes 0.500000, which JSON accepts, but a value
  // below a millionth would be lost.
  static std::string Document(float startingSpeed, float acceleration, float monsterX) {
    std::string icons, sounds, paths;
    // The icons and the paths to them are made in the same loop so that their names agree; icons
    // goes into the canvas and paths into the player's healthImgs. The comma is put before each
    // entry except the first, because JSON allows none after the last.
    for (int i = 0; i < 8; ++i) {
      icons += std::string(i ? "," : "") + R"({"name": "Icon)" + std::to_string(i) +
               R"(", "behaviours": [{"type": "UiRect"}, {"type": "UiImage"}]})";
      paths += std::string(i ? "," : "") + "\"Canvas/Icon" + std::to_string(i) + "\"";
    }
    // Three cries, six pains and three shots, twelve in all, which is the bound of the loop below.
    // The player's deathSource, painSources and shootSound list the same names as paths. Each name
    // serves as both object and clip, so Plays("Pain2") counts exactly one source.
    const char* names[] = {"Cry0", "Cry1", "Cry2", "Pain0", "Pain1", "Pain2", "Pain3", "Pain4", "Pain5", "Shot0", "Shot1", "Shot2"};
    for (int i = 0; i < 12; ++i)
      sounds += std::string(i ? "," : "") + R"({"name": ")" + names[i] + R"(", "behaviours": [{"type": "AudioSource", "clip": ")" +
                names[i] + R"("}]})";
    // References between objects are paths from a root's name, so renaming an object means
    // changing each path that leads to it. The run screen is kept small by sharing: its distance,
    // coin and title fields all point at the one Canvas/Text, and its menus at the one
    // Canvas/Menu. That label therefore shows whichever field wrote last, and an open menu does
    // not tell which one was meant. Tests that need them apart need a fuller scene.
    return R"({"objects": [
      {"name": "Input", "behaviours": [{"type": "SwipeDetector"}]},
      {"name": "UI", "tag": "UIManager", "behaviours": [{"type": "UIManager", "player": "Player", "maps": "maps", "big_monster": "Monster",
        "musics": ["UI/Music0"], "boss_music": "UI/Boss", "clicks": ["UI/Click"], "music_volume": 0.5, "boss_music_volume": 0.6,
        "deathScreenAnim": "Canvas/DeathOverlay", "big_monster_ui": "Canvas/Marker",
        "currentDistanceDisplay": "Canvas/Text", "bestDistanceDisplay": "Canvas/Text", "coins_display": "Canvas/Text",
        "deathDistance": "Canvas/Text", "deathCoins": "Canvas/Text", "deathDistanceAds": "Canvas/Text", "deathCoinsAds": "Canvas/Text",
        "pauseMenu": "Canvas/Menu", "pauseButton": "Canvas/Menu", "winMenu": "Canvas/Menu", "winMenuAds": "Canvas/Menu",
        "professorMenu": "Canvas/Menu", "witchMenu": "Canvas/Menu", "spawner": "Spawner",
        "deathTitle": "Canvas/Text", "deathTitleAds": "Canvas/Text", "deathBestLine": "Canvas/Text", "deathBestLineAds": "Canvas/Text",
        "newBestSound": "UI/Click",
        "deathTitles": {"caught": "CAUGHT!", "held": "HELD!", "shot": "SHOT!", "burnt": "BURNT!", "trapped": "TRAPPED!",
                        "webbed": "WEBBED!", "boss": "THE {boss} GOT YOU!"}}],
       "children": [{"name": "Music0", "behaviours": [{"type": "AudioSource", "clip": "Music0", "loop": true}]},
                    {"name": "Boss", "behaviours": [{"type": "AudioSource", "clip": "Boss", "loop": true}]},
                    {"name": "Click", "behaviours": [{"type": "AudioSource", "clip": "Click"}]},
                    {"name": "Warning", "behaviours": [{"type": "AudioSource", "clip": "Warning"}]},
                    {"name": "Roar", "behaviours": [{"type": "AudioSource", "clip": "Roar"}]}]},
      {"name": "Bosses", "tag": "BossManager", "behaviours": [{"type": "BossManager", "player": "Player", "enemySpawner": "Spawner",
        "warningMsg": "Canvas/Warning", "warningSound": "UI/Warning", "UImanager": "UI", "healthSlider": "Canvas/BossHealth", "cam": "Player/Camera",
        "rules": {"approachEase": 7, "settledWithin": 0.5, "offScreenSlowdown": 3, "slowMotion": 0.45, "slowMotionTime": 1.5,
                  "drops": 5, "dropSpread": 3, "removedPastLeftEdge": 8, "fadeTime": 0.4}, "metresPerBoss": 250,
        "bosses": [{"boss": "boss", "spawnOffset": [25, -0.5, 0]}]}]},
      {"name": "Economy", "behaviours": [{"type": "RunEconomy", "player": "Player", "cam": "Player/Camera", "runScreen": "UI",
        "dropChances": [16, 33, 49, 59, 69, 79], "dropAhead": 0.5}]},
      {"name": "Spawner", "behaviours": [{"type": "EnemySpawner", "player": "Player", "cam": "Player/Camera", "maps": [{}, {}, {}, {}],
        "firstLongWait": 1.5, "firstMeleeWait": 3, "firstTrapWait": 10, "releaseDistance": 15, "minRoundWait": 1}]},
      {"name": "Monster", "tag": "BigMonster", "position": [)" + std::to_string(monsterX) + R"(, 0],
       "behaviours": [{"type": "BigMonsterManager", "player": "Player", "cam": "Player/Camera", "roarSource": "UI/Roar",
                       "startingSpeed": 10, "speedMultiplier": 0.5}]},
      {"name": "Player", "tag": "Player", "behaviours": [
        {"type": "PlayerManager", "controllers": ["runner", "runner", "runner"], "input": "Input", "uiManager": "UI",
         "anim": "Player", "items": "items", "maps": "maps",
         "artStartingSprites": ["a", "b", "c"], "artStartingScales": [[1, 1, 1], [0.9, 0.9, 1], [1.1, 1.1, 1]],
         "monster": "Monster", "art": "Player/Art", "startingSpeed": )" + std::to_string(startingSpeed) + R"(,
         "startingSpeedMultiplier": )" + std::to_string(acceleration) + R"(,
         "bloodTransform": "Player/Blood", "bloodEffects": ["blood_right", "blood_left", "blood_any"],
         "shootEffect": ["Player/Flash0", "Player/Flash1", "Player/Flash2"],
         "healthImgs": [)" + paths + R"(], "healthSprite1": "full", "healthSprite2": "empty",
         "deathSource": ["Player/Sounds/Cry0", "Player/Sounds/Cry1", "Player/Sounds/Cry2"],
         "painSources": ["Player/Sounds/Pain0", "Player/Sounds/Pain1", "Player/Sounds/Pain2",
                         "Player/Sounds/Pain3", "Player/Sounds/Pain4", "Player/Sounds/Pain5"],
         "dropObjects": ["Canvas/Drop0", "Canvas/Drop1"], "dropTimers": ["Canvas/Drop0/Label", "Canvas/Drop1/Label"],
         "reflectionsObject": "Player/Reflection", "camAnim": "Player/Camera",
         "waitTimeDodge1": [1.0, 0.8, 0.6], "bossManager": "Bosses",
         "standingShotDelay": [0.1, 0.16, 0.05], "leftShotArtPosition": [[0, 0, 0], [0, 0, 0], [0.053, -0.0046, 1]],
         "bulletPrefab": ["shot", "shot", "shot"], "bulletSpawnTransform": ["Player/Muzzle", "Player/Muzzle", "Player/Muzzle"],
         "shootSound": ["Player/Sounds/Shot0", "Player/Sounds/Shot1", "Player/Sounds/Shot2"]},
        {"type": "Animator", "target": "Player/Art"}],
       "children": [
        {"name": "Art", "behaviours": [{"type": "SpriteRenderer"}]},
        {"name": "Blood"}, {"name": "Reflection"}, {"name": "Muzzle", "position": [0.75, 0.15]},
        {"name": "Flash0"}, {"name": "Flash1"}, {"name": "Flash2"},
        {"name": "Camera", "tag": "MainCamera", "position": [5, 2],
         "behaviours": [{"type": "Camera"}, {"type": "ClipPlayer", "clip": "cam_death"}]},
        {"name": "Sounds", "children": [)" + sounds + R"(]}]},
      {"name": "Canvas", "children": [)" + icons + R"(,
        {"name": "DeathOverlay", "active": false},
        {"name": "Warning", "active": false},
        {"name": "BossHealth", "behaviours": [{"type": "UiRect"}, {"type": "UiSlider"}]},
        {"name": "Marker"}, {"name": "Menu", "active": false},
        {"name": "Text", "behaviours": [{"type": "UiRect"}, {"type": "UiLabel"}]},
        {"name": "Drop0", "active": false, "children": [{"name": "Label", "behaviours": [{"type": "UiRect"}, {"type": "UiLabel"}]}]},
        {"name": "Drop1", "active": false, "children": [{"name": "Label", "behaviours": [{"type": "UiRect"}, {"type": "UiLabel"}]}]}]}
    ]})";
  }

  // Loads the scene and runs its first step (the set-up).
  void Start() {
    // An empty string means the scene loaded. A test that wants to see the error, like the one for
    // bad table entries, calls LoadScene itself.
    std::string error = t.engine.LoadScene(0);
    // Thrown, not asserted: an ASSERT would return from Start alone and let the test go on with no
    // scene.
    if (!error.empty()) throw std::runtime_error(error);
    t.Steps(1);
  }
  // Each pair is a slot and then an item, so {16, 2} puts item 2 in slot 16. The values go
  // straight into the store, past the rules of Progress, so a test may use an id the table does
  // not have. Call it before Start so that the set-up sees them.
  void Items(std::initializer_list<std::pair<int, int>> slotsAndItems) {
    for (auto [slot, item] : slotsAndItems) t.store.SetInt(game::ItemOwnedKey(slot), item);
  }
  void Steps(int n) { t.Steps(n); }
  // Time is counted in steps of a sixtieth of a second. Adding a half rounds to the nearest step,
  // so a product that comes out a hair below a whole number does not lose one: 1.5 seconds give 90
  // steps, and 0.01 seconds give 1.
  void Seconds(double s) { t.Steps(static_cast<int>(s * 60 + 0.5)); }

  // This and the accessors below look things up afresh at each call. A reference kept from before
  // a scene is loaded again belongs to the old scene.
  gl::Scene& s() { return t.scene(); }
  // Needs a loaded scene holding an object with this tag, so Start comes first. The tag and the
  // behaviour must stay in the scene text, as the result is dereferenced directly.
  game::PlayerManager& player() { return *s().FindWithTag("Player")->Get<game::PlayerManager>(); }
  game::BigMonsterManager& monster() { return *s().FindWithTag("BigMonster")->Get<game::BigMonsterManager>(); }
  game::UIManager& ui() { return *s().FindWithTag("UIManager")->Get<game::UIManager>(); }
  game::BossManager& bosses() { return *s().FindByName("Bosses")->Get<game::BossManager>(); }
  // The Animator sits on the player object itself and only targets its Art child, so it is not to
  // be looked for on Art.
  gl::Animator& anim() { return *player().object().Get<gl::Animator>(); }
  gl::Object& find(const std::string& path) { return FindPath(s(), path); }
  // Adds 1 for each record whose clip matches. Nothing here clears the records, so the count runs
  // from the start of the test, the loading of the scene included; compare two readings to measure
  // one action.
  int Plays(const std::string& clip) const {
    int n = 0;
    for (auto& p : t.audio.plays) n += p.clip == clip;
    return n;
  }
  // Takes the trigger names of the runner document, such as "Dodge" or "Death", and asks the
  // player's animator alone; the boss has an animator of its own.
  int Triggers(const std::string& name) { return anim().TriggerCount(name); }

  // Built with the fixed seed 7, so a test draws the same chances on each run.
  TestEngine t;
  std::string scene;
};

}  // namespace testing_support
