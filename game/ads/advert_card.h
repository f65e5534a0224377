// The card a shown advert of our simulated network puts in front of the game,
// drawn with the run screen's own art (the menu's hall, a panel, the lantern,
// a bar and a button): it shows while the service holds a card up, counts its
// seconds down and fills its bar as they run.
//
// Easy to break: the service, not this card, takes the taps while it is up and
// tests them against AdCard::CloseButton; so the close button is placed from
// that same box at the start, never from scene data, or a tap would miss what
// the eye sees. A real network draws its own card: card() stays null and
// this one stays hidden.
#pragma once

#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace game {

class AdvertCard : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<AdvertCard>& f);
  void OnStart() override;
  void OnFrame() override;

  gl::Ref<gl::Object> card;           // the whole card, over everything else of the screen
  gl::Ref<gl::UiLabel> countdown;     // whole seconds still to watch
  gl::Ref<gl::UiSlider> watched;      // fills as the seconds run
  gl::Ref<gl::UiRect> closeButton;    // placed where the service looks for the tap
};

}  // namespace game
