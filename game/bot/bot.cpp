#include "game/bot/bot.h"

#include <algorithm>
#include <cmath>

#include "game/bosses/boss_frame.h"
#include "game/bosses/boss_manager.h"
#include "game/bosses/bullet_boss.h"
#include "game/bosses/hunter_manager.h"
#include "game/enemies/bullet.h"
#include "game/enemies/distance_enemy.h"
#include "game/enemies/melee_enemy.h"
#include "game/enemies/trap_manager.h"
#include "game/player/player_manager.h"
#include "game/state/progress.h"
#include "game/ui/first_run.h"
#include "game/ui/item_shop.h"
#include "game/ui/menu_manager.h"
#include "game/ui/owned_item.h"
#include "platform/anim/animation.h"
#include "platform/camera/camera.h"
#include "platform/contacts/trigger_shape.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace game {

namespace {
// The shown button that calls an operation, as a person finds "SHOP" or "PLAY" by its label.
const gl::Object* ButtonCalling(gl::Scene& s, std::string_view operation) {
  for (gl::Object* o : gl::UiDrawOrder(s)) {
    auto* b = o->Get<gl::UiButton>();
    if (!b || !b->IsActive() || !b->interactable) continue;
    for (const gl::ButtonCall& c : b->onClick)
      if (c.operation == operation) return o;
  }
  return nullptr;
}

const OwnedItem* SlotEntry(const MenuManager& menu, int slot) {
  for (gl::Object* c : menu.ownedItemsTransforms[static_cast<std::size_t>(slot)]->children())
    if (auto* e = c->Get<OwnedItem>(); e && !c->destroyPending()) return e;
  return nullptr;
}
// Where a person sees a thing: the middle of its body (its hit area), which
// may stand off the object's own centre, as the Hunter's picture does.
gl::Vec3 SeenAt(const gl::Object& o) {
  gl::Vec3 at = o.Position();
  if (const auto* shape = o.Get<gl::TriggerShape>()) {
    const gl::Vec2 c = o.WorldMatrix().Apply(shape->offset);
    at.x = c.x;
    at.y = c.y;
  }
  return at;
}
// Half the width of what can touch: its hit area, or nothing.
float HalfWidth(const gl::Object& o) {
  const auto* shape = o.Get<gl::TriggerShape>();
  return shape ? std::fabs(shape->size.x * o.localScale().x) / 2 : 0;
}
// A boss a person sees getting ready: in its aiming pose, or (the Hunter)
// beating its wings for the rush.
bool GettingReady(const BossFrame& boss) {
  if (boss.health() <= 0) return false;
  const auto* anim = boss.object().Get<gl::Animator>();
  if (!anim) return false;
  if (anim->CurrentStateName() == "Attack") return true;
  const auto* hunter = dynamic_cast<const HunterManager*>(&boss);
  return hunter && (anim->GetFloat("FlySpeed") > hunter->flySpeed || hunter->isSpecial());
}
// Whether the bank holds the price of an item the player does not own yet,
// with a free storage slot to put it in.
bool CanBuySomething(gl::Scene& s, const PlayerManager& player) {
  Progress progress(s.store());
  if (!player.items || progress.EmptyStorageSlot() < 0) return false;
  for (const Item& item : *player.items)
    if (progress.SlotOf(item.id) < 0 && item.price <= progress.Coins()) return true;
  return false;
}
}  // namespace

gl::InputFrame Bot::Tap(gl::Vec2 at) {
  gl::InputFrame f;
  f.touches.push_back({0, at, gl::TouchPhase::Began});
  releaseFinger_ = 0;
  releaseAt_ = at;
  return f;
}

gl::InputFrame Bot::Swipe(gl::Vec2 from) {
  gl::InputFrame f;
  f.touches.push_back({0, from, gl::TouchPhase::Began});
  releaseFinger_ = 0;
  releaseAt_ = {from.x + random_.Range(-10.0f, 10.0f), from.y - random_.Range(80.0f, 160.0f)};
  return f;
}

gl::InputFrame Bot::Next(gl::Engine& engine, std::uint64_t step) {
  // A finger put down last step comes up now.
  if (releaseFinger_ >= 0 && step > releaseStep_) {
    gl::InputFrame f;
    f.touches.push_back({releaseFinger_, releaseAt_, gl::TouchPhase::Ended});
    releaseFinger_ = -1;
    return f;
  }
  if (!engine.hasScene()) return {};
  gl::InputFrame f = engine.scene().buildIndex() == 1 ? RunScene(engine, step) : MenuScene(engine, step);
  if (releaseFinger_ >= 0) releaseStep_ = step;
  return f;
}

gl::InputFrame Bot::RunScene(gl::Engine& engine, std::uint64_t step) {
  gl::Scene& s = engine.scene();
  stepNow_ = step;
  auto* player = s.FindBehaviour<PlayerManager>();
  gl::Object* p = player ? &player->object() : nullptr;
  // A new run's player starts at no health until its set-up; only a death after
  // being alive counts.
  if (p != runner_.get()) {
    runner_ = p;
    wasAlive_ = false;
    wasDead_ = false;
  }
  bool dead = player && player->health() <= 0;
  if (player && player->health() >= 1) {
    // Alive again in the same run: an advert continued it.
    if (wasDead_) ++continues_;
    wasAlive_ = true;
    wasDead_ = false;
  }
  if (dead && wasAlive_) {
    ++deaths_;
    wasAlive_ = false;
    wasDead_ = true;
  }
  // Bosses beaten, counted across runs: the director counts its own run's.
  if (auto* director = s.FindBehaviour<BossManager>()) {
    if (&director->object() != director_.get()) {
      director_ = &director->object();
      beatenSeen_ = 0;
      beatenKindSeen_.clear();
    }
    if (director->bossesBeaten() > beatenSeen_) {
      bosses_ += director->bossesBeaten() - beatenSeen_;
      beatenSeen_ = director->bossesBeaten();
      // Which kinds fell, by their place in the director's list.
      beatenByKind_.resize(std::max(beatenByKind_.size(), director->bosses.size()), 0);
      for (std::size_t k = 0; k < director->bosses.size(); ++k) {
        beatenByKind_[k] += director->bossesBeaten(k) - (k < beatenKindSeen_.size() ? beatenKindSeen_[k] : 0);
      }
      beatenKindSeen_.resize(director->bosses.size());
      for (std::size_t k = 0; k < director->bosses.size(); ++k) beatenKindSeen_[k] = director->bossesBeaten(k);
    }
  }
  if (dead) {
    // With coins enough for something new, a person goes to the shop between runs.
    if (player && step >= nextPress_ && CanBuySomething(s, *player))
      if (const gl::Object* menu = ButtonCalling(s, "BackToMenu")) {
        nextPress_ = step + 45;
        return TapObject(*menu);
      }
    return PressButtons(engine, step);
  }
  if (!player) return {};
  const float w = static_cast<float>(s.input().screenWidth), h = static_cast<float>(s.input().screenHeight);
  // 0. The first run's lesson asks for a gesture: a new player does as it says.
  if (auto* lesson = s.FindBehaviour<FirstRun>(); lesson && step >= nextMove_) {
    const FirstRun::Gesture asked = lesson->prompt();
    if (asked != FirstRun::Gesture::None) {
      nextMove_ = step + 30;
      if (asked == FirstRun::Gesture::Dodge) return Swipe({0.5f * w, 0.7f * h});
      return Tap({asked == FirstRun::Gesture::ShootRight ? 0.75f * w : 0.25f * w, 0.5f * h});
    }
  }
  // 1. A bullet about to strike: dodge it, as an attentive person mostly does,
  //    also in the moment after a tap elsewhere.
  if (gl::InputFrame f = DodgeBullets(s, *player, w, h); !f.empty()) return f;
  if (step < nextLook_) return {};
  // 2. A trap just ahead: dodge over it, as a person who saw it mostly does.
  if (gl::InputFrame f = DodgeTraps(s, *player, w, h); !f.empty()) return f;
  // 3. An enemy on screen: shoot towards it once the gun is ready.
  if (gl::InputFrame f = ShootEnemies(s, *player, w, h); !f.empty()) return f;
  if (step < nextMove_ || player->isLeft() > 0 || player->isRight() > 0) return {};
  // 4. Now and then a dodge or a shot to either side anyway; facing a boss, a
  //    person keeps the dodge for its attacks.
  nextMove_ = step + static_cast<std::uint64_t>(random_.Range(20, 90));
  if (BossThreat(s, *player)) return {};
  if (random_.Range(0, 3) == 0 && !BossInView(s)) return Swipe({random_.Range(0.2f * w, 0.8f * w), random_.Range(0.5f * h, 0.8f * h)});
  return Tap({random_.Range(0.05f * w, 0.95f * w), random_.Range(0.2f * h, 0.7f * h)});
}

float Bot::SecondsToReach(const gl::Object& o, float speed, const PlayerManager& player) {
  // How soon a thing moving along x at `speed` touches the player, edge to
  // edge as a person judges it; 0 when it already does, negative when it never will.
  const float px = SeenAt(player.object()).x, ox = SeenAt(o).x;
  const float gap = std::fabs(px - ox) - HalfWidth(o) - HalfWidth(player.object());
  if (gap <= 0) return 0;
  const float closing = (ox < px ? 1.0f : -1.0f) * (speed - player.totalSpeed());
  return closing > 0 ? gap / closing : -1;
}

bool Bot::BossInView(gl::Scene& s) const {
  gl::Camera* cam = gl::Camera::Main(s);
  for (BossFrame* boss : s.FindBehaviours<BossFrame>()) {
    const gl::Vec3 v = cam->WorldToViewport(boss->object().Position());
    if (boss->health() > 0 && v.x > -0.2f && v.x < 1.2f && v.y > 0 && v.y < 1) return true;
  }
  return false;
}

bool Bot::BossAttackWithin(gl::Scene& s, const PlayerManager& player, float seconds) {
  for (BulletBoss* b : s.FindBehaviours<BulletBoss>()) {
    if (!b->init() || b->hit() || b->fading()) continue;
    const float t = SecondsToReach(b->object(), b->FlightSpeed(), player);
    if (t >= 0 && t <= seconds) return true;
  }
  for (BossFrame* boss : s.FindBehaviours<BossFrame>())
    if (Charging(*boss, player)) {
      const float t = SecondsToReach(boss->object(), boss->currentSpeed(), player);
      if (t >= 0 && t <= seconds) return true;
    }
  return false;
}

bool Bot::Charging(const BossFrame& boss, const PlayerManager& player) {
  // Far faster than it keeps pace with the player: it comes at it.
  return boss.health() > 0 && std::fabs(boss.currentSpeed() - player.totalSpeed()) > player.totalSpeed();
}

bool Bot::BossThreat(gl::Scene& s, const PlayerManager& player) {
  // What keeps a careful person's finger off the screen: a boss attack on its
  // way, or a boss getting ready for one (a shot would lock the dodge).
  if (BossAttackWithin(s, player, 0.6f)) return true;
  for (BossFrame* boss : s.FindBehaviours<BossFrame>())
    if (GettingReady(*boss)) return true;
  return false;
}

float Bot::RushTouchIn(gl::Scene& s, const PlayerManager& player) const {
  // When a Hunter's rush will touch the player, as a person who has seen its
  // wind-up judges it; negative when none is coming.
  for (HunterManager* hunter : s.FindBehaviours<HunterManager>()) {
    if (hunter->health() <= 0) continue;
    if (hunter->isSpecial()) return SecondsToReach(hunter->object(), hunter->currentSpeed(), player);
    const auto* anim = hunter->object().Get<gl::Animator>();
    if (!anim || anim->GetFloat("FlySpeed") <= hunter->flySpeed || windUpOf_ != hunter->object().id()) continue;
    const float rushCloses = hunter->rushFactor * player.totalSpeed();
    const float px = SeenAt(player.object()).x, hx = SeenAt(hunter->object()).x;
    const bool towards = (hx < px) == (hunter->currentDir() == 1);
    if (!towards || rushCloses <= 0) continue;
    const float gap = std::max(0.0f, std::fabs(px - hx) - HalfWidth(hunter->object()) - HalfWidth(player.object()));
    const float into = static_cast<float>(stepNow_ - windUpSince_) / 60;
    return hunter->windUp - into + gap / rushCloses;
  }
  return -1;
}

gl::InputFrame Bot::DodgeRushFromClose(gl::Scene& s, const PlayerManager& player, float w, float h) {
  // A Hunter close by beating its wings for the rush: it will be on the player
  // almost as soon as it goes, so a person who has seen the wind-up's length
  // dodges just before its end.
  for (HunterManager* hunter : s.FindBehaviours<HunterManager>()) {
    const auto* anim = hunter->object().Get<gl::Animator>();
    const bool windingUp = hunter->health() > 0 && !hunter->isSpecial() && anim && anim->GetFloat("FlySpeed") > hunter->flySpeed;
    if (!windingUp) {
      if (windUpOf_ == hunter->object().id()) windUpOf_ = 0;
      continue;
    }
    if (windUpOf_ != hunter->object().id()) {
      windUpOf_ = hunter->object().id();
      windUpSince_ = stepNow_;
      windUpDodged_ = false;
    }
    const float rushCloses = hunter->rushFactor * player.totalSpeed();
    const float px = SeenAt(player.object()).x, hx = SeenAt(hunter->object()).x;
    const float gap = std::fabs(px - hx) - HalfWidth(hunter->object()) - HalfWidth(player.object());
    const bool towards = (hx < px) == (hunter->currentDir() == 1);
    if (windUpDodged_ || !towards || rushCloses <= 0 || gap / rushCloses > 0.25f) continue;
    const float into = static_cast<float>(stepNow_ - windUpSince_) / 60;
    if (into < hunter->windUp + gap / rushCloses - 0.28f) continue;
    windUpDodged_ = true;
    return Swipe({random_.Range(0.3f * w, 0.7f * w), random_.Range(0.6f * h, 0.8f * h)});
  }
  return {};
}

gl::InputFrame Bot::DodgeBullets(gl::Scene& s, const PlayerManager& player, float w, float h) {
  if (player.numsStopping() != 0 || player.isDodging() > 0 || player.isLeft() > 0.45f) return {};
  if (gl::InputFrame f = DodgeRushFromClose(s, player, w, h); !f.empty()) return f;
  const float px = player.object().Position().x;
  for (Bullet* b : s.FindBehaviours<Bullet>()) {
    if (!b->init() || b->byEnemy() == 0 || b->hit()) continue;
    const float closing = (b->object().Position().x < px ? 1.0f : -1.0f) * (b->speed() - player.totalSpeed());
    const float t = std::fabs(px - b->object().Position().x) / closing;
    if (closing <= 0 || t < 0.12f || t > 0.3f) continue;
    // A bullet is noticed once; most are.
    if (std::find(seenBullets_.begin(), seenBullets_.end(), b->object().id()) != seenBullets_.end()) continue;
    seenBullets_.push_back(b->object().id());
    if (seenBullets_.size() > 64) seenBullets_.erase(seenBullets_.begin());
    if (random_.Range(0, 10) >= 8) continue;
    return Swipe({random_.Range(0.3f * w, 0.7f * w), random_.Range(0.6f * h, 0.8f * h)});
  }
  // A boss's fireball, fire or web about to strike, or a boss charging in: dodge.
  //    A boss's attack is watched closely: its moment is judged on every step.
  // The dodge guards from a moment after the swipe: swipe a quarter of a
  // second or so before the touch.
  auto closingIn = [&](const gl::Object& o, float speed) {
    const float t = SecondsToReach(o, speed, player);
    return t >= 0.07f && t <= 0.28f;
  };
  // A rush that will touch soon after the shot: one dodge can cover both if
  // it waits for the later of the two.
  const float rush = RushTouchIn(s, player);
  for (BulletBoss* b : s.FindBehaviours<BulletBoss>()) {
    if (!b->init() || b->hit() || b->fading() || !closingIn(b->object(), b->FlightSpeed())) continue;
    const float t = SecondsToReach(b->object(), b->FlightSpeed(), player);
    if (rush > t && rush < t + 0.45f && rush > 0.45f && t > 0.08f) continue;
    if (std::find(seenBullets_.begin(), seenBullets_.end(), b->object().id()) != seenBullets_.end()) continue;
    seenBullets_.push_back(b->object().id());
    if (seenBullets_.size() > 64) seenBullets_.erase(seenBullets_.begin());
    if (random_.Range(0, 10) >= 9) continue;
    return Swipe({random_.Range(0.3f * w, 0.7f * w), random_.Range(0.6f * h, 0.8f * h)});
  }
  for (BossFrame* boss : s.FindBehaviours<BossFrame>())
    if (Charging(*boss, player) && closingIn(boss->object(), boss->currentSpeed()) && random_.Range(0, 10) < 9)
      return Swipe({random_.Range(0.3f * w, 0.7f * w), random_.Range(0.6f * h, 0.8f * h)});
  return {};
}

gl::InputFrame Bot::DodgeTraps(gl::Scene& s, const PlayerManager& player, float w, float h) {
  if (player.numsStopping() != 0 || player.isDodging() > 0 || player.isLeft() > 0.45f || player.totalSpeed() <= 0) return {};
  const float px = player.object().Position().x;
  for (TrapManager* t : s.FindBehaviours<TrapManager>()) {
    if (t->used()) continue;
    // The dodge's protection starts a moment after the swipe: swipe when the
    // trap is a quarter of a second or so ahead.
    const float time = (t->object().Position().x - px) / player.totalSpeed();
    if (time < 0.1f || time > 0.3f) continue;
    // A trap is judged once; some are missed.
    if (std::find(seenTraps_.begin(), seenTraps_.end(), t->object().id()) != seenTraps_.end()) continue;
    seenTraps_.push_back(t->object().id());
    if (seenTraps_.size() > 16) seenTraps_.erase(seenTraps_.begin());
    if (random_.Range(0, 10) >= 7) continue;
    return Swipe({random_.Range(0.3f * w, 0.7f * w), random_.Range(0.6f * h, 0.8f * h)});
  }
  return {};
}

gl::InputFrame Bot::ShootEnemies(gl::Scene& s, const PlayerManager& player, float w, float h) {
  if (player.isLeft() > 0 || player.isRight() > 0) return {};
  // A boss's attack about to land, or a boss seen getting ready for one: a
  // left shot now would lock the dodge it needs (a right one does not). Held,
  // there is no dodge to keep: shoot the holder.
  const bool holdLeft = player.isDodging() <= 0 && player.numsStopping() == 0 && BossThreat(s, player);
  gl::Camera* cam = gl::Camera::Main(s);
  if (!cam) return {};
  const float px = player.object().Position().x;
  float nearest = 1e9f;
  int side = 0;
  auto consider = [&](const gl::Object& o) {
    const gl::Vec3 at = SeenAt(o);
    const float vx = cam->WorldToViewport(at).x;
    if (vx < 0.01f || vx > 0.97f) return;
    const float d = std::fabs(at.x - px);
    if (d < nearest) {
      nearest = d;
      side = at.x < px ? -1 : 1;
    }
  };
  for (auto* m : s.FindBehaviours<MeleeEnemy>())
    if (!m->dead()) consider(m->object());
  for (auto* d : s.FindBehaviours<DistanceEnemy>())
    if (!d->dead()) consider(d->object());
  // The boss, whenever a bullet would wound it and it is in view (not hanging
  // above it); webbed, the player shoots it standing.
  for (auto* boss : s.FindBehaviours<BossFrame>())
    if (const float vy = cam->WorldToViewport(SeenAt(boss->object())).y; boss->TakesBullets() && vy > 0 && vy < 1)
      consider(boss->object());
  if (side == 0 || (side < 0 && holdLeft)) return {};
  // A person reacts a moment after seeing it, and sometimes looks away.
  nextLook_ = stepNow_ + static_cast<std::uint64_t>(random_.Range(6, 20));
  if (random_.Range(0, 10) == 0) return {};
  const float x = side < 0 ? random_.Range(0.08f * w, 0.42f * w) : random_.Range(0.58f * w, 0.92f * w);
  return Tap({x, random_.Range(0.2f * h, 0.6f * h)});
}

gl::InputFrame Bot::PressButtons(gl::Engine& engine, std::uint64_t step) {
  if (step < nextPress_) return {};
  nextPress_ = step + 45;
  // Press "Play" when it is on screen, as a player who came to run does; else
  // the first button that can be pressed (a death menu's, the first run's).
  gl::Object* first = nullptr;
  for (gl::Object* o : gl::UiDrawOrder(engine.scene())) {
    auto* b = o->Get<gl::UiButton>();
    if (!b || !b->IsActive() || !b->interactable) continue;
    if (o->name() == "Play") {
      first = o;
      break;
    }
    if (!first) first = o;
  }
  if (!first) return {};
  gl::ScreenRect r = first->Get<gl::UiRect>()->Rect();
  return Tap({r.x + r.w / 2, r.y + r.h / 2});
}


gl::InputFrame Bot::TapObject(const gl::Object& o) {
  gl::ScreenRect r = o.Get<gl::UiRect>()->Rect();
  return Tap({r.x + r.w / 2 + menuRandom_.Range(-0.2f, 0.2f) * r.w, r.y + r.h / 2 + menuRandom_.Range(-0.2f, 0.2f) * r.h});
}

gl::InputFrame Bot::MenuScene(gl::Engine& engine, std::uint64_t step) {
  gl::Scene& s = engine.scene();
  auto* menu = s.FindBehaviour<MenuManager>();
  if (!menu) return PressButtons(engine, step);
  if (step < nextPress_) return {};
  // A person takes a moment between taps in the menu.
  nextPress_ = step + static_cast<std::uint64_t>(menuRandom_.Range(20, 50));
  Progress progress(s.store());
  if (&menu->object() != menu_.get()) {
    // A new visit: settle on one of the unlocked characters.
    menu_ = &menu->object();
    std::vector<int> unlocked;
    for (int c = 0; c < kCharacterCount; ++c)
      if (progress.IsUnlocked(c)) unlocked.push_back(c);
    wantCharacter_ = unlocked.empty() ? kDetective : unlocked[static_cast<std::size_t>(menuRandom_.Range(0, static_cast<int>(unlocked.size())))];
  }
  // 1. In the shop: buy and wear what the coins allow.
  if (menu->shopPanel->activeInHierarchy()) {
    if (gl::InputFrame f = ShopMove(*menu); !f.empty()) return f;
  } else if (const gl::Object* shop = ButtonCalling(s, "OpenShop")) {
    // 2. On the main panel: pick the character, then look in the shop once per visit.
    if (progress.SelectedCharacter() != wantCharacter_) {
      static constexpr const char* kPick[] = {"ClickOnDetective", "ClickOnProfessor", "ClickOnWitch"};
      if (const gl::Object* portrait = ButtonCalling(s, kPick[wantCharacter_])) return TapObject(*portrait);
    }
    if (!shopSeen_ && ShopWorthALook(*menu)) {
      shopSeen_ = true;
      return TapObject(*shop);
    }
  }
  // 3. The character is not the one wanted: back to the portraits.
  if (menu->shopPanel->activeInHierarchy() && progress.SelectedCharacter() != wantCharacter_)
    if (const gl::Object* back = ButtonCalling(s, "CloseShop")) return TapObject(*back);
  // 4. Run.
  shopSeen_ = false;
  if (const gl::Object* play = ButtonCalling(s, "ActualPlay")) return TapObject(*play);
  return PressButtons(engine, step);
}

bool Bot::ShopWorthALook(const MenuManager& menu) const {
  // Something to pay for, or something bought to wear.
  Progress progress(menu.scene().store());
  const int discounts = menu.CountDiscounts();
  for (gl::Object* c : menu.itemContent->children())
    if (auto* offer = c->Get<ItemShop>(); offer && progress.SlotOf(offer->id()) < 0 &&
                                          menu.Charge(offer->price(), discounts) <= menu.coins())
      return true;
  bool stored = false, freeActive = false;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    stored |= slot <= kLastStorageSlot && progress.ItemInSlot(slot) != kNoItem;
    freeActive |= slot >= kFirstActiveSlot && progress.ItemInSlot(slot) == kNoItem;
  }
  return stored && freeActive;
}

gl::InputFrame Bot::ShopMove(MenuManager& menu) {
  Progress progress(menu.scene().store());
  shopSeen_ = true;
  int emptyActive = -1, storedItem = -1;
  for (int slot = kLastActiveSlot; slot >= kFirstActiveSlot; --slot)
    if (progress.ItemInSlot(slot) == kNoItem) emptyActive = slot;
  for (int slot = kLastStorageSlot; slot >= 0; --slot)
    if (progress.ItemInSlot(slot) != kNoItem) storedItem = slot;
  // A slot picked: finish the move into the empty active slot, or let go.
  if (menu.selected_item() >= 0) {
    const int target = menu.selected_item() <= kLastStorageSlot && emptyActive >= 0 ? emptyActive : menu.selected_item();
    if (const OwnedItem* e = SlotEntry(menu, target)) return TapObject(e->object());
  }
  // Something bought and a free active slot: wear it.
  if (storedItem >= 0 && emptyActive >= 0)
    if (const OwnedItem* e = SlotEntry(menu, storedItem)) return TapObject(e->object());
  // The first offer that can be paid for, turning the pages to find it.
  if (progress.EmptyStorageSlot() < 0) return {};
  const int discounts = menu.CountDiscounts();
  for (gl::Object* c : menu.itemContent->children()) {
    auto* offer = c->Get<ItemShop>();
    if (!offer || c->destroyPending() || progress.SlotOf(offer->id()) >= 0) continue;
    if (menu.Charge(offer->price(), discounts) > menu.coins()) continue;
    if (c->activeInHierarchy()) return TapObject(offer->btn->object());
    if (const gl::Object* next = ButtonCalling(menu.scene(), "NextPage")) return TapObject(*next);
  }
  return {};
}

std::string Bot::SummaryFields() const {
  std::string line = "deaths=" + std::to_string(deaths_) + " continues=" + std::to_string(continues_) + " bosses=" + std::to_string(bosses_);
  // Once a boss has fallen: which kinds, Hunter/Nya/Spider.
  if (bosses_ > 0) {
    line += " beaten=";
    for (std::size_t k = 0; k < beatenByKind_.size(); ++k) {
      if (k) line += '/';
      line += std::to_string(beatenByKind_[k]);
    }
  }
  return line;
}

}  // namespace game
