// Screen-space interface: rectangles anchored in their parent, images, labels,
// sliders and buttons. This is state and hit-testing; drawing is the front end's.
// Positions are game pixels with y up from the bottom edge.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace gl {

class Scene;
class Input;

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// Where a UI object sits: its local position is an offset in pixels from the
// anchor point in the parent's rectangle (or the screen's, for a root).
class UiRect : public Behaviour {
 public:
  static void Describe(Fields<UiRect>& f);
  ScreenRect Rect() const;

  Vec2 anchor{0.5f, 0.5f};  // 0..1 of the parent's rectangle
  Vec2 pivot{0.5f, 0.5f};   // 0..1 of this rectangle
  Vec2 size{100, 100};
};

class UiImage : public Behaviour {
 public:
  static void Describe(Fields<UiImage>& f);
  Sprite picture;  // empty: a plain rectangle in the tint
  Color tint{};
  bool rounded = false;  // panels and buttons have rounded corners
};

class UiLabel : public Behaviour {
 public:
  static void Describe(Fields<UiLabel>& f);
  std::string text;
  int fontSize = 32;
  Color color{};
  bool bold = true;
  std::string align = "center";  // "left", "center" or "right"
};

class UiSlider : public Behaviour {
 public:
  static void Describe(Fields<UiSlider>& f);
  float maxValue = 1;
  float value = 0;
  Color fill{0xd0, 0x30, 0x30, 255};
  Color back{0x12, 0x0c, 0x18, 200};
};

// What a button calls, from scene data: a named operation of a behaviour on an object.
struct ButtonCall {
  Ref<Object> target;
  std::string operation;
};
template <>
struct Codec<ButtonCall> {
  static MemberSetter<ButtonCall> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const ButtonCall&, StateHasher&) {}
  static Json Dump(const ButtonCall& m) { return {{"object", DumpObjectPath(m.target.get())}, {"call", m.operation}}; }
};

class UiButton : public Behaviour {
 public:
  static void Describe(Fields<UiButton>& f);
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void Click();  // scene calls first, then listeners added in code
  bool pressed() const { return pressed_; }

  bool interactable = true;
  std::vector<ButtonCall> onClick;

 private:
  friend class UiInput;
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
};

// Every UI object of the scene in drawing order (parents before children, siblings in order).
std::vector<Object*> UiDrawOrder(const Scene& scene);

// The topmost shown button under a point, interactable or not, or null.
UiButton* HitTestButton(const Scene& scene, Vec2 point);

// Turns the step's touches into button presses and clicks: a press begins on a
// button, and the click comes when the same finger lifts over it.
class UiInput {
 public:
  void Dispatch(Scene& scene, const Input& input);
  void Reset() { pressed_.clear(); }

 private:
  struct Press {
    int finger;
    Ref<UiButton> button;
  };
  std::vector<Press> pressed_;
};

}  // namespace gl
