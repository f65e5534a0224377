// The Spider: the boss that traps the player. It comes in like the Hunter (the
// player catches up, it settles at the player's pace at least 1.5 units inside
// the right edge), runs and idles with the player, and makes three attacks 2
// to 4 s apart: a web that holds the player 5 s, or a small spider sent at it,
// never a web while another holds. Then its special: it climbs out of view,
// the rain of small spiders and webs comes from both sides for up to ten
// seconds, and it climbs down again.
//
// Easy to break: specials may overlap, so each one's climb and descent are
// changes to goUpDown, not values, and the height goes back to the ground when
// the last one ends; she is never below the ground and never left hanging out
// of reach. lastWeb is cleared only by the web it names.
#pragma once

#include "game/bosses/boss_frame.h"
#include "game/bosses/bullet_boss.h"
#include "platform/core/math.h"
#include "platform/core/template_of.h"

namespace game {

class SpiderManager : public BossFrame {
 public:
  static void Describe(gl::Fields<SpiderManager>& f);
  void OnStart() override;
  void OnFrame() override;

  // Begins a web attack: the "Attack" animation releases the web.
  void ShootWeb();
  // The "Attack" animation's release: one web from her mouth.
  void ActualShootWeb();
  // One small spider, just right of her, running left.
  void ShootSmallSpider();
  // One item of the rain, 15 units from the player.
  void WebRand();
  void SmallSpiderRand();

  // The web that holds the player now, or null.
  gl::Object* lastWeb() const { return lastWeb_.get(); }
  void SetLastWeb(gl::Object& web) { lastWeb_ = &web; }
  void ClearLastWeb(const gl::Object& web) {
    if (lastWeb_.get() == &web) lastWeb_ = nullptr;
  }
  int goUpDown() const { return goUpDown_; }
  int specials() const { return specials_; }
  int webs() const { return webs_; }
  int smallSpiders() const { return smallSpiders_; }
  int rainItems() const { return rainItems_; }

  // --- tuning and wiring, set by the template ---
  gl::TemplateOf<BulletBoss> webPrefab;
  gl::Ref<gl::Object> webTransform;
  gl::Vec3 miniSpiderSpawnPos;  // y and z of every small spider; x is not used
  gl::TemplateRef miniSpiderPrefabLeft;
  gl::TemplateRef miniSpiderPrefabRight;
  float groundHeight = 0;      // her height on the floor; the director makes her there
  gl::Ref<gl::Object> thread;  // what she hangs from: it goes when she dies
  float edgeProbe = 0;         // she settles with a point this far right of her on screen
  int attacksPerLoop = 0;      // attacks before each special
  Wait attackWait;             // seconds before each of them
  float beforeSpecial = 0;
  int climbSpeed = 0;          // units a second, up and down
  float climbTime = 0;
  float hangTime = 0;          // seconds she hangs above, out of view
  Count rainCount;             // items of the rain
  int rainSeconds = 0;         // they come rainSeconds div r whole seconds apart
  float ownSpiderAhead = 0;    // her own small spider starts this far right of her
  float rainDistance = 0;      // the rain's items start this far from the player
  float rainWebHeight = 0;     // the height the rain's webs fly at

 protected:
  void SpeedRules(float dt) override;
  gl::TimedTask loopingCoro() override;
  void Special() override;

 private:
  gl::TimedTask specialCoro();
  gl::TimedTask SpawnSmallSpidersCoro();
  bool WebHolds() const { return lastWeb_ && !lastWeb_->destroyPending(); }
  void SendWeb(gl::Vec3 at);

  gl::Ref<gl::Object> lastWeb_;
  int goUpDown_ = 0;  // units a second: up while climbing, down while descending
  int specials_ = 0;    // specials running; they may overlap
  int webs_ = 0;        // webs released, her own and the rain's
  int smallSpiders_ = 0;
  int rainItems_ = 0;
};

}  // namespace game
