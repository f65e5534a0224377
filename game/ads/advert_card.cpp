#include "game/ads/advert_card.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/services/ads.h"
#include "platform/services/services.h"

namespace game {

void AdvertCard::Describe(gl::Fields<AdvertCard>& f) {
  f.Ref("card", &AdvertCard::card).Required();
  f.Ref("countdown", &AdvertCard::countdown).Required();
  f.Ref("watched", &AdvertCard::watched).Required();
  f.Ref("closeButton", &AdvertCard::closeButton).Required();
}

void AdvertCard::OnStart() {
  // The close button stands on the service's own box, from the screen's corner.
  const gl::Input& in = scene().input();
  float box[4];
  gl::AdCard::CloseButton(in.screenWidth, in.screenHeight, box);
  closeButton->anchor = {0, 0};
  closeButton->pivot = {0, 0};
  closeButton->size = {box[2], box[3]};
  closeButton->object().SetLocalPosition({box[0], box[1], 0});
}

void AdvertCard::OnFrame() {
  // 1. Shown exactly while the service holds a card up;
  const gl::AdCard* up = scene().services().ads->card();
  if (card->activeSelf() != (up != nullptr)) card->SetActive(up != nullptr);
  if (!up) return;
  // 2. the seconds left, whole, and the bar of what has been watched.
  countdown->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0, up->left))));
  watched->maxValue = static_cast<float>(up->seconds);
  watched->value = static_cast<float>(std::clamp(up->seconds - up->left, 0.0, up->seconds));
}

}  // namespace game
