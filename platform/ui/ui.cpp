#include "platform/ui/ui.h"

#include <algorithm>

#include "platform/core/scene.h"

namespace gl {

void UiRect::Describe(Fields<UiRect>& f) {
  f.Value("anchor", &UiRect::anchor);
  f.Value("pivot", &UiRect::pivot);
  f.Value("size", &UiRect::size);
}

ScreenRect UiRect::Rect() const {
  ScreenRect parent{0, 0, static_cast<float>(scene().input().screenWidth),
                    static_cast<float>(scene().input().screenHeight)};
  // A parent's scale shrinks everything inside it, offsets as well as sizes,
  // so a scaled group keeps its layout.
  Vec2 inherited{1, 1};
  for (Object* p = object().parent(); p; p = p->parent())
    if (auto* r = p->Get<UiRect>()) {
      parent = r->Rect();
      for (Object* q = p; q; q = q->parent()) {
        inherited.x *= q->localScale().x;
        inherited.y *= q->localScale().y;
      }
      break;
    }
  Vec3 local = object().localPosition();
  Vec3 scale = object().localScale();
  float w = size.x * scale.x * inherited.x, h = size.y * scale.y * inherited.y;
  float cx = parent.x + anchor.x * parent.w + local.x * inherited.x;
  float cy = parent.y + anchor.y * parent.h + local.y * inherited.y;
  return {cx - pivot.x * w, cy - pivot.y * h, w, h};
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
  int index = ParseObjectPath(j["object"], ctx);
  std::string op = j["call"].get<std::string>();
  if (index < 0) codec_detail::Fail("a button call needs an object");
  if (!ctx.objectHasOperation(index, op))
    codec_detail::Fail("object \"" + j["object"].get<std::string>() + "\" has no operation \"" + op + "\"");
  return [index, op](ButtonCall& m, Object* const* nodes) {
    m.target = nodes[index];
    m.operation = op;
  };
}

void UiButton::Describe(Fields<UiButton>& f) {
  f.Value("interactable", &UiButton::interactable);
  f.Value("onClick", &UiButton::onClick);
}

void UiButton::Click() {
  for (auto& call : onClick)
    if (Object* o = call.target.get()) CallOperation(*o, call.operation);
  auto copy = listeners_;
  for (auto& l : copy) l();
}

namespace {
void Collect(Object* o, std::vector<Object*>& out) {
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

UiButton* HitTestButton(const Scene& scene, Vec2 point) {
  UiButton* hit = nullptr;
  for (Object* o : UiDrawOrder(scene)) {
    auto* b = o->Get<UiButton>();
    if (b && b->IsActive() && o->Get<UiRect>()->Rect().Contains(point)) hit = b;
  }
  return hit;
}

void UiInput::Dispatch(Scene& scene, const Input& input) {
  for (const Touch& t : input.touches()) {
    if (t.phase == TouchPhase::Began) {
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
      pressed_.erase(it);
      if (!b) continue;
      b->pressed_ = false;
      if (t.phase == TouchPhase::Ended && b->interactable && HitTestButton(scene, t.position) == b) b->Click();
    }
  }
}

}  // namespace gl
