#include "game/ui/menu_manager.h"

#include "game/registry.h"

#include <algorithm>
#include <string>

#include "game/state/progress.h"
#include "game/ui/item_shop.h"
#include "game/ui/owned_item.h"
#include "platform/core/scene.h"
#include "platform/services/services.h"

namespace game {

namespace {
// The menu's rules.
constexpr float kShopMessageSeconds = 1.5f;
constexpr float kLockMessageSeconds = 2.5f;
constexpr int kDevCoins = 1000;
constexpr const char* kAlreadyOwned = "You already own this item!";
constexpr const char* kTooPoor = "You don't have enough money!";
constexpr const char* kStorageFull = "Your storage is full! Move an item out first.";
constexpr const char* kNotStored = "The purchase could not be saved. Your coins are kept.";
constexpr const char* kLockedProfessor = "Reach 400m in the laboratory with the Detective to unlock the Professor!";
constexpr const char* kLockedWitch = "Reach 400m in the cemetery with the Professor to unlock the Witch!";
constexpr const char* kMailSubject = "Help/Support for Gravelock";
constexpr const char* kMailNotOpened = "No mail program opened. Write to us at ";
constexpr const char* kLinkNotOpened = "The store page could not be opened on this computer.";
// A link's failure is read like a lock message: long enough to copy an address.
constexpr float kLinkMessageSeconds = kLockMessageSeconds;

bool IsActiveSlot(int slot) { return slot >= kFirstActiveSlot && slot <= kLastActiveSlot; }
bool IsStorageSlot(int slot) { return slot >= 0 && slot <= kLastStorageSlot; }
}  // namespace

void MenuManager::Describe(gl::Fields<MenuManager>& f) {
  f.Ref("soundButton", &MenuManager::soundButton).Required();
  f.Ref("musicButton", &MenuManager::musicButton).Required();
  f.Value("soundSprites", &MenuManager::soundSprites).AtLeast(2).Required();
  f.Value("musicSprites", &MenuManager::musicSprites).AtLeast(2).Required();
  f.Value("offColor", &MenuManager::offColor);
  f.Ref("coins_display", &MenuManager::coins_display).Required();
  f.Ref("itemContent", &MenuManager::itemContent).Required();
  f.Value("itemPrefab", &MenuManager::itemPrefab).Required();
  f.Value("items", &MenuManager::items).Required();
  f.Value("maps", &MenuManager::maps).Required();
  f.Value("emptySlotIcon", &MenuManager::emptySlotIcon);
  f.Value("shopPageSize", &MenuManager::shopPageSize);
  f.Ref("pageLabel", &MenuManager::pageLabel);
  f.Refs("ownedItemsTransforms", &MenuManager::ownedItemsTransforms).AtLeast(kSlotCount).Required();
  f.Value("ownedItemPrefab", &MenuManager::ownedItemPrefab).Required();
  f.Ref("selected_descr", &MenuManager::selected_descr).Required();
  f.Ref("selected_icon", &MenuManager::selected_icon).Required();
  f.Ref("music1", &MenuManager::music1).Required();
  f.Ref("music2", &MenuManager::music2).Required();
  f.Refs("clicks", &MenuManager::clicks).AtLeast(1).Required();
  f.Ref("putInInv", &MenuManager::putInInv).Required();
  f.Ref("takeOfInv", &MenuManager::takeOfInv).Required();
  f.Ref("buySound", &MenuManager::buySound).Required();
  f.Ref("mainPanel", &MenuManager::mainPanel).Required();
  f.Ref("shopPanel", &MenuManager::shopPanel).Required();
  f.Ref("notEnoughText", &MenuManager::notEnoughText).Required();
  f.Ref("notEnoughLabel", &MenuManager::notEnoughLabel).Required();
  f.Ref("notEnoughAnim", &MenuManager::notEnoughAnim).Required();
  f.Value("notEnoughFade", &MenuManager::notEnoughFade);
  f.Value("notEnoughFade2", &MenuManager::notEnoughFade2);
  f.Refs("portraits", &MenuManager::portraits).AtLeast(kCharacterCount).Required();
  f.Value("portrait_sprites", &MenuManager::portrait_sprites).AtLeast(2 * kCharacterCount).Required();
  f.Refs("portrait_outlines", &MenuManager::portrait_outlines).AtLeast(kCharacterCount).Required();
  f.Ref("devCoinsButton", &MenuManager::devCoinsButton);
  f.Ref("watchBestButton", &MenuManager::watchBestButton).Required();
  f.Value("supportAddress", &MenuManager::supportAddress).Required();

  f.Operation("ToggleSound", &MenuManager::ToggleSound);
  f.Operation("ToggleMusic", &MenuManager::ToggleMusic);
  f.Operation("CLickUISound", &MenuManager::CLickUISound);
  f.Operation("StartMusic1", &MenuManager::StartMusic1);
  f.Operation("StartMusic2", &MenuManager::StartMusic2);
  f.Operation("ClickOnDetective", &MenuManager::ClickOnDetective);
  f.Operation("ClickOnProfessor", &MenuManager::ClickOnProfessor);
  f.Operation("ClickOnWitch", &MenuManager::ClickOnWitch);
  f.Operation("ActualPlay", &MenuManager::ActualPlay);
  f.Operation("WatchBestRun", &MenuManager::WatchBestRun);
  f.Operation("SendEmail", &MenuManager::SendEmail);
  f.Operation("TEMPOCOINS", &MenuManager::TEMPOCOINS);
  f.Operation("OpenShop", &MenuManager::OpenShop);
  f.Operation("CloseShop", &MenuManager::CloseShop);
  f.Operation("NextPage", &MenuManager::NextPage);
  f.Operation("PreviousPage", &MenuManager::PreviousPage);

  f.State("sound", &MenuManager::sound_);
  f.State("music", &MenuManager::music_);
  f.State("coins", &MenuManager::coins_);
  f.State("selected_item", &MenuManager::selected_item_);
  f.State("selected_id", &MenuManager::selected_id_);
  f.State("n_discount", &MenuManager::n_discount_);
  f.State("notEnoughTimer", &MenuManager::notEnoughTimer_);
  f.State("shopPage", &MenuManager::shopPage_);
  f.State("messageSeconds", &MenuManager::messageSeconds_);
  f.State("messageFresh", &MenuManager::messageFresh_);
  f.State("linkMessage", &MenuManager::linkMessage_);
}

void MenuManager::OnStart() {
  Progress progress = Stored();
  // 1. Whatever the run left, the menu runs in real time.
  scene().SetTimeScale(1);
  // 2. The menu's own copies of the switches and the coins.
  sound_ = progress.SoundSwitch();
  music_ = progress.MusicSwitch();
  coins_ = progress.Coins();
  // 3. The Detective is everybody's first character.
  if (!progress.IsUnlocked(kDetective)) progress.Unlock(kDetective);
  // 4-6. The shop and the inventory, then the panel: the shop after a run's
  // way back to the menu, else the main panel.
  GenerateShop();
  GenerateInv();
  const bool shop = progress.ShouldOpenShop();
  mainPanel->SetActive(!shop);
  shopPanel->SetActive(shop);
  // 7. No message and nothing selected.
  notEnoughText->SetActive(false);
  selected_descr->text.clear();
  selected_icon->SetActive(false);
  selected_item_ = selected_id_ = -1;
  // The coins button is for people working on the game only, and only when they ask for it.
  if (!scene().services().developmentAids && devCoinsButton) scene().Destroy(*devCoinsButton);
  // A front end that keeps no best run (the browser) shows no button for one.
  if (!scene().services().bestRun->Offered()) watchBestButton->SetActive(false);
}

void MenuManager::OnFrame() {
  Progress progress = Stored();
  // 1-2. The switches: picture by on or off, and off ones tinted.
  soundButton->picture = soundSprites[sound_ != 0 ? 1 : 0];
  musicButton->picture = musicSprites[music_ != 0 ? 1 : 0];
  const gl::Color white{255, 255, 255, 255};
  soundButton->tint = sound_ != 0 ? offColor : white;
  musicButton->tint = music_ != 0 ? offColor : white;
  // 3. The coins.
  coins_display->text = std::to_string(coins_);
  // A link that did not open says so on screen (the system's opener answers
  // late), once the message showing has had its time.
  for (const std::string& url : scene().services().url->TakeFailures())
    linkMessage_ = url.rfind("mailto:", 0) == 0 ? kMailNotOpened + supportAddress : kLinkNotOpened;
  if (!linkMessage_.empty() && Post(linkMessage_, kLinkMessageSeconds)) linkMessage_.clear();
  // 4. The message: its clip starts on its first frame, and it goes when its time is up.
  gl::Object& message = *notEnoughText;
  if (notEnoughTimer_ > 0) {
    message.SetActive(true);
    if (messageFresh_) {
      notEnoughAnim->clip = messageSeconds_ == kLockMessageSeconds ? notEnoughFade2 : notEnoughFade;
      notEnoughAnim->Play();
      messageFresh_ = false;
    }
    notEnoughTimer_ -= scene().FrameTime();
  } else if (message.activeSelf()) {
    notEnoughAnim->Rewind();
    message.SetActive(false);
  }
  // 5. Portraits: locked ones in their locked picture, the selected one outlined.
  const int selected = progress.SelectedCharacter();
  for (int i = 0; i < kCharacterCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    portraits[at]->picture = portrait_sprites[progress.IsUnlocked(i) ? at : at + kCharacterCount];
    portrait_outlines[at]->SetActive(selected == i);
  }
}

void MenuManager::ToggleSound() {
  sound_ = sound_ == 0 ? 1 : 0;
  scene().store().SetInt(keys::kSound, sound_);
}

void MenuManager::ToggleMusic() {
  music_ = music_ == 0 ? 1 : 0;
  scene().store().SetInt(keys::kMusic, music_);
}

void MenuManager::CLickUISound() {
  clicks[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(clicks.size())))]->Play();
}

void MenuManager::StartMusic1() {
  music2->Stop();
  music1->Play();
}

void MenuManager::StartMusic2() {
  music1->Stop();
  music2->Play();
}

bool MenuManager::Post(const std::string& text, float seconds) {
  if (notEnoughTimer_ > 0) return false;
  notEnoughLabel->text = text;
  notEnoughTimer_ = seconds;
  messageSeconds_ = seconds;
  messageFresh_ = true;
  return true;
}

void MenuManager::Refuse(const std::string& text) {
  // A lock message keeps its time; a shop message gives way to a newer reason.
  if (notEnoughTimer_ > 0 && messageSeconds_ == kShopMessageSeconds && notEnoughLabel->text != text) notEnoughTimer_ = 0;
  Post(text, kShopMessageSeconds);
}

void MenuManager::ClickOnCharacter(int num) {
  CLickUISound();
  Progress progress = Stored();
  if (progress.SelectCharacter(num)) return;
  if (num == kWitch) Post(kLockedWitch, kLockMessageSeconds);
  else if (num == kProfessor) Post(kLockedProfessor, kLockMessageSeconds);
}

void MenuManager::ActualPlay() {
  CLickUISound();
  Stored().SetMap(scene().random().Range(0, MapCount(maps)));
  scene().LoadScene(kRunScene);
}

void MenuManager::WatchBestRun() {
  CLickUISound();
  // The menu stays as it is: the window plays the run over it and comes back here.
  gl::BestRunShelf& shelf = *scene().services().bestRun;
  if (std::string problem = shelf.WatchProblem(); !problem.empty()) Post(problem, kLockMessageSeconds);
  else shelf.AskToWatch();
}

std::string MenuManager::MyEscapeURL(std::string_view url) {
  std::string escaped = gl::EscapeUrl(url), out;
  for (char c : escaped) {
    if (c == '+') out += "%20";
    else out += c;
  }
  return out;
}

void MenuManager::SendEmail() {
  const std::string subject = MyEscapeURL(kMailSubject), body = MyEscapeURL("");
  scene().services().url->Open("mailto:" + supportAddress + "?subject=" + subject + "&body=" + body);
}

void MenuManager::TEMPOCOINS() {
  if (scene().services().developmentAids) coins_ += kDevCoins;
}

void MenuManager::OpenShop() {
  CLickUISound();
  mainPanel->SetActive(false);
  shopPanel->SetActive(true);
}

void MenuManager::CloseShop() {
  CLickUISound();
  shopPanel->SetActive(false);
  mainPanel->SetActive(true);
}

void MenuManager::OnFocusLost() { Progress(scene().store()).SetShouldOpenShop(false); }
void MenuManager::OnQuit() { Progress(scene().store()).SetShouldOpenShop(false); }

Progress MenuManager::Stored() const {
  // The store as the menu reads it: ids and maps checked against the tables.
  return Progress(scene().store(), {static_cast<int>(items->size()), MapCount(maps)});
}

// --- shop and inventory ---

const Item* MenuManager::ItemOf(int id) const { return FindItem(items, id); }

gl::Sprite MenuManager::IconOf(int id) const {
  const Item* item = ItemOf(id);
  return item ? item->icon : emptySlotIcon;
}

std::string MenuManager::DescrOf(int id) const {
  const Item* item = ItemOf(id);
  return item ? item->description : std::string();
}

int MenuManager::CountDiscounts() const {
  Progress progress = Stored();
  int n = 0;
  for (int s = kFirstActiveSlot; s <= kLastActiveSlot; ++s)
    if (const Item* item = ItemOf(progress.ItemInSlot(s)); item && item->effect == ItemEffect::ShopDiscount) ++n;
  return n;
}

int MenuManager::Charge(int price, int discounts) const {
  if (discounts < 1) return price;
  // The discount is the first active discount item's per cent, worked in
  // single precision and cut toward zero: 105 costs 94, 10 costs 9.
  Progress progress = Stored();
  float percent = 0;
  for (int s = kFirstActiveSlot; s <= kLastActiveSlot && percent == 0; ++s)
    if (const Item* item = ItemOf(progress.ItemInSlot(s)); item && item->effect == ItemEffect::ShopDiscount)
      percent = item->amount;
  const float factor = (100.0f - percent) / 100.0f;
  return static_cast<int>(static_cast<float>(price) * factor);
}

void MenuManager::GenerateShop() {
  for (gl::Object* child : itemContent->children()) scene().Destroy(*child);
  const int count = static_cast<int>(items->size());  // the shop offers the whole table
  for (int id = 1; id <= count; ++id) {
    gl::Object* entry = scene().Instantiate(*itemPrefab, *itemContent);
    const Item& item = *FindItem(items, id);
    entry->Get<ItemShop>()->Init(id, item.icon, item.price, item.name, item.description, *this);
  }
  shopPage_ = 0;
  ShowPage();
}

int MenuManager::PageCount() const {
  const int count = static_cast<int>(items->size());  // the shop offers the whole table
  return shopPageSize > 0 ? std::max(1, (count + shopPageSize - 1) / shopPageSize) : 1;
}

void MenuManager::ShowPage() {
  // Entries off the page are hidden, so the list's layout closes up over them.
  for (gl::Object* child : itemContent->children())
    if (auto* entry = child->Get<ItemShop>(); entry && !child->destroyPending())
      child->SetActive(shopPageSize <= 0 || (entry->id() - 1) / shopPageSize == shopPage_);
  if (pageLabel) pageLabel->text = std::to_string(shopPage_ + 1) + " / " + std::to_string(PageCount());
}

void MenuManager::NextPage() {
  CLickUISound();
  shopPage_ = (shopPage_ + 1) % PageCount();
  ShowPage();
}

void MenuManager::PreviousPage() {
  CLickUISound();
  shopPage_ = (shopPage_ + PageCount() - 1) % PageCount();
  ShowPage();
}

void MenuManager::GenerateInv() {
  Progress progress = Stored();
  for (int p = 0; p < kSlotCount; ++p) FillSlot(p, progress.ItemInSlot(p));
}

void MenuManager::FillSlot(int pos, int id) {
  gl::Object& slot = *ownedItemsTransforms[static_cast<std::size_t>(pos)];
  // The old entry goes; the selection marker, if it sits here, stays first.
  for (gl::Object* child : slot.children())
    if (child->Get<OwnedItem>() && !child->destroyPending()) scene().Destroy(*child);
  gl::Object* entry = scene().Instantiate(*ownedItemPrefab, slot);
  entry->Get<OwnedItem>()->Init(id, DescrOf(id), IconOf(id), pos, *this);
}

void MenuManager::Deselect() {
  selected_descr->text.clear();
  selected_item_ = selected_id_ = -1;
  selected_icon->SetActive(false);
}

void MenuManager::SelectItem(int id, int pos) {
  if (pos < 0 || pos >= kSlotCount) return;
  const int s = selected_item_;
  auto select = [&] {
    selected_descr->text = DescrOf(id);
    selected_item_ = pos;
    selected_id_ = id;
    gl::Object& marker = *selected_icon;
    marker.SetParent(ownedItemsTransforms[static_cast<std::size_t>(pos)].get(), false);
    marker.SetLocalPosition({0, 0, 0});
    marker.SetAsFirstSibling();
    marker.SetActive(true);
  };
  // 1. Nothing selected: select.
  if (s == -1) {
    select();
    CLickUISound();
    return;
  }
  // 2. The selected slot again: deselect, silently.
  if (s == pos) {
    Deselect();
    return;
  }
  // The store says what the two slots hold now; a purchase may have filled the
  // selected slot since it was picked.
  Progress progress = Stored();
  const int heldThere = progress.ItemInSlot(s), heldHere = progress.ItemInSlot(pos);
  // 3. An empty slot while an empty slot is selected: the selection moves, silently.
  if (heldHere == kNoItem && heldThere == kNoItem) {
    select();
    return;
  }
  // 4. Swap the two slots; a move the store could not keep leaves both as they are.
  if (!progress.SwapSlots(s, pos)) {
    Deselect();
    CLickUISound();
    return;
  }
  if (IsStorageSlot(s) && IsActiveSlot(pos)) putInInv->Play();
  else if (IsActiveSlot(s) && IsStorageSlot(pos)) takeOfInv->Play();
  else CLickUISound();
  FillSlot(s, heldHere);
  FillSlot(pos, heldThere);
  Deselect();
}

void MenuManager::Buy(int id) {
  Progress progress = Stored();
  // 1. The discount as it stands.
  n_discount_ = CountDiscounts();
  if (!ItemOf(id)) return;
  // 2. Each item is owned once, wherever it stands.
  if (progress.SlotOf(id) >= 0) {
    Refuse(kAlreadyOwned);
    CLickUISound();
    return;
  }
  // 3-4. The price as the entry shows it.
  const int cost = Charge(ItemOf(id)->price, n_discount_);
  if (coins_ < cost) {
    Refuse(kTooPoor);
    CLickUISound();
    return;
  }
  // 6. A full storage is a refusal like the others: it says so and never sounds
  // like a purchase (the buy sound comes only once the item has a place).
  const int f = progress.EmptyStorageSlot();
  if (f < 0) {
    if (auto* log = scene().services().log) log->Line("INVENTORY FULL");
    Refuse(kStorageFull);
    CLickUISound();
    return;
  }
  // 5, 7. The item into its slot and the coins down, in one commit. A store
  // that cannot keep them (or an id it refuses) refuses the purchase: the
  // coins stay, and nothing sounds like a purchase.
  if (progress.Purchase(id, coins_ - cost) != f) {
    Refuse(kNotStored);
    CLickUISound();
    return;
  }
  buySound->Play();
  FillSlot(f, id);
  coins_ -= cost;
  // The selected slot was empty and has just been filled: its description follows.
  if (selected_item_ == f) {
    selected_id_ = id;
    selected_descr->text = DescrOf(id);
  }
}

// --- the store link ---

void OpenURL::Describe(gl::Fields<OpenURL>& f) {
  f.Value("url", &OpenURL::url).Required();
  f.Operation("OpenGameURL", &OpenURL::OpenGameURL);
}

void OpenURL::OpenGameURL() { scene().services().url->Open(url); }

}  // namespace game
