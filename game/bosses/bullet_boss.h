// A boss's projectile: the Spider's web, the Hunter's fireball and the Nya's
// fire, told apart by its type. The boss copies the template at a launch marker
// and initialises it at once; from then on it flies by itself, strikes the
// player on contact (a web holds it for 5 s, the others cost a health point)
// and is gone at the latest 10 s after its initialisation.
//
// When the boss that sent it dies, a projectile still in flight fades out and
// can no longer strike.
//
// Easy to break: a web's hold is one WebHold on the player and must be matched
// by exactly one WebRelease, whether the hold runs out, the lifetime removes
// the web first, or the web goes with its scene; and the web clears the
// Spider's lastWeb only while it is still this web.
#pragma once

#include <cstdint>

#include "platform/core/fields.h"

namespace game {

class BossFrame;
class PlayerManager;
class SpiderManager;

enum class BulletBossType : std::int32_t { Web = 0, Fireball = 1, NyaFire = 2 };

class BulletBoss : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<BulletBoss>& f);
  void OnFrame() override;
  void OnContactBegin(const gl::Contact& contact) override;
  void OnDestroyed() override;

  // The Spider's: dir -1 sends the web left, towards the running player.
  void InitializeBullet(float dir, SpiderManager* spiderr, BulletBossType typee);
  // The Hunter's: dirr is the side it faces (1 right, -1 left); a fireball to
  // the right is the template's picture mirrored.
  void InitializeBulletHunter(int dirr, BulletBossType typee, PlayerManager& playerr);
  // The Nya's: dir -1 sends the fire left.
  void InitializeBulletNya(float dir, BulletBossType typee);
  // A web strikes: the player stands for the hold.
  void Hit(PlayerManager& player);
  // Its sender: should it fall, this fades out harmless if still in flight.
  void FadesWith(BossFrame& boss);
  // Taken away by a continue: a web lets go and goes at once, anything in
  // flight fades out harmless over `seconds`.
  void Dismiss(float seconds);

  bool init() const { return init_; }
  bool hit() const { return hit_; }
  bool holding() const { return holding_; }
  bool fading() const { return fadeLeft_ > 0; }
  BulletBossType type() const { return type_; }
  int dir() const { return dir_; }
  // The signed speed along its own x axis, as it flies now.
  float FlightSpeed() const;

  // --- tuning, set by the template ---
  float bulletSpeed = 0;  // a positive magnitude; the web and the fire sign it
  float lifeSpan = 0;     // seconds from its initialisation until it goes, whatever it does
  float holdTime = 0;     // a web's hold, in seconds
  float rightSpeed = 0;   // a fireball sent right flies at this
  float leftSpeed = 0;    // one sent left drifts at this (signed): the running player meets it

 private:
  gl::TimedTask WebWaitCoro();
  gl::TimedTask DestroyMe();
  void Release();
  void Fade(float seconds);

  bool init_ = false;
  bool hit_ = false;
  bool holding_ = false;  // a web's hold is in force
  BulletBossType type_ = BulletBossType::Web;
  int dir_ = 1;
  float fadeLeft_ = 0;  // seconds of its fade still to come
  float fadeTime_ = 0;
  gl::Ref<SpiderManager> spider_;
  gl::Ref<PlayerManager> player_;  // who it struck or was aimed at; weak across waits
};

}  // namespace game

namespace gl {
template <>
struct Codec<game::BulletBossType> {
  static MemberSetter<game::BulletBossType> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const game::BulletBossType& m, StateHasher& h) { h.Add(static_cast<int>(m)); }
  static Json Dump(const game::BulletBossType& m);
};
}  // namespace gl
