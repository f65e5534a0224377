#include "game/ads/rewarded_ads.h"

#include <algorithm>
#include <cmath>

#include "game/bosses/bullet_boss.h"
#include "game/enemies/bullet.h"
#include "game/enemies/corridor_enemy.h"
#include "game/enemies/melee_enemy.h"
#include "game/enemies/trap_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"
#include "game/world/big_monster_manager.h"
#include "platform/core/scene.h"
#include "platform/core/sprite_renderer.h"
#include "platform/services/services.h"

namespace game {

void RewardedAds::Describe(gl::Fields<RewardedAds>& f) {
  f.Ref("buttonShowAd", &RewardedAds::buttonShowAd).Required();
  f.Value("androidAdID", &RewardedAds::androidAdID);
  f.Value("iOSAdID", &RewardedAds::iOSAdID);
  f.Ref("UIPrefab", &RewardedAds::UIPrefab).Required();
  f.Ref("monster", &RewardedAds::monster).Required();
  f.Value("clearance", &RewardedAds::clearance);
  f.Value("reviveInvulnerability", &RewardedAds::reviveInvulnerability);
  f.Value("blinkEvery", &RewardedAds::blinkEvery);
  f.Value("blinkAlpha", &RewardedAds::blinkAlpha);
  f.Value("projectileFade", &RewardedAds::projectileFade);
  f.Ref("buttonLabel", &RewardedAds::buttonLabel).Required();
  f.Value("closedEarlyText", &RewardedAds::closedEarlyText);
  f.Value("noAdvertText", &RewardedAds::noAdvertText);
  f.Value("retryWait", &RewardedAds::retryWait);
  f.Value("dimmedAlpha", &RewardedAds::dimmedAlpha);
  f.State("adID", &RewardedAds::adID);
  f.State("phase", &RewardedAds::phase_);
  f.State("listening", &RewardedAds::listening_);
  f.State("reason", &RewardedAds::reason_);
  f.State("failures", &RewardedAds::failures_);
  f.Operation("ShowAd", &RewardedAds::ShowAd);
}

void RewardedAds::OnCreated() {
  // The ad unit of this platform; the button waits for our advert to load.
  adID = scene().services().platform == gl::PlatformId::IPhone ? iOSAdID : androidAdID;
  buttonShowAd->interactable = false;
  offerText_ = buttonLabel->text;
  labelAlpha_ = buttonLabel->color.a;
  ShowButton();
  scene().services().ads->answers.Subscribe(*this, [this](const gl::AdAnswer& a) { OnAnswer(a); });
  // Each death is a moment to ask again for an advert the service had none of.
  scene().Channel<PlayerDied>().Subscribe(*this, [this](const PlayerDied&) {
    if (reason() == Reason::NoAdvert && phase() == Phase::Ended) LoadAd();
  });
}

void RewardedAds::ShowButton() {
  // The label says why the button is off, and dims with it.
  const Reason r = reason();
  buttonLabel->text = r == Reason::ClosedEarly ? closedEarlyText : r == Reason::NoAdvert ? noAdvertText : offerText_;
  buttonLabel->color.a = buttonShowAd->interactable ? labelAlpha_ : static_cast<std::uint8_t>(std::clamp(dimmedAlpha, 0, 255));
}

void RewardedAds::NoAdvert() {
  phase_ = static_cast<int>(Phase::Ended);
  reason_ = static_cast<int>(Reason::NoAdvert);
  buttonShowAd->interactable = false;
  ShowButton();
  StartTask(RetryCoro(++failures_));
}

gl::TimedTask RewardedAds::RetryCoro(int failure) {
  // 1. A while after the last failure, 2. ask again, unless something asked meanwhile.
  co_await gl::Wait(retryWait);
  if (failure == failures_ && reason() == Reason::NoAdvert && phase() == Phase::Ended) LoadAd();
}

void RewardedAds::OnStart() {
  // A load goes out only once the service has started; until then we wait for it.
  if (scene().services().ads->initState() == gl::AdService::InitState::Complete) LoadAd();
  else phase_ = static_cast<int>(Phase::WaitingForService);
}

void RewardedAds::LoadAd() {
  phase_ = static_cast<int>(Phase::Loading);
  scene().services().log->Line("Loading Ad: " + adID);
  scene().services().ads->Load(adID);
}

void RewardedAds::ShowAd() {
  if (phase() != Phase::Loaded) return;  // one tap, one show
  phase_ = static_cast<int>(Phase::Showing);
  buttonShowAd->interactable = false;
  scene().services().ads->Show(adID);
}

void RewardedAds::OnAnswer(const gl::AdAnswer& a) {
  using Kind = gl::AdAnswer::Kind;
  gl::DebugLog& log = *scene().services().log;
  switch (a.kind) {
    case Kind::InitializationComplete:
      if (phase() == Phase::WaitingForService) LoadAd();
      break;
    case Kind::Loaded:
      log.Line("Ad Loaded: " + a.adUnitId);
      if (a.adUnitId != adID || phase() != Phase::Loading) break;
      phase_ = static_cast<int>(Phase::Loaded);
      if (!listening_) {
        listening_ = true;
        // The button may outlive us by a step; the listener then does nothing.
        buttonShowAd->AddListener([this, alive = lifetime().Watch()] {
          if (!alive.expired()) ShowAd();
        });
      }
      buttonShowAd->interactable = true;
      reason_ = static_cast<int>(Reason::None);
      ShowButton();
      break;
    case Kind::FailedToLoad:
      if (a.adUnitId != adID) break;
      log.Line("Error loading Ad Unit " + adID + ": " + a.error + " - " + a.message);
      if (phase() == Phase::Loading) NoAdvert();
      break;
    case Kind::ShowFailed:
      if (a.adUnitId != adID || phase() != Phase::Showing) break;
      log.Line("Error showing Ad Unit " + adID + ": " + a.error + " - " + a.message);
      NoAdvert();
      break;
    case Kind::ShowCompleted: {
      if (a.adUnitId != adID || phase() != Phase::Showing) break;  // not a show we asked for
      phase_ = static_cast<int>(Phase::Ended);
      if (a.completion != gl::AdAnswer::Completion::Completed) {
        log.Line(std::string("Rewarded advert not watched to the end (") +
                 (a.completion == gl::AdAnswer::Completion::Skipped ? "skipped" : "unknown") + "): no continue");
        reason_ = static_cast<int>(Reason::ClosedEarly);
        ShowButton();
        break;
      }
      if (UIPrefab->player->health() >= 1) break;  // only a dead player is continued
      phase_ = static_cast<int>(Phase::Rewarded);
      log.Line("Rewarded advert completed: the run goes on");
      UIPrefab->ContinueRun();
      FreshChance();
      break;
    }
    default: break;  // initialisation failures are the initialiser's; started and clicked change nothing
  }
}

void RewardedAds::FreshChance() {
  PlayerManager& p = *UIPrefab->player;
  const float px = p.object().Position().x;
  auto near = [&](const gl::Object& o) { return std::fabs(o.Position().x - px) <= clearance; };
  // 1. The monster back where it kept behind the player at the run's start.
  monster->BackToStartGap();
  // 2. Holders let go; every enemy near the player dies as it does, with no loot.
  for (CorridorEnemy* e : scene().FindBehaviours<CorridorEnemy>()) {
    auto* holder = dynamic_cast<MeleeEnemy*>(e);
    if (!e->dead() && (near(e->object()) || (holder && holder->onPlayer()))) e->Dismiss();
  }
  // 3. Traps and projectiles near it go; a web lets go wherever it hangs.
  for (TrapManager* t : scene().FindBehaviours<TrapManager>())
    if (near(t->object())) scene().Destroy(t->object());
  for (Bullet* b : scene().FindBehaviours<Bullet>())
    if (b->byEnemy() != 0 && near(b->object())) scene().Destroy(b->object());
  for (BulletBoss* b : scene().FindBehaviours<BulletBoss>())
    if (b->holding() || near(b->object())) b->Dismiss(projectileFade);
  // 4. Untouchable for a while, blinking as it runs.
  p.GrantInvulnerability(reviveInvulnerability);
  StartTask(BlinkCoro());
}

gl::TimedTask RewardedAds::BlinkCoro() {
  // Shown and faded by turns while the continue's protection lasts, then shown.
  PlayerManager& p = *UIPrefab->player;
  gl::Ref<gl::SpriteRenderer> art = p.art;
  const int turns = static_cast<int>(std::lround(reviveInvulnerability / std::max(blinkEvery, 1e-3f)));
  for (int i = 0; i < turns; ++i) {
    if (art) art->tint.a = i % 2 == 0 ? static_cast<std::uint8_t>(std::clamp(blinkAlpha, 0, 255)) : 255;
    co_await gl::Wait(blinkEvery);
  }
  if (art) art->tint.a = 255;
}

}  // namespace game
