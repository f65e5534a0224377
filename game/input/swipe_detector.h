// Turns the touches of the screen into the three gestures of a run: a downward
// swipe (dodge), a tap on the left half (shoot left) and one on the right half
// (shoot right); S, A and D raise the same events. The events are the class's
// and outlive scene loads, so every subscriber must unsubscribe when it goes.
#pragma once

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

  inline static gl::Event OnSwipe;
  inline static gl::Event OnClickLeft;
  inline static gl::Event OnClickRight;

  // Scene-settable.
  bool detectSwipeOnlyAfterRelease = false;
  float minDistanceForSwipe = 20;

  // Run state: where the followed touch is, and where its gesture started.
  gl::Vec2 fingerDownPosition;
  gl::Vec2 fingerUpPosition;
};

}  // namespace game
