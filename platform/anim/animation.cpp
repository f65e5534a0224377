/*
 * Samples keyed clips and plays them in two ways: Animator runs a state machine that poses a
 * target relative to a captured base, and ClipPlayer plays one clip as absolute local values. Each
 * frame the Animator advances its time, fires the events it passed, then looks for a way out of
 * the state: the clip's end first, parameter transitions after. It poses the target itself only
 * when it stays. Triggers and Play switch state at once instead of waiting for the frame. Each new
 * state is set by Enter, which restarts the time and applies the first pose.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/core/scene.h"
#include "platform/core/sprite_renderer.h"
#include "platform/services/services.h"

namespace gl {

namespace {
// One channel of a clip (x, y, rotation or size) as the keys are read in order:
// the last key at or before the time that sets it, and the first one after.
struct Channel {
  const ClipKey* before = nullptr;
  const ClipKey* after = nullptr;
  // Relies on keys sorted by time: `before` is overwritten by each later match, while `after`
  // keeps its first. Of two keys at the same time the later one therefore wins once that time is
  // reached.
  void See(const ClipKey& k, const std::optional<float>& value, float t) {
    if (!value) return;
    if (k.t <= t) before = &k;
    else if (!after) after = &k;
  }
  std::optional<float> Value(std::optional<float> ClipKey::*field, float t) const {
    if (!before && !after) return std::nullopt;
    // No extrapolation: ahead of the first key its value holds, and past the last key that one's
    // does.
    if (!before) return *(after->*field);
    if (!after || after->t <= before->t) return *(before->*field);
    // With keys 2 at time 0 and 4 at time 1, t = 0.25 gives u = 0.25 and the value 2.5.
    const float u = (t - before->t) / (after->t - before->t);
    return *(before->*field) + (*(after->*field) - *(before->*field)) * u;
  }
};
}  // namespace

// The animation documents are known to the core by name only; what they are is here.
Json Codec<ControllerRef>::Dump(const ControllerRef& m) { return m ? Json(m->name) : Json(); }
Json Codec<ClipRef>::Dump(const ClipRef& m) { return m ? Json(m->name) : Json(); }

Clip::Pose Clip::Sample(float t) const {
  // Every animated thing samples its clip every frame: one pass over the keys
  // serves the picture and all four channels.
  Pose p;
  Channel x, y, rotation, size;
  for (const auto& k : keys) {
    // Pictures switch and never blend. The first picture key is taken even when it lies after t,
    // so a clip with pictures always yields one.
    if (k.picture && (k.t <= t || !p.picture)) p.picture = &*k.picture;
    x.See(k, k.x, t);
    y.See(k, k.y, t);
    rotation.See(k, k.rotation, t);
    size.See(k, k.size, t);
  }
  p.x = x.Value(&ClipKey::x, t);
  p.y = y.Value(&ClipKey::y, t);
  p.rotation = rotation.Value(&ClipKey::rotation, t);
  p.size = size.Value(&ClipKey::size, t);
  return p;
}

const AnimState* AnimController::Find(std::string_view s) const {
  for (const auto& st : states)
    if (st.name == s) return &st;
  return nullptr;
}

void Animator::Describe(Fields<Animator>& f) {
  f.Value("controller", &Animator::controller);
  f.Ref("target", &Animator::target);
}

Object& Animator::Target() const { return target ? *target.get() : object(); }

// Must run while the target is in its resting pose, because the clip's offsets are added to what
// is stored here.
void Animator::CaptureBase() {
  basePos_ = Target().localPosition();
  baseRot_ = Target().localRotation();
  hasBase_ = true;
}

void Animator::OnStart() {
  // A controller given before the start has already entered its state, and must not be restarted.
  if (!state_ && controller) SetController(controller);
}

void Animator::SetController(ControllerRef c) {
  if (hasBase_) {  // put the target back before the new controller takes its pose
    Target().SetLocalPosition(basePos_);
    Target().SetLocalRotation(baseRot_);
  }
  controller = std::move(c);
  // Before Enter, whose Apply already adds offsets to this base.
  CaptureBase();
  params_.clear();
  ownParams_ = false;
  // Held apart from the public `controller` field, so the shared parameters stay those of the
  // controller given here.
  paramsOf_ = controller;
  state_ = nullptr;
  if (!controller) return;
  // An unknown entry name leaves no state, and OnFrame then does nothing.
  Enter(controller->Find(controller->entry));
}

void Animator::Enter(const AnimState* s) {
  state_ = s;
  time_ = 0;
  freshEntry_ = true;  // events at time 0 fire on the first update
  Apply();
}

void Animator::SetTrigger(std::string_view name) {
  auto seen = std::find_if(fired_.begin(), fired_.end(), [&](const Fired& f) { return f.name == name; });
  if (seen == fired_.end()) seen = fired_.insert(fired_.end(), {std::string(name), 0});
  ++seen->count;
  // An index, not a pointer, since the vector may move its elements as it grows.
  lastFired_ = static_cast<std::size_t>(seen - fired_.begin());
  if (!controller) return;
  // A trigger that no transition takes from here is dropped, never kept for later.
  for (const auto& tr : controller->transitions) {
    // The first matching transition in the controller's order wins; one that names an unknown
    // state is passed over. Unlike a parameter, a trigger may lead back into the current state and
    // restart it.
    if (tr.trigger != name) continue;
    if (tr.from != "*" && (!state_ || tr.from != state_->name)) continue;
    if (const AnimState* to = controller->Find(tr.to)) {
      Enter(to);
      return;
    }
  }
}

int Animator::TriggerCount(std::string_view name) const {
  for (const Fired& f : fired_)
    if (f.name == name) return f.count;
  return 0;
}

// The view points into fired_, so use it before another trigger is set.
std::string_view Animator::LastTrigger() const { return fired_.empty() ? std::string_view() : fired_[lastFired_].name; }

const std::map<std::string, float, std::less<>>& Animator::Params() const {
  static const std::map<std::string, float, std::less<>> none;
  return ownParams_ ? params_ : paramsOf_ ? paramsOf_->parameters : none;
}

void Animator::SetFloat(std::string_view name, float v) {
  if (!ownParams_) {
    // Set to what it already is (the player's run speed, every frame): nothing to copy.
    const auto& shared = Params();
    if (auto it = shared.find(name); it != shared.end() && it->second == v) return;
    // The whole map is copied at the first real change, so other animators on the same controller
    // keep their values.
    params_ = shared;
    ownParams_ = true;
  }
  auto it = params_.find(name);
  if (it != params_.end()) it->second = v;
  else params_.emplace(std::string(name), v);
}

float Animator::GetFloat(std::string_view name) const {
  const auto& params = Params();
  auto it = params.find(name);
  // A name that was never set reads as 0, also when it is a state's speed parameter.
  return it == params.end() ? 0.0f : it->second;
}

void Animator::Play(std::string_view name) {
  if (controller)
    if (const AnimState* s = controller->Find(name)) Enter(s);
}

// The window leaves out `from` and takes in `to`: an event at 0.3 fires on the step from 0.2 to
// 0.3 and not again on the next, which starts at 0.3. An event at time 0 needs freshEntry_ for
// that reason.
void Animator::FireEvents(float from, float to) {
  if (!state_) return;
  const AnimState* at = state_;
  for (const auto& e : at->clip.events) {
    bool hit = (freshEntry_ && e.time == 0) || (e.time > from && e.time <= to);
    if (!hit) continue;
    if (!CallOperation(object(), e.call) && scene().services().log)
      scene().services().log->Line("animation event \"" + e.call + "\" reaches no operation on \"" + object().name() + "\"");
    if (state_ != at) return;  // the event changed state
  }
}

void Animator::OnFrame() {
  if (!state_) return;
  const Clip& clip = state_->clip;
  float speed = state_->speedParameter.empty() ? 1.0f : GetFloat(state_->speedParameter);
  float from = time_;
  float to = time_ + scene().FrameTime() * speed;
  // With length 1, time 0.9 and a step of 0.3, the events in (0.9, 1] fire here, `to` becomes 0.2,
  // and the call below fires the start of the new lap.
  if (clip.loop && clip.length > 0 && to >= clip.length) {
    FireEvents(from, clip.length);
    freshEntry_ = false;
    to = std::fmod(to, clip.length);  // not through an int: a short clip at a high speed laps it past any int
    // Just below zero, so that the window also takes in events at time 0 on a new lap.
    from = -1e-6f;
  }
  const AnimState* before = state_;
  FireEvents(from, std::min(to, clip.length));
  freshEntry_ = false;
  // Enter has already set the new state's time and pose; going on would overwrite that time with
  // the old clip's.
  if (state_ != before) return;
  time_ = clip.loop ? to : std::min(to, clip.length);
  // A clip with no usable next state stays at its length, where the event window is empty, so its
  // last events do not repeat.
  if (!clip.loop && time_ >= clip.length && !state_->next.empty()) {
    if (const AnimState* n = controller->Find(state_->next)) {
      Enter(n);
      return;
    }
  }
  for (const auto& tr : controller->transitions) {
    // Transitions without a parameter belong to SetTrigger. One into the current state is skipped,
    // or it would restart the clip every frame while its condition holds.
    if (tr.parameter.empty() || (tr.from != "*" && tr.from != state_->name) || tr.to == state_->name) continue;
    float v = GetFloat(tr.parameter);
    // Both comparisons are strict: at exactly `value` neither direction fires.
    if (tr.greater ? v > tr.value : v < tr.value) {
      if (const AnimState* n = controller->Find(tr.to)) {
        Enter(n);
        return;
      }
    }
  }
  Apply();
}

void Animator::Apply() {
  if (!state_) return;
  Object& t = Target();
  auto pose = state_->clip.Sample(time_);
  if (pose.picture)
    if (SpriteRenderer* r = RendererOf(t); r && r->picture.name != *pose.picture) r->picture.name = *pose.picture;
  if (!hasBase_) CaptureBase();
  // An axis without keys goes back to the base; with neither axis keyed, the position is left
  // alone.
  if (pose.x || pose.y)
    t.SetLocalPosition({basePos_.x + pose.x.value_or(0), basePos_.y + pose.y.value_or(0), basePos_.z});
  if (pose.rotation) t.SetLocalRotation(baseRot_ + *pose.rotation);
}

const std::string& Animator::CurrentStateName() const {
  static const std::string none;
  return state_ ? state_->name : none;
}

SpriteRenderer* Animator::RendererOf(Object& t) {
  // Looked up again only when the target changes or its renderer goes.
  if (rendererOf_ != &t || !renderer_) {
    rendererOf_ = &t;
    renderer_ = t.Get<SpriteRenderer>();
  }
  return renderer_.get();
}

void Animator::HashState(StateHasher& h) const {
  // The name and not the pointer, since addresses differ from run to run.
  h.Add(CurrentStateName());
  h.Add(time_);
}

void ClipPlayer::Describe(Fields<ClipPlayer>& f) {
  f.Value("clip", &ClipPlayer::clip);
  f.Value("playOnStart", &ClipPlayer::playOnStart);
}

void ClipPlayer::OnStart() {
  if (playOnStart) Play();
}

void ClipPlayer::Play() {
  if (!clip) return;
  playing_ = true;
  time_ = 0;
  Apply();
}

void ClipPlayer::Rewind() {
  playing_ = false;
  time_ = 0;
  if (clip) Apply();
}

void ClipPlayer::OnFrame() {
  if (!playing_ || !clip) return;
  time_ += scene().FrameTime();
  if (time_ >= clip->length) {
    if (clip->loop && clip->length > 0) {
      // Keeps the overshoot: with length 1, a time of 1.05 goes on from 0.05, so the loop does not
      // lose time.
      time_ -= clip->length;
    } else {
      // Pinned to the end, so the last pose is exact however far the frame overshot.
      time_ = clip->length;
      Apply();
      playing_ = false;
      return;
    }
  }
  Apply();
}

// Values replace the local pose instead of adding to a base as in Animator; channels without keys
// keep what the object has.
void ClipPlayer::Apply() {
  auto pose = clip->Sample(time_);
  Object& o = object();
  Vec3 p = o.localPosition();
  if (pose.x) p.x = *pose.x;
  if (pose.y) p.y = *pose.y;
  o.SetLocalPosition(p);
  if (pose.rotation) o.SetLocalRotation(*pose.rotation);
  if (pose.size)
    if (auto* cam = o.Get<Camera>()) cam->orthographicSize = *pose.size;
}

}  // namespace gl
