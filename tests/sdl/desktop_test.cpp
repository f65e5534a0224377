// The desktop front end: fitting the game into any window, drawing the real
// scenes without a missing picture, what happens with no display, and a real
// window under a virtual X server when one is installed.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ranges>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/bosses/boss_manager.h"
#include "game/bosses/bullet_boss.h"
#include "game/bosses/hunter_manager.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/melee_enemy.h"
#include "game/enemies/trap_manager.h"
#include "game/state/progress.h"
#include "platform/sdl/event_pump.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/scene_renderer.h"
#include "support/game_fixture.h"
#include "support/sdl_pixels.h"
#include "support/sdl_screen.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CountPixels;

using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::VirtualDisplay;

// A home of the test's own, so the game's default save never lands in the real one.
std::string Home(const TempDir& dir) { return "HOME=" + dir.path.string(); }


// An off-screen 1280x720 canvas for the scene drawer.
struct Canvas : gl::OffscreenTarget {
  // Pixels of the placeholder's magenta.
  int Magenta() const {
    return CountPixels(surface, 0, 0, surface->w, surface->h, [](int r, int g, int b) { return r == 255 && g == 0 && b == 255; });
  }
};

TEST(Letterbox, FitsTheGameIntoAnyWindowWithBarsAndMapsTouchesBack) {
  struct Case {
    int w, h;
    float scale, ox, oy;
  } cases[] = {{1280, 720, 1, 0, 0}, {1920, 1080, 1.5f, 0, 0}, {1000, 1000, 1000.0f / 1280, 0, (1000 - 562.5f) / 2},
               {2560, 720, 1, 640, 0}};
  for (auto c : cases) {
    auto box = gl::Letterbox::Fit(c.w, c.h);
    EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.ox, c.ox) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.oy, c.oy) << c.w << "x" << c.h;
    // The window's game area maps to the game's corners, y up.
    gl::Vec2 topLeft = box.ToGame(c.ox, c.oy), bottomRight = box.ToGame(c.w - c.ox, c.h - c.oy);
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 720, 1e-3);
    EXPECT_NEAR(bottomRight.x, 1280, 1e-3);
    EXPECT_NEAR(bottomRight.y, 0, 1e-3);
    gl::Vec2 back = box.ToWindow(box.ToGame(c.w * 0.3f, c.h * 0.6f));
    EXPECT_NEAR(back.x, c.w * 0.3f, 1e-2);
    EXPECT_NEAR(back.y, c.h * 0.6f, 1e-2);
    // A touch on a bar is outside the game.
    if (c.ox > 0) {
      EXPECT_FALSE(box.Inside(box.ToGame(c.ox / 2, c.h / 2.0f)));
    }
    if (c.oy > 0) {
      EXPECT_FALSE(box.Inside(box.ToGame(c.w / 2.0f, c.oy / 2)));
    }
  }
}

TEST(SceneDrawing, MissingBrokenAndEmptyPicturesShowAPlaceholderAndAreNamedOnce) {
  TempDir dir("art");
  const fs::path& assets = dir.path;
  fs::create_directories(assets / "art");
  std::ofstream(assets / "art" / "broken.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect";
  std::ofstream(assets / "art" / "text.svg") << "not a picture at all";
  std::ofstream(assets / "art" / "empty.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'></svg>";
  std::ofstream(assets / "art" / "good.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' fill='#00ff00'/></svg>";
  Canvas canvas;
  std::vector<std::string> reported;
  gl::SceneRenderer draw(canvas.renderer, assets, [&](const std::string& m) { reported.push_back(m); });
  for (const char* name : {"missing", "broken", "text", "empty"}) {
    EXPECT_NE(draw.Picture(name, 64, 64), nullptr) << name;
    EXPECT_NE(draw.Picture(name, 64, 64), nullptr) << name;
  }
  EXPECT_NE(draw.Picture("good", 64, 64), nullptr);
  ASSERT_EQ(reported.size(), 4u) << "once each, and nothing for the good one";
  EXPECT_NE(reported[0].find("assets/art/missing.svg"), std::string::npos) << reported[0];
  EXPECT_NE(reported[1].find("assets/art/broken.svg"), std::string::npos) << reported[1];
  EXPECT_NE(reported[3].find("draws nothing"), std::string::npos) << reported[3];
}

TEST(SceneDrawing, ABrokenFontDrawsBarsInsteadOfText) {
  testing_support::GameFixture g;
  ASSERT_EQ(g.t.engine.LoadScene(0), "");
  g.Steps(1);
  Canvas canvas;
  std::vector<std::string> reported;
  gl::SceneRenderer draw(canvas.renderer, GRAVELOCK_ASSETS, [&](const std::string& m) { reported.push_back(m); });
  draw.SetFonts("/nonexistent/regular.ttf", "/nonexistent/bold.ttf");
  draw.Draw(g.s(), gl::Letterbox::Fit(1280, 720));
  draw.Draw(g.s(), gl::Letterbox::Fit(1280, 720));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("/nonexistent/bold.ttf"), std::string::npos) << reported[0];
  EXPECT_EQ(draw.textsRendered(), 0);
}

// Every screen of a run, on every map, draws with the game's own pictures.
// With GRAVELOCK_SHOTS set to a folder, the pictures are also written there.
TEST(SceneDrawing, EveryScreenOfARunDrawsOnEveryMapWithNoMissingPicture) {
  const char* shots = std::getenv("GRAVELOCK_SHOTS");
  const char* maps[] = {"mansion", "laboratory", "cemetery", "caves"};
  for (int map = 0; map < testing_support::ShippedCount("maps"); ++map) {
    testing_support::GameFixture g(map + 1);
    g.StartRun(map);
    struct Moment {
      const char* name;
      double seconds;
    } moments[] = {{"running", 4}, {"monster_close", 0}, {"death_menu", 0}};
    for (auto& m : moments) {
      if (std::string(m.name) == "running") g.Seconds(m.seconds);
      if (std::string(m.name) == "monster_close") {
        g.StandStill();
        while (g.player().object().Position().x - g.monster().object().Position().x > 6) g.Steps(1);
      }
      if (std::string(m.name) == "death_menu") {
        g.Seconds(5);
        ASSERT_TRUE(g.shown("Canvas/WinMenuAds")) << maps[map];
      }
      Canvas canvas;
      std::vector<std::string> reported;
      gl::SceneRenderer draw(canvas.renderer, GRAVELOCK_ASSETS, [&](const std::string& r) { reported.push_back(r); });
      draw.Draw(g.s(), gl::Letterbox::Fit(1280, 720));
      SDL_RenderPresent(canvas.renderer);
      EXPECT_TRUE(reported.empty()) << maps[map] << " " << m.name << ": " << reported.front();
      EXPECT_EQ(canvas.Magenta(), 0) << maps[map] << " " << m.name;
      if (shots) IMG_SavePNG(canvas.surface, (fs::path(shots) / (std::string(maps[map]) + "_" + m.name + ".png")).c_str());
    }
  }
}

using testing_support::OnScreen;
using testing_support::Screen;
using testing_support::WorldToScreen;

// Every button shown takes a thumb (9 % of the screen's height) and lies inside
// the screen. Returns how many were looked at.
int ThumbButtons(testing_support::GameFixture& g, const std::string& screen) {
  int buttons = 0;
  for (auto* b : g.s().FindBehaviours<gl::UiButton>()) {
    if (!b->object().activeInHierarchy()) continue;
    const gl::ScreenRect r = b->object().Get<gl::UiRect>()->Rect();
    const std::string what = screen + ": " + b->object().name();
    EXPECT_GE(r.h, 0.09f * 720 - 0.5f) << what;
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 1280 && r.y + r.h <= 720) << what << " leaves the screen";
    ++buttons;
  }
  return buttons;
}

// The menu on a first launch: the title, three portraits, the Shop and Play buttons.
TEST(Screens, TheMenuOnAFirstLaunchAndALockedPortraitsMessage) {
  testing_support::GameFixture g;
  ASSERT_EQ(g.t.engine.LoadScene(0), "");
  g.Steps(2);
  {
    Screen shot(g, "menu_first_launch");
    // The Play button's label, white, bottom right where a thumb finds it.
    EXPECT_GT(shot.In(1000, 630, 1180, 690, [](int r, int gr, int b) { return r > 230 && gr > 230 && b > 230; }), 300);    EXPECT_GT(ThumbButtons(g, "menu"), 5);
  }
  g.find("Canvas/MainPanel/Characters/Professor").Get<gl::UiButton>()->Click();
  g.Steps(2);
  ASSERT_TRUE(g.shown("Canvas/Message"));
  Screen shot(g, "menu_locked_message");
  (void)shot;
}

// The shop as a player back from a run meets it: coins to spend, the discount
// item worn (prices cut), items in storage and in the active row.
TEST(Screens, TheShopWithTheDiscountActiveAndTheInventory) {
  testing_support::GameFixture g;
  g.progress().SetCoins(1234);
  g.t.store.SetInt(game::ItemOwnedKey(game::kFirstActiveSlot), 13);  // the discount
  g.t.store.SetInt(game::ItemOwnedKey(game::kFirstActiveSlot + 1), 3);
  g.t.store.SetInt(game::ItemOwnedKey(0), 4);
  g.t.store.SetInt(game::ItemOwnedKey(1), 5);
  g.t.store.SetInt(game::keys::kShouldOpenShop, 1);
  ASSERT_EQ(g.t.engine.LoadScene(0), "");
  g.Steps(2);
  ASSERT_TRUE(g.shown("Canvas/ShopPanel")) << "back from a run, the menu opens on the shop";
  Screen shot(g, "shop_discount_inventory");
  EXPECT_GT(ThumbButtons(g, "shop"), 10);
}

// The advert's way back: the death menu's offer, our own advert card over the
// game, the run going on at full health, and the plain death menu next time.
TEST(Screens, TheAdvertOfferItsCardTheContinuedRunAndThePlainDeathMenu) {
  testing_support::DesktopAdvertOffer offer;
  auto& g = offer.g;
  auto wait = [&](int steps) { offer.Wait(steps); };
  ASSERT_TRUE(g.shown("Canvas/WinMenuAds"));
  {
    Screen shot(g, "death_menu_advert_offer");
    EXPECT_GE(ThumbButtons(g, "death menu with the offer"), 3);
  }
  g.find("Canvas/WinMenuAds/Panel/Continue").Get<gl::UiButton>()->Click();
  wait(30);
  ASSERT_NE(g.t.ads.card(), nullptr) << "the card shows";
  {
    Screen shot(g, "advert_card");
    // The card covers the game: no HUD heart shows through it.
    EXPECT_EQ(shot.In(20, 15, 170, 65, [](int r, int gr, int b) { return r > 190 && gr < 90 && b < 100; }), 0);
  }
  for (int i = 0; i < 60 * 60 && g.t.ads.card(); ++i) wait(1);
  ASSERT_EQ(g.t.ads.card(), nullptr) << "the countdown ends";
  wait(60);
  ASSERT_TRUE(g.ui().runContinued());
  ASSERT_EQ(g.player().health(), g.player().startingHealth());
  {
    Screen shot(g, "advert_run_continued");
    // Full health: every heart of the top left row is red.
    EXPECT_GT(shot.In(20, 15, 170, 65, [](int r, int gr, int b) { return r > 190 && gr < 90 && b < 100; }), 1000);
  }
  g.player().TakeHit({game::HitKind::Monster, "test"});
  wait(60 * 3);
  ASSERT_TRUE(g.shown("Canvas/WinMenu"));
  ASSERT_FALSE(g.shown("Canvas/WinMenuAds"));
  Screen shot(g, "death_menu_plain");
  EXPECT_GE(ThumbButtons(g, "death menu"), 2);
}

// A run on every map with a melee enemy from each side, a ranged one behind and a trap ahead.
TEST(Screens, EachMapWithItsEnemiesAndATrapOnScreen) {
  const char* maps[] = {"mansion", "laboratory", "cemetery", "caves"};
  for (int map = 0; map < testing_support::ShippedCount("maps"); ++map) {
    testing_support::GameFixture g(map + 1);
    g.StartRun(map);
    g.find("EnemySpawner").SetActive(false);
    g.Seconds(2);
    auto px = [&] { return g.player().object().Position().x; };
    // The map's own enemies at the heights the spawner gives them.
    auto& spawner = *g.find("EnemySpawner").Get<game::EnemySpawner>();
    const auto& melee = spawner.maps[map].melee[0];
    const auto& ranged = spawner.maps[map].ranged[0];
    auto spawn = [&](const game::EnemySpawner::Entry& e, float dx) {
      return &g.Make(*e.enemy, {px() + dx, e.y, 0});
    };
    spawn(melee, 9)->Get<game::MeleeEnemy>()->SetDirection(-1);
    spawn(melee, -3)->Get<game::MeleeEnemy>()->SetDirection(1);
    spawn(ranged, -2);
    const auto& trap = spawner.traps[map];
    gl::Ref<gl::Object> laid = &g.Make(*trap.trap, {px() + 6, trap.point->Position().y, 0});
    g.Steps(20);
    {
      Screen shot(g, std::string(maps[map]) + "_enemies");
      // The player in front of the enemy that has caught up from behind: the ochre coat shows.
      const OnScreen p = WorldToScreen(g.s(), g.player().object().Position());
      EXPECT_GT(shot.In(p.x - 40, p.y - 70, p.x + 40, p.y + 40, [](int r, int gr, int b) { return r > 150 && gr > 100 && gr < 160 && b < 90; }), 200)
          << maps[map];
    }
    // The trap once it has fired on the player running over it.
    for (gl::Object* o : g.s().FindBehaviours<game::MeleeEnemy>() | std::views::transform([](auto* m) { return &m->object(); })) o->SetActive(false);
    ASSERT_TRUE(laid) << maps[map];
    laid->SetPosition({px() + 1.5f, laid->Position().y, 0});
    const int before = g.player().health();
    g.Seconds(0.3);
    EXPECT_EQ(g.player().health(), before - 1) << maps[map] << ": the trap struck";
    Screen shot(g, std::string(maps[map]) + "_trap_fired");
    (void)shot;
  }
}

// The Space key's jump to just short of the first boss lands on a laid
// corridor on every map: floor under the player, not the empty clear colour.
TEST(Screens, TheCorridorAfterTheSpaceJumpHasAFloorOnEveryMap) {
  const char* maps[] = {"mansion", "laboratory", "cemetery", "caves"};
  for (int map = 0; map < testing_support::ShippedCount("maps"); ++map) {
    testing_support::GameFixture g(map + 11);
    g.StartRun(map);
    g.Steps(5);
    g.Key(gl::Key::Space);
    g.Steps(30);
    Screen shot(g, std::string(maps[map]) + "_after_space");
    // The floor strip is drawn art with many colours; an empty stretch would be one flat colour.
    std::set<Uint32> colours;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot.canvas.surface, SDL_PIXELFORMAT_RGBA32, 0);
    for (int y = 600; y < 720; y += 3)
      for (int x = 0; x < 1280; x += 5) colours.insert(static_cast<Uint32*>(rgba->pixels)[y * (rgba->pitch / 4) + x]);
    SDL_FreeSurface(rgba);
    EXPECT_GT(colours.size(), 4u) << maps[map];
    for (int x = 0; x < 1280; x += 160)
      EXPECT_GT(shot.In(x, 600, x + 160, 720, [](int r, int gr, int b) { return r + gr + b > 90; }), 2000)
          << maps[map] << ": floor between " << x << " and " << x + 160;
  }
}

// Props standing on the floor never stand in one another: a clock in front of
// a candelabra reads as one broken piece of furniture.
TEST(Screens, FloorPropsStandApartOnEveryMap) {
  for (int map = 0; map < testing_support::ShippedCount("maps"); ++map) {
    testing_support::GameFixture g(map + 21);
    g.StartRun(map);
    g.find("EnemySpawner").SetActive(false);
    g.player().GrantInvulnerability(1000);
    std::set<const gl::Object*> seen;
    for (int second = 0; second < 40; ++second) {
      g.Seconds(1);
      g.monster().object().Translate({-100, 0, 0});
      std::vector<float> xs;
      for (const auto& o : g.s().objects()) {
        if (o->destroyPending() || !o->parent() || o->parent()->name() != "Block") continue;
        gl::Object* art = o->Find("Art");
        if (!art || !art->Get<gl::SpriteRenderer>() || art->localPosition().y > 2.5f) continue;  // wall pieces hang higher
        xs.push_back(o->Position().x);
        seen.insert(o.get());
      }
      std::sort(xs.begin(), xs.end());
      for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i] - xs[i - 1], 2.5f) << "map " << map << " at x " << xs[i];
    }
    EXPECT_GT(seen.size(), 10u) << "map " << map;
  }
}

// A kill: the enemy's death, the coins and a power-up rising from it, bullets
// both ways, and the HUD's coin counter once the money is paid.
TEST(Screens, AKillItsDropsBulletsBothWaysAndTheCoinCounter) {
  testing_support::GameFixture g(3);
  g.StartRun(game::kMansion);
  g.find("EnemySpawner").SetActive(false);
  g.Seconds(2);
  auto px = [&] { return g.player().object().Position().x; };
  auto& spawner = *g.find("EnemySpawner").Get<game::EnemySpawner>();
  const auto& melee = spawner.maps[0].melee[0];
  gl::Object* ahead = &g.Make(*melee.enemy, {px() + 9, melee.y, 0});
  ahead->Get<game::MeleeEnemy>()->SetDirection(-1);
  const auto& ranged = spawner.maps[0].ranged[0];
  g.Make(*ranged.enemy, {px() - 2.5f, ranged.y, 0});
  g.Steps(5);
  for (gl::Vec2 tap : {gl::Vec2{1080, 300}, gl::Vec2{200, 300}}) {  // a shot each way
    gl::InputFrame down, up;
    down.touches.push_back({0, tap, gl::TouchPhase::Began});
    up.touches.push_back({0, tap, gl::TouchPhase::Ended});
    g.t.engine.Step(down);
    g.t.engine.Step(up);
    g.Steps(6);
  }
  {
    Screen shot(g, "bullets_both_ways");
    // The detective's ochre coat stands in front of everything behind him.
    const OnScreen p = WorldToScreen(g.s(), g.player().object().Position());
    EXPECT_GT(shot.In(p.x - 40, p.y - 70, p.x + 40, p.y + 40, [](int r, int gr, int b) { return r > 150 && gr > 100 && gr < 160 && b < 90; }), 200);
  }
  ahead->Get<game::MeleeEnemy>()->Death();
  const gl::Vec3 at = ahead->Position();
  for (auto [loot, dx] : {std::pair{"loot/medium_money", 0.5f}, std::pair{"loot/medicine", -0.3f}})
    g.Make(loot, {at.x + dx, -2.4f, 0});
  g.Steps(8);
  {
    Screen shot(g, "kill_drops");
    (void)shot;
  }
  g.Seconds(1.5);
  ASSERT_GT(g.ui().coins(), 0) << "the money is paid";
  Screen shot(g, "coin_counter");
  EXPECT_EQ(g.ui().coins_display->text, std::to_string(g.ui().coins()));
}

// A Hunter fight as a player sees it: the warning, the Hunter coming in, a
// fireball in flight, a web's hold, and the slow-motion death with its drops.
TEST(Screens, ABossFightFromItsWarningToItsDeath) {
  testing_support::GameFixture g(5);
  g.StartRun(game::kCemetery);
  g.find("EnemySpawner").SetActive(false);
  auto& director = *g.find("BossManager").Get<game::BossManager>();
  auto& list = director.bosses;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const game::BossManager::Boss& b) { return b.boss->nodes[0].name != "Hunter"; }),
             list.end());
  g.Key(gl::Key::Space);  // to just short of the first boss, on a corridor laid there
  for (int i = 0; i < 600 && !g.shown("Canvas/BossWarning"); ++i) g.Steps(1);
  ASSERT_TRUE(g.shown("Canvas/BossWarning"));
  {
    Screen shot(g, "boss_warning");
    // The warning's red words across the middle of the screen.
    EXPECT_GT(shot.In(240, 230, 1040, 310, [](int r, int gr, int b) { return r > 220 && gr < 120 && b < 110; }), 1000);
  }
  auto* hunter = director.currentBoss()->Get<game::HunterManager>();
  // Coming in from the right: the moment its picture crosses the edge and a little after.
  gl::Object* camera = g.s().FindByName("Camera");
  for (int i = 0; i < 3600 && hunter->object().Position().x - camera->Position().x > 640.0f / 72 + 1; ++i) g.Steps(1);
  g.Steps(20);
  ASSERT_FALSE(hunter->inPos());
  {
    Screen shot(g, "boss_approaching");
    // Its dark violet cloak shows at the right of the screen.
    EXPECT_GT(shot.In(900, 250, 1280, 560, [](int r, int gr, int b) { return b > r && r > 50 && r < 110 && gr < 70; }), 500);
  }
  for (int i = 0; i < 3600 && !hunter->inPos(); ++i) g.Steps(1);
  ASSERT_TRUE(hunter->inPos());
  g.player().GrantInvulnerability(60);
  for (int i = 0; i < 1200 && hunter->shots() == 0; ++i) g.Steps(1);
  ASSERT_GT(hunter->shots(), 0);
  g.Steps(15);
  {
    Screen shot(g, "boss_fireball");
    // The boss stands 4 to 6 units tall: its art fills that much of the screen's height.
    gl::Object* art = hunter->object().Find("Body/Pose/Art");
    ASSERT_NE(art, nullptr);
    const float h = art->Get<gl::SpriteRenderer>()->size.y;
    EXPECT_GE(h, 4.0f);
    EXPECT_LE(h, 6.5f);
  }
  while (hunter->health() > 0) hunter->RemoveHealth();
  g.Steps(30);
  ASSERT_LT(g.s().TimeScale(), 1.0f) << "the slow motion of its death";
  {
    Screen shot(g, "boss_death_drops");
    (void)shot;
  }
  // A web's hold on a player with no protection left.
  g.Seconds(4);
  g.player().GrantInvulnerability(0);
  gl::Object* web = g.s().Instantiate(*g.s().assets()->Template("bosses/web"), g.player().object().Position(), 0);
  web->Get<game::BulletBoss>()->InitializeBullet(-1, nullptr, game::BulletBossType::Web);
  g.Steps(20);
  ASSERT_EQ(g.player().numsStoppingWEB(), 1) << "held";
  Screen shot(g, "boss_web_hold");
  (void)shot;
}

TEST(Desktop, WithNoDisplayTheGameSaysSoAndPointsAtHeadless) {
  TempDir dir("nodisplay");
  const auto r = RunProgram({GRAVELOCK_BINARY, "--save", (dir.path / "p.db").string()}, {Home(dir)});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir.path / "p.db")) << "no save made for a game that never opened";
}

// The game in a window on the virtual display, with a home of the test's own.
testing_support::ProgramResult RunInWindow(const VirtualDisplay& x, const TempDir& home, std::vector<std::string> args) {
  args.insert(args.begin(), GRAVELOCK_BINARY);
  testing_support::ProgramResult r;
  // The server takes a moment to listen; the game says "no display" until it does.
  for (int attempt = 0; attempt < 20 && (attempt == 0 || r.err.find("no display") != std::string::npos); ++attempt) {
    ::usleep(250 * 1000);
    r = RunProgram(args, {"DISPLAY=" + x.display, Home(home), "SDL_AUDIODRIVER=dummy",
                          // SDL loads the X11 libraries at run time and unloads them at exit, so a
                          // leak checker sees their leftovers with no library to blame; our own code
                          // is leak-checked by every other test.
                          "ASAN_OPTIONS=detect_leaks=0"});
  }
  return r;
}

// The window opens its save while it opens: a file there that is not a save
// is still said, once, and left as it is, and the window plays from memory.
TEST(Desktop, AWindowOnAFileThatIsNotASaveSaysSoAndLeavesItAsItIs) {
  VirtualDisplay x;
  if (x.display.empty()) GTEST_SKIP() << "no Xvfb here";
  TempDir temp("notasave");
  fs::create_directory(temp.path / "saves");  // apart from the home, where the libraries keep their caches
  const fs::path file = temp.path / "saves" / "notes.db";
  const std::string notes = "my own notes, not a save\n";
  std::ofstream(file, std::ios::binary) << notes;
  const auto r = RunInWindow(x, temp, {"--save", file.string(), "--exit-after", "0.5"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
  EXPECT_EQ(testing_support::ReadFile(file), notes);
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), std::vector<fs::path>{file})
      << "nothing made beside it";
}

TEST(Desktop, PlaysAScriptedRunInARealWindowUnderAVirtualDisplay) {
  VirtualDisplay x;
  if (x.display.empty()) GTEST_SKIP() << "no Xvfb here";
  TempDir temp("window");
  const fs::path& dir = temp.path;
  // A person presses Play (bottom right of the menu), then lets the detective run.
  std::ofstream(dir / "input.log") << "gravelock-input 1\nscreen 1280 720\n"
                                      "20 touch 0 began 1090 62\n22 touch 0 ended 1090 62\n";
  const auto r = RunInWindow(x, temp, {"--replay", (dir / "input.log").string(), "--exit-after", "3", "--screenshot",
                                        (dir / "window.png").string(), "--save", (dir / "p.db").string()});
  ASSERT_EQ(r.rc, 0) << r.err;
  SDL_Surface* shot = IMG_Load((dir / "window.png").string().c_str());
  ASSERT_NE(shot, nullptr) << "no window picture";
  ASSERT_EQ(shot->w, 1280);
  ASSERT_EQ(shot->h, 720);
  // Not blank: the corridor has many colours.
  std::set<Uint32> colours;
  for (int y = 0; y < 720; y += 7)
    for (int x = 0; x < 1280; x += 7) colours.insert(static_cast<Uint32*>(shot->pixels)[y * (shot->pitch / 4) + x] & 0xffffff);
  EXPECT_GT(colours.size(), 50u);
  // The health hearts in the top left corner.
  EXPECT_GT(CountPixels(shot, 20, 15, 170, 65, [](int r, int g, int b) { return r > 190 && g < 90 && b < 100; }), 500);
  // The detective's ochre coat where the camera puts the player: 5.5 units left of centre, 2 below it.
  const int px = 640 - static_cast<int>(5.5 * 72), py = 360 + 2 * 72;
  EXPECT_GT(CountPixels(shot, px - 40, py - 70, px + 40, py + 40,
                  [](int r, int g, int b) { return r > 150 && g > 100 && g < 160 && b < 90; }),
            200);
  SDL_FreeSurface(shot);
}

}  // namespace

namespace {

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

TEST(EventPump, TheMouseIsOneFingerInGamePixelsThroughTheLetterbox) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  struct Case {
    int outW, outH, winW, winH;  // drawing pixels and window points
    int x, y;                    // where the mouse is, in window points
    gl::Vec2 game;               // where the game sees the finger
  } cases[] = {
      {1280, 720, 1280, 720, 0, 0, {0, 720}},
      {1280, 720, 1280, 720, 1280, 720, {1280, 0}},
      {2560, 1440, 1280, 720, 640, 180, {640, 540}},  // a high-density display: points are two pixels
      {1000, 1000, 1000, 1000, 500, 500, {640, 360}},  // bars above and below
      {1000, 1000, 1000, 1000, 0, 781, {0, 0.32f}},
      {1000, 1000, 1000, 1000, 500, 100, {640, 872}},  // on the bar: above the game
  };
  for (auto c : cases) {
    gl::EventPump pump;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP}) {
      SDL_Event e = Mouse(type, c.x, c.y);
      SDL_PushEvent(&e);
    }
    pump.Poll(c.outW, c.outH, c.winW, c.winH);
    gl::InputFrame f = pump.Take();
    ASSERT_EQ(f.touches.size(), 3u) << "two motions in one step make one move";
    const gl::TouchPhase phases[] = {gl::TouchPhase::Began, gl::TouchPhase::Moved, gl::TouchPhase::Ended};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(f.touches[i].phase, phases[i]);
      EXPECT_EQ(f.touches[i].fingerId, 0);
      EXPECT_NEAR(f.touches[i].position.x, c.game.x, 0.01f) << c.winW << "x" << c.winH << " at " << c.x << "," << c.y;
      EXPECT_NEAR(f.touches[i].position.y, c.game.y, 0.01f) << c.winW << "x" << c.winH << " at " << c.x << "," << c.y;
    }
  }
  // A motion with no button down is no finger at all.
  gl::EventPump pump;
  SDL_Event e = Mouse(SDL_MOUSEMOTION, 10, 10);
  SDL_PushEvent(&e);
  pump.Poll(1280, 720, 1280, 720);
  EXPECT_TRUE(pump.Take().touches.empty());
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(EventPump, LookingAwayIsAFocusLossAndComingBackIsNothing) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  const struct {
    Uint8 event;
    bool lost;
  } cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, true},   {SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_HIDDEN, true},
               {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_RESTORED, false}, {SDL_WINDOWEVENT_SHOWN, false}};
  for (auto c : cases) {
    gl::EventPump pump;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = c.event;
    SDL_PushEvent(&e);
    pump.Poll(1280, 720, 1280, 720);
    EXPECT_EQ(pump.Take().focusLost, c.lost) << "window event " << int(c.event);
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
