#include "game/input/swipe_detector.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace game {

void SwipeDetector::Describe(gl::Fields<SwipeDetector>& f) {
  f.Value("detectSwipeOnlyAfterRelease", &SwipeDetector::detectSwipeOnlyAfterRelease);
  f.Value("minDistanceForSwipe", &SwipeDetector::minDistanceForSwipe);
  f.State("fingerDownPosition", &SwipeDetector::fingerDownPosition);
  f.State("fingerUpPosition", &SwipeDetector::fingerUpPosition);
  f.State("uiFingers", &SwipeDetector::uiFingers);
}

void SwipeDetector::OnFrame() {
  // 1. Touches, in the order the platform lists them; all share the two positions.
  for (const gl::Touch& touch : scene().input().touches()) {
    // A finger on a button is the interface's, from its first step to its last.
    const bool began = touch.phase == gl::TouchPhase::Began;
    const bool lifted = touch.phase == gl::TouchPhase::Ended || touch.phase == gl::TouchPhase::Canceled;
    if (began) std::erase(uiFingers, touch.fingerId);
    if (began && gl::HitTestButton(scene(), touch.position)) uiFingers.push_back(touch.fingerId);
    if (std::find(uiFingers.begin(), uiFingers.end(), touch.fingerId) != uiFingers.end()) {
      if (lifted) std::erase(uiFingers, touch.fingerId);
      continue;
    }
    if (began) fingerUpPosition = fingerDownPosition = touch.position;
    if (!detectSwipeOnlyAfterRelease && touch.phase == gl::TouchPhase::Moved) {
      fingerDownPosition = touch.position;
      DetectSwipe(touch.position);
    }
    if (touch.phase == gl::TouchPhase::Ended) {
      fingerDownPosition = touch.position;
      DetectSwipe(touch.position);
    }
  }
  // 2. Development keys, each on the step it goes down.
  const gl::Input& in = scene().input();
  if (in.GetKeyDown(gl::Key::S)) OnSwipe.Raise();
  if (in.GetKeyDown(gl::Key::A)) OnClickLeft.Raise();
  if (in.GetKeyDown(gl::Key::D)) OnClickRight.Raise();
}

void SwipeDetector::DetectSwipe(gl::Vec2 touchPos) {
  const bool movedDown = fingerDownPosition.y - fingerUpPosition.y < 0;
  if (SwipeDistanceCheckMet() && IsVerticalSwipe() && movedDown) {
    OnSwipe.Raise();
    fingerUpPosition = fingerDownPosition;  // further movement counts from here
    return;
  }
  // Anything else, upward and sideways swipes too, is a tap on the finger's side.
  const int half = scene().input().screenWidth / 2;
  if (touchPos.x > static_cast<float>(half)) OnClickRight.Raise();
  else OnClickLeft.Raise();
}

float SwipeDetector::VerticalMovementDistance() const { return std::fabs(fingerDownPosition.y - fingerUpPosition.y); }
float SwipeDetector::HorizontalMovementDistance() const { return std::fabs(fingerDownPosition.x - fingerUpPosition.x); }
bool SwipeDetector::SwipeDistanceCheckMet() const {
  return VerticalMovementDistance() > minDistanceForSwipe || HorizontalMovementDistance() > minDistanceForSwipe;
}
bool SwipeDetector::IsVerticalSwipe() const { return VerticalMovementDistance() > HorizontalMovementDistance(); }

}  // namespace game
