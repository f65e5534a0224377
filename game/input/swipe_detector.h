// Turns the touches of the screen into the three gestures of a run: a downward
// swipe (dodge), a tap on the left half (shoot left) and one on the right half
// (shoot right); S, A and D raise the same events. The events belong to this
// detector; a subscriber's handler goes with the subscriber.
//
// Easy to break: a finger that came down on a button (the pause button, a
// menu's) belongs to the interface until it lifts; it is never a tap or a swipe.
#pragma once

#include <vector>

#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace game {

class SwipeDetector : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<SwipeDetector>& f);
  void OnFrame() override;

  // Judges the gesture that has just moved or ended at `touchPos`.
  void DetectSwipe(gl::Vec2 touchPos);
  float VerticalMovementDistance() const;
  float HorizontalMovementDistance() const;
  bool SwipeDistanceCheckMet() const;
  bool IsVerticalSwipe() const;

  gl::Event<> OnSwipe;
  gl::Event<> OnClickLeft;
  gl::Event<> OnClickRight;

  // Scene-settable.
  bool detectSwipeOnlyAfterRelease = false;
  float minDistanceForSwipe = 20;

 private:
  // Where the followed touch is, and where its gesture started.
  gl::Vec2 fingerDownPosition;
  gl::Vec2 fingerUpPosition;
  // Fingers that came down on a button and have not lifted yet.
  std::vector<int> uiFingers;
};

}  // namespace game
