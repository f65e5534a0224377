#include "game/bot/bot.h"

#include "game/player/player_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace game {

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
  gl::InputFrame f = engine.scene().buildIndex() == 1 ? RunScene(engine, step) : PressButtons(engine, step);
  if (releaseFinger_ >= 0) releaseStep_ = step;
  return f;
}

gl::InputFrame Bot::RunScene(gl::Engine& engine, std::uint64_t step) {
  gl::Scene& s = engine.scene();
  gl::Object* p = s.FindWithTag("Player");
  auto* player = p ? p->Get<PlayerManager>() : nullptr;
  // A new run's player starts at no health until its set-up; only a death after
  // being alive counts.
  if (p != runner_.get()) {
    runner_ = p;
    wasAlive_ = false;
  }
  bool dead = player && player->health() <= 0;
  if (player && player->health() >= 1) wasAlive_ = true;
  if (dead && wasAlive_) {
    ++deaths_;
    wasAlive_ = false;
  }
  if (dead) return PressButtons(engine, step);
  if (step < nextMove_) return {};
  // Now and then a dodge or a shot to either side, as a person would.
  nextMove_ = step + static_cast<std::uint64_t>(random_.Range(20, 90));
  const float w = static_cast<float>(s.input().screenWidth), h = static_cast<float>(s.input().screenHeight);
  if (random_.Range(0, 3) == 0) return Swipe({random_.Range(0.2f * w, 0.8f * w), random_.Range(0.5f * h, 0.8f * h)});
  return Tap({random_.Range(0.05f * w, 0.95f * w), random_.Range(0.2f * h, 0.7f * h)});
}

gl::InputFrame Bot::PressButtons(gl::Engine& engine, std::uint64_t step) {
  if (step < nextPress_) return {};
  nextPress_ = step + 45;
  // Press the first button on screen that can be pressed, like a player looking for "play".
  for (gl::Object* o : gl::UiDrawOrder(engine.scene())) {
    auto* b = o->Get<gl::UiButton>();
    if (!b || !b->IsActive() || !b->interactable) continue;
    gl::ScreenRect r = o->Get<gl::UiRect>()->Rect();
    return Tap({r.x + r.w / 2, r.y + r.h / 2});
  }
  return {};
}

std::string Bot::SummaryFields() const { return "deaths=" + std::to_string(deaths_); }

}  // namespace game
