#include "game/enemies/bullet.h"

#include "game/enemies/enemy.h"
#include "game/player/player_manager.h"
#include "platform/contacts/trigger_shape.h"
#include "platform/core/scene.h"

namespace game {

void Bullet::Describe(gl::Fields<Bullet>& f) {
  f.Value("bulletSpeed", &Bullet::bulletSpeed);
  f.Value("playerRemoveSpeedPercentage", &Bullet::playerRemoveSpeedPercentage);
  f.Value("lifetime", &Bullet::lifetime).Required();
  f.Value("enemySpeedFactor", &Bullet::enemySpeedFactor);
  f.Ref("art", &Bullet::art);
  f.Value("hitSound", &Bullet::hitSound).Required();
  f.Value("ricochetSound", &Bullet::ricochetSound).Required();
  f.State("init", &Bullet::init_);
  f.State("hit", &Bullet::hit_);
  f.State("byEnemy", &Bullet::byEnemy_);
}

void Bullet::InitializeBullet(float dir, float speedPlus, int byEnemyy, int isLeft, gl::Vec3 leftPos) {
  // 1. Flying from now on, at the signed speed.
  init_ = true;
  bulletSpeed = bulletSpeed * dir + speedPlus;
  byEnemy_ = byEnemyy;
  // 2. An enemy's bullet is slower, so it can be dodged.
  if (byEnemyy != 0) bulletSpeed *= enemySpeedFactor;
  // 3. A left shot mirrors its picture.
  if (isLeft == 1 && art) {
    gl::Vec3 s = art->localScale();
    art->SetLocalScale({-s.x, s.y, s.z});
    art->SetLocalPosition(leftPos);
  }
  // 4. Gone after its lifetime unless it strikes first.
  StartTask(destroyMe());
}

gl::TimedTask Bullet::destroyMe() {
  co_await gl::Wait(lifetime);
  scene().Destroy(object());
}

void Bullet::OnFrame() {
  if (!init_) return;
  // Along its own x axis; muzzles are not turned, so this is along world x.
  object().Translate({bulletSpeed * scene().FrameTime(), 0, 0});
}

void Bullet::OnContactBegin(const gl::Contact& contact) {
  gl::Object& other = contact.other;
  // 1. An enemy's bullet meets the player, whose damage rule judges it.
  if (auto* player = other.Get<PlayerManager>()) {
    if (hit_ || byEnemy_ == 0) return;
    const HitOutcome outcome = player->TakeHit({HitKind::Bullet, object().name(), 1});
    if (outcome == HitOutcome::Struck) {
      hit_ = true;
      player->SlowDown(playerRemoveSpeedPercentage);
    }
    // A bullet the protection took vanishes with it; a dodged one flies on.
    if (outcome == HitOutcome::Struck || outcome == HitOutcome::Absorbed) scene().Destroy(object());
    return;
  }
  // 2. A boss: a bullet of either side wounds it while it takes bullets.
  if (auto* boss = other.Get<BulletTarget>()) {
    if (!boss->TakesBullets()) {
      scene().Instantiate(*ricochetSound, object().Position(), 0);
      return;
    }
    hit_ = true;
    scene().Instantiate(*hitSound, object().Position(), 0);
    boss->RemoveHealth();
    scene().Destroy(object());
    return;
  }
  // 3. A player's bullet meets an enemy that is not past the left edge.
  if (hit_ || byEnemy_ != 0) return;
  bool any = false;
  for (auto& b : other.behaviours())
    if (auto* enemy = gl::CastTo<Killable>(b.get())) any |= enemy->InReach();
  if (!any) return;
  hit_ = true;
  scene().Instantiate(*hitSound, object().Position(), 0);
  for (auto& b : other.behaviours())
    if (auto* enemy = gl::CastTo<Killable>(b.get())) enemy->Death();
  scene().Channel<EnemyKilled>().Raise({});
  scene().Destroy(object());
}

}  // namespace game
