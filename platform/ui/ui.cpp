/*
 * Places UI objects on the screen, draws up the order they are painted in, and turns touches and
 * navigation moves into button clicks. Rectangles are worked out on demand and not stored: a
 * rectangle asks its nearest ancestor's, and a layout on the direct parent may put a cell in that
 * one's place. Hit testing follows the draw order, so the button drawn last wins. Each dispatch
 * handles touches first and then moves, which go to the last focus scope shown. Coordinates grow
 * upwards, so layouts subtract to go down a row and Up is +1 on y.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/state_hash.h"
#include "platform/input/input.h"

namespace gl {

void UiRect::Describe(Fields<UiRect>& f) {
  f.Value("anchor", &UiRect::anchor);
  f.Value("pivot", &UiRect::pivot);
  f.Value("size", &UiRect::size);
}

namespace {
// The scale an object's insides are drawn at: its own and every parent's.
Vec2 ChainScale(const Object* o) {
  Vec2 s{1, 1};
  // The object's own scale counts too, so 0.5 under a parent of 2 gives 1. Null leaves 1, 1.
  for (; o; o = o->parent()) {
    s.x *= o->localScale().x;
    s.y *= o->localScale().y;
  }
  return s;
}
}  // namespace

ScreenRect UiRect::Rect() const {
  ScreenRect parent{0, 0, static_cast<float>(scene().input().screenWidth),
                    static_cast<float>(scene().input().screenHeight)};
  // A parent's scale shrinks everything inside it, offsets as well as sizes,
  // so a scaled group keeps its layout.
  Vec2 inherited{1, 1};
  // The nearest ancestor that has a UiRect is the frame, or the screen when none has. Objects
  // passed over on the way add neither offset nor scale, as ChainScale starts at the ancestor
  // found.
  for (Object* p = object().parent(); p; p = p->parent())
    if (auto* r = p->Get<UiRect>()) {
      parent = r->Rect();
      inherited = ChainScale(p);
      break;
    }
  // In a layout, the cell stands in for the parent's rectangle.
  if (Object* p = object().parent())
    if (auto* layout = p->Get<UiLayout>(); layout && layout->enabled)
      if (auto cell = layout->Cell(object())) parent = *cell;
  Vec3 local = object().localPosition();
  Vec3 scale = object().localScale();
  float w = size.x * scale.x * inherited.x, h = size.y * scale.y * inherited.y;
  // The anchor picks a point in the parent, the offset moves it, and the pivot says which point of
  // this rectangle lands there. In a parent of 0, 0, 200, 100 with anchor and pivot at 0.5, a 40
  // by 20 object with no offset has its point at 100, 50 and its corner at 80, 40.
  float cx = parent.x + anchor.x * parent.w + local.x * inherited.x;
  float cy = parent.y + anchor.y * parent.h + local.y * inherited.y;
  return {cx - pivot.x * w, cy - pivot.y * h, w, h};
}

MemberSetter<LayoutKind> Codec<LayoutKind>::Parse(const Json& j, FieldContext&) {
  static const std::pair<const char*, LayoutKind> kinds[] = {
      {"vertical", LayoutKind::Vertical}, {"horizontal", LayoutKind::Horizontal}, {"grid", LayoutKind::Grid}};
  if (j.is_string())
    for (auto& [name, kind] : kinds)
      if (j.get_ref<const std::string&>() == name) return [k = kind](LayoutKind& m, Object* const*) { m = k; };
  // Reached for a wrong type as well as an unknown word. Nothing is returned after it, so Fail
  // must not come back.
  codec_detail::Fail("expected \"vertical\", \"horizontal\" or \"grid\", got " +
                     (j.is_string() ? "\"" + j.get<std::string>() + "\"" : codec_detail::TypeName(j)));
}

Json Codec<LayoutKind>::Dump(const LayoutKind& m) {
  return m == LayoutKind::Vertical ? "vertical" : m == LayoutKind::Horizontal ? "horizontal" : "grid";
}

void UiLayout::Describe(Fields<UiLayout>& f) {
  f.Value("kind", &UiLayout::kind);
  f.Value("columns", &UiLayout::columns);
  f.Value("cellSize", &UiLayout::cellSize);
  f.Value("spacing", &UiLayout::spacing);
  f.Value("padding", &UiLayout::padding);
  f.Value("blockAnchor", &UiLayout::blockAnchor);
}

// Children left out here take no cell, so those after them close the gap. activeSelf is asked, not
// the whole hierarchy, so hiding a parent of the layout does not change the arrangement.
std::vector<Object*> UiLayout::Arranged() const {
  std::vector<Object*> out;
  for (Object* c : object().children())
    if (c->activeSelf() && !c->destroyPending() && c->Get<UiRect>()) out.push_back(c);
  return out;
}

// Gives nothing unless the child is a direct, arranged child of an object with a UiRect;
// UiRect::Rect then keeps the plain parent rectangle.
std::optional<ScreenRect> UiLayout::Cell(const Object& child) const {
  const auto* own = object().Get<UiRect>();
  if (!own || child.parent() != &object()) return std::nullopt;
  const std::vector<Object*> items = Arranged();
  const auto at = std::find(items.begin(), items.end(), &child);
  if (at == items.end()) return std::nullopt;
  // The child was found, so n is at least 1 and the unsigned n - 1 and used - 1 below cannot wrap.
  const std::size_t index = static_cast<std::size_t>(at - items.begin()), n = items.size();

  // Everything is measured in screen pixels: the layout's numbers are scaled
  // as its children's offsets are.
  const Vec2 s = ChainScale(&object());
  const ScreenRect r = own->Rect();
  // Sizes come from the fields, not from the child's Rect(), which would ask this layout for its
  // cell again and never end.
  auto sizeOf = [&](const Object* c) {
    Vec2 size = c->Get<UiRect>()->size;
    return Vec2{size.x * c->localScale().x * s.x, size.y * c->localScale().y * s.y};
  };
  const Vec2 gap{spacing.x * s.x, spacing.y * s.y}, cellFixed{cellSize.x * s.x, cellSize.y * s.y};
  std::vector<Vec2> cells(n);
  Vec2 largest{0, 0};
  for (std::size_t i = 0; i < n; ++i) {
    cells[i] = sizeOf(items[i]);
    largest = {std::max(largest.x, cells[i].x), std::max(largest.y, cells[i].y)};
  }
  // At least one column, since the row count and the cell's place divide by it.
  const int cols = kind == LayoutKind::Grid ? std::max(1, columns) : 1;
  Vec2 block{0, 0};
  if (kind == LayoutKind::Grid) {
    const Vec2 cell{cellFixed.x > 0 ? cellFixed.x : largest.x, cellFixed.y > 0 ? cellFixed.y : largest.y};
    for (auto& c : cells) c = cell;
    // Rows round up: 7 children in 3 columns give (7 + 2) / 3 = 3. A grid with fewer children than
    // columns is only as wide as its children, so the block anchor places what is really there.
    const std::size_t used = std::min(n, static_cast<std::size_t>(cols)), rows = (n + cols - 1) / cols;
    block = {static_cast<float>(used) * cell.x + static_cast<float>(used - 1) * gap.x,
             static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * gap.y};
  } else {
    const bool down = kind == LayoutKind::Vertical;
    // Along the list a cell is its child's size (or the fixed size); across it,
    // the block's, so children line up by their anchors.
    float across = down ? (cellFixed.x > 0 ? cellFixed.x : largest.x) : (cellFixed.y > 0 ? cellFixed.y : largest.y);
    // Adds up the block's length as it sets the cells. In a vertical list without a fixed height,
    // children 20 and 30 high with a gap of 5 make a block 55 high.
    for (auto& c : cells) {
      if (down) c = {across, cellFixed.y > 0 ? cellFixed.y : c.y};
      else c = {cellFixed.x > 0 ? cellFixed.x : c.x, across};
      (down ? block.y : block.x) += down ? c.y : c.x;
    }
    (down ? block.y : block.x) += static_cast<float>(n - 1) * (down ? gap.y : gap.x);
    (down ? block.x : block.y) = across;
  }
  // The block inside the padded rectangle, then the cell inside the block.
  const float innerX = r.x + padding.x * s.x, innerY = r.y + padding.y * s.y;
  const float innerW = r.w - 2 * padding.x * s.x, innerH = r.h - 2 * padding.y * s.y;
  // The anchor shares out the room left over: 0 puts the block at the left, 1 at the right. A
  // block larger than the room makes this negative and spills over the padding.
  const float left = innerX + (innerW - block.x) * blockAnchor.x;
  // The block's upper edge, from which cells are laid downwards. With 100 of inner height from 0,
  // a block of 55 and anchor 0.5, it is 22.5 + 55 = 77.5; children of 20 and 30 with a gap of 5
  // then start at 57.5 and 22.5.
  const float top = innerY + (innerH - block.y) * blockAnchor.y + block.y;
  switch (kind) {
    case LayoutKind::Grid: {
      // Cells fill a row from the left, then the next row below: in 3 columns, index 4 is row 1,
      // column 1.
      const std::size_t row = index / static_cast<std::size_t>(cols), col = index % static_cast<std::size_t>(cols);
      const Vec2 c = cells[index];
      return ScreenRect{left + static_cast<float>(col) * (c.x + gap.x), top - static_cast<float>(row) * (c.y + gap.y) - c.y, c.x,
                        c.y};
    }
    case LayoutKind::Vertical: {
      float y = top;
      for (std::size_t i = 0; i < index; ++i) y -= cells[i].y + gap.y;
      return ScreenRect{left, y - cells[index].y, cells[index].x, cells[index].y};
    }
    case LayoutKind::Horizontal: {
      float x = left;
      for (std::size_t i = 0; i < index; ++i) x += cells[i].x + gap.x;
      return ScreenRect{x, top - cells[index].y, cells[index].x, cells[index].y};
    }
  }
  return std::nullopt;
}

void UiImage::Describe(Fields<UiImage>& f) {
  f.Value("picture", &UiImage::picture);
  f.Value("tint", &UiImage::tint);
  f.Value("rounded", &UiImage::rounded);
}

void UiLabel::Describe(Fields<UiLabel>& f) {
  f.Value("text", &UiLabel::text);
  f.Value("fontSize", &UiLabel::fontSize);
  f.Value("color", &UiLabel::color);
  f.Value("bold", &UiLabel::bold);
  f.Value("align", &UiLabel::align);
}

void UiSlider::Describe(Fields<UiSlider>& f) {
  f.Value("maxValue", &UiSlider::maxValue);
  f.Value("value", &UiSlider::value);
  f.Value("fill", &UiSlider::fill);
  f.Value("back", &UiSlider::back);
}

MemberSetter<ButtonCall> Codec<ButtonCall>::Parse(const Json& j, FieldContext& ctx) {
  if (!j.is_object() || !j.contains("object") || !j.contains("call") || !j["call"].is_string())
    codec_detail::Fail("expected {\"object\": path, \"call\": operation}, got " + codec_detail::TypeName(j));
  // The path becomes an index while parsing and the operation is checked against that object, so a
  // wrong name fails here and not at the first click.
  int index = ParseObjectPath(j["object"], ctx);
  std::string op = j["call"].get<std::string>();
  if (index < 0) codec_detail::Fail("a button call needs an object");
  if (!ctx.objectHasOperation(index, op))
    codec_detail::Fail("object \"" + j["object"].get<std::string>() + "\" has no operation \"" + op + "\"");
  // The setter runs after this returns, so it keeps its own copies and looks the object up in the
  // array it is given then.
  return [index, op](ButtonCall& m, Object* const* nodes) {
    m.target = nodes[index];
    m.operation = op;
  };
}

void UiButton::Describe(Fields<UiButton>& f) {
  f.Value("interactable", &UiButton::interactable);
  f.Value("onClick", &UiButton::onClick);
}

// Does not look at interactable; the callers here check it first. Calls from onClick run before
// the listeners, and a call with a null target is skipped.
void UiButton::Click() {
  for (auto& call : onClick)
    if (Object* o = call.target.get()) CallOperation(*o, call.operation);
  // A copy, so a listener may add or remove listeners while they run; the change counts from the
  // next click.
  auto copy = listeners_;
  for (auto& l : copy) l();
}

namespace {
void Collect(Object* o, std::vector<Object*>& out) {
  // An inactive object hides everything below it. Parents go in before their children, which
  // therefore draw over them.
  if (!o->activeInHierarchy()) return;
  if (o->Get<UiRect>()) out.push_back(o);
  for (Object* c : o->children()) Collect(c, out);
}
}  // namespace

std::vector<Object*> UiDrawOrder(const Scene& scene) {
  std::vector<Object*> out;
  for (Object* r : scene.roots()) Collect(r, out);
  return out;
}

// Later matches replace earlier ones, so the topmost button wins. Only buttons count: an image
// drawn over one does not block it. A button that is not interactable is returned too.
UiButton* HitTestButton(const Scene& scene, Vec2 point) {
  UiButton* hit = nullptr;
  for (Object* o : UiDrawOrder(scene)) {
    auto* b = o->Get<UiButton>();
    if (b && b->IsActive() && o->Get<UiRect>()->Rect().Contains(point)) hit = b;
  }
  return hit;
}

void UiFocusScope::Describe(Fields<UiFocusScope>& f) {
  f.Refs("back", &UiFocusScope::back);
  f.Refs("first", &UiFocusScope::first);
  f.Value("navigates", &UiFocusScope::navigates);
}

void UiFocusScope::HashState(StateHasher& h) const {
  // Hashes the remembered button, not the fallback Focused() would choose, and adds nothing when
  // there is none.
  if (UiButton* b = focused_.get()) h.Add(b->object().name());
}

namespace {
void CollectScopes(Object* o, std::vector<UiFocusScope*>& out) {
  if (!o->activeInHierarchy()) return;
  if (auto* s = o->Get<UiFocusScope>(); s && s->enabled) out.push_back(s);
  for (Object* c : o->children()) CollectScopes(c, out);
}

// Pressable: shown, enabled and interactable.
bool Pressable(const UiButton* b) { return b && b->IsActive() && b->interactable; }

Vec2 Centre(const UiButton& b) {
  const ScreenRect r = b.object().Get<UiRect>()->Rect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}
}  // namespace

UiFocusScope* UiFocusScope::Current(const Scene& scene) {
  std::vector<UiFocusScope*> shown;
  for (Object* r : scene.roots()) CollectScopes(r, shown);
  // The walk lists outer scopes before inner ones and earlier roots before later, so the last is
  // the innermost or latest shown.
  return shown.empty() ? nullptr : shown.back();
}

bool UiFocusScope::Navigating(const Scene& scene) {
  const UiFocusScope* s = Current(scene);
  return s && s->navigates;
}

std::vector<UiButton*> UiFocusScope::Buttons() const {
  std::vector<UiButton*> out;
  // Parents before children, siblings in order; a shown screen inside this one keeps its own.
  auto walk = [&](auto& self, Object* o) -> void {
    if (!o->activeInHierarchy()) return;
    // The scope's own object must pass, or the walk would stop at its start. A disabled scope
    // inside does not stop it, and its buttons count as ours.
    if (o != &object())
      if (auto* s = o->Get<UiFocusScope>(); s && s->enabled) return;
    if (auto* b = o->Get<UiButton>(); Pressable(b) && o->Get<UiRect>()) out.push_back(b);
    for (Object* c : o->children()) self(self, c);
  };
  walk(walk, &object());
  return out;
}

UiButton* UiFocusScope::Focused() const {
  const std::vector<UiButton*> buttons = Buttons();
  auto mine = [&](UiButton* b) { return std::find(buttons.begin(), buttons.end(), b) != buttons.end(); };
  // The remembered button counts only while it is among Buttons(). It is not cleared here, so one
  // hidden for a while gets the focus back when it can be pressed again.
  if (mine(focused_.get())) return focused_.get();
  for (const auto& f : first)
    if (mine(f.get())) return f.get();
  return buttons.empty() ? nullptr : buttons.front();
}

void UiFocusScope::Apply(Nav n) {
  UiButton* at = Focused();
  switch (n) {
    case Nav::Press:
      if (at) at->Click();
      return;
    case Nav::Back:
      // The first button in the list that is shown decides. If it cannot be pressed, Back does
      // nothing and does not try the next.
      for (const auto& b : back)
        if (b && b->object().activeInHierarchy()) {
          if (Pressable(b.get())) b->Click();
          return;
        }
      return;
    default: break;
  }
  if (!at) return;
  // The nearest button that way: of those whose centre lies within 45 degrees
  // of the move, the least gap between the edges along it, a gap aside
  // counting double, so the focus keeps to its row or column when it can.
  const Vec2 way = n == Nav::Up ? Vec2{0, 1} : n == Nav::Down ? Vec2{0, -1} : n == Nav::Left ? Vec2{-1, 0} : Vec2{1, 0};
  const ScreenRect from = at->object().Get<UiRect>()->Rect();
  const Vec2 c0 = Centre(*at);
  const bool across = way.x == 0;  // an up or down move: aside is along x
  // Distance between two spans, 0 when they overlap: 0 to 10 and 25 to 30 are 15 apart.
  auto gap = [](float a0, float a1, float b0, float b1) { return std::max({0.0f, b0 - a1, a0 - b1}); };
  UiButton* best = nullptr;
  float bestScore = 0, bestAside = 0;
  for (UiButton* b : Buttons()) {
    if (b == at) continue;
    const Vec2 c = Centre(*b);
    const float along = (c.x - c0.x) * way.x + (c.y - c0.y) * way.y;
    const float aside = std::fabs(across ? c.x - c0.x : c.y - c0.y);
    // Drops buttons behind, and those less than a pixel ahead.
    if (along < 1 || aside > along) continue;
    const ScreenRect r = b->object().Get<UiRect>()->Rect();
    // For example, 30 along and 0 aside scores 30 and beats 10 along and 15 aside, which scores
    // 40.
    const float edgeAlong = across ? gap(from.y, from.y + from.h, r.y, r.y + r.h) : gap(from.x, from.x + from.w, r.x, r.x + r.w);
    const float edgeAside = across ? gap(from.x, from.x + from.w, r.x, r.x + r.w) : gap(from.y, from.y + from.h, r.y, r.y + r.h);
    // Of two as near, the one more in line.
    const float score = edgeAlong + 2 * edgeAside;
    // Strict comparisons keep the earlier button in Buttons() order on a full tie.
    if (!best || score < bestScore || (score == bestScore && aside < bestAside)) best = b, bestScore = score, bestAside = aside;
  }
  // With nothing that way the focus stays put; it does not wrap round.
  if (best) focused_ = best;
}

void UiInput::Navigate(Scene& scene, const Input& input) {
  bool ringShown = input.deviceBefore() != Device::Pointer;
  for (Nav n : input.frame().nav) {
    // Asked again for each move, since the one before may have clicked a button that opened or
    // closed a screen.
    UiFocusScope* scope = UiFocusScope::Current(scene);
    if (!scope || !scope->navigates) return;
    // The first move or press while the ring was hidden shows where it stands.
    if (!ringShown && n != Nav::Back) {
      // After pointer use, two Downs in one frame show the ring and then move it once. Back is let
      // through at once.
      ringShown = true;
      continue;
    }
    ringShown = true;
    scope->Apply(n);
  }
}

void UiInput::Dispatch(Scene& scene, const Input& input) {
  for (const Touch& t : input.touches()) {
    if (t.phase == TouchPhase::Began) {
      // Forgets an earlier press by this finger whose end did not arrive, so a finger has at most
      // one entry.
      std::erase_if(pressed_, [&](const Press& p) { return p.finger == t.fingerId; });
      // A disabled button still covers what lies under it.
      if (UiButton* b = HitTestButton(scene, t.position); b && b->interactable) {
        b->pressed_ = true;
        pressed_.push_back({t.fingerId, b});
      }
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      auto it = std::find_if(pressed_.begin(), pressed_.end(), [&](const Press& p) { return p.finger == t.fingerId; });
      if (it == pressed_.end()) continue;
      UiButton* b = it->button.get();
      // Taken out before the click, so the button's handlers run with this press already over.
      pressed_.erase(it);
      if (!b) continue;
      b->pressed_ = false;
      // Clicks only if the finger lifts over the button it went down on, so sliding off calls it
      // off. interactable is asked again because it may have changed since the press.
      if (t.phase == TouchPhase::Ended && b->interactable && HitTestButton(scene, t.position) == b) b->Click();
    }
  }
  // After the touches, so moves act on whatever screen their clicks left showing.
  Navigate(scene, input);
}

}  // namespace gl
