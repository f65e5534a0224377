#include "game/input/swipe_detector.h"

#include <cmath>

#include "platform/core/scene.h"

namespace game {

void SwipeDetector::Describe(gl::Fields<SwipeDetector>& f) {
  f.Value("detectSwipeOnlyAfterRelease", &SwipeDetector::detectSwipeOnlyAfterRelease);
  f.Value("minDistanceForSwipe", &SwipeDetector::minDistanceForSwipe);
  f.State("fingerDownPosition", &SwipeDetector::fingerDownPosition);
  f.State("fingerUpPosition", &SwipeDetector::fingerUpPosition);
}

void SwipeDetector::OnFrame() {
  // 1. Touches, in the order the platform lists them; all share the two positions.
  for (const gl::Touch& touch : scene().input().touches()) {
    if (touch.phase == gl::TouchPhase::Began) fingerUpPosition = fingerDownPosition = touch.position;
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
