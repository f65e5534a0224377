// Screen-space interface: rectangles anchored in their parent, images, labels,
// sliders, buttons and layouts. This is state and hit-testing; drawing is the
// front end's. Positions are game pixels with y up from the bottom edge.
//
// Easy to break: a layout's child asks the layout for its cell every time its
// rectangle is wanted, so nothing caches a rectangle: a child shown, hidden or
// added at run time moves its siblings on the very next draw or tap. The same
// holds for the focus: it is asked for afresh, so a focused button hidden
// since gives way to the screen's first.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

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

// How a layout places its shown children, in sibling order: a list downwards,
// a list rightwards, or a grid filled row by row from the top left.
enum class LayoutKind { Vertical, Horizontal, Grid };
template <>
struct Codec<LayoutKind> {
  static MemberSetter<LayoutKind> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const LayoutKind& m, StateHasher& h) { h.Add(static_cast<int>(m)); }
  static Json Dump(const LayoutKind& m);
};

// Arranges the shown children (those with a UiRect) of its object, which needs a
// UiRect of its own. A hidden child takes no place. Each child sits in its cell
// by its own anchor, pivot and position, as it would in a parent of the cell's
// size. A list gives each child a cell of its own size along the list (or
// `cellSize` where that is above 0) and the block's width across it; a grid gives
// every child a `cellSize` cell (0: the largest shown child's). The block of
// cells sits inside the rectangle less `padding`, at `blockAnchor` (0..1).
class UiLayout : public Behaviour {
 public:
  static void Describe(Fields<UiLayout>& f);
  // The cell of a child in screen pixels, or nothing for a hidden child or one
  // that is not this layout's.
  std::optional<ScreenRect> Cell(const Object& child) const;
  // The children being arranged, in order.
  std::vector<Object*> Arranged() const;

  LayoutKind kind = LayoutKind::Vertical;
  int columns = 1;          // grid
  Vec2 cellSize{0, 0};      // 0: from the children
  Vec2 spacing{0, 0};       // between cells
  Vec2 padding{0, 0};       // inside the edges: x on the left and right, y at the top and bottom
  Vec2 blockAnchor{0.5f, 0.5f};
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

// A screen of buttons a pad or the arrow keys walk (a menu, the pause, a death
// screen): the buttons shown under its object, less those of a screen shown
// inside it. Of the screens shown, the last in drawing order takes the moves.
// A move goes to the nearest button that way; press clicks the focused one;
// back clicks the screen's back button. The game's screens only say which
// buttons are their back and their first.
class UiFocusScope : public Behaviour {
 public:
  static void Describe(Fields<UiFocusScope>& f);
  // A screen shown again starts on its first button.
  void OnActivated() override { focused_ = nullptr; }
  void HashState(StateHasher& h) const override;

  // The screen that takes moves now, or null (a run being played has none).
  static UiFocusScope* Current(const Scene& scene);
  // Whether the moves of a step go to a screen (else a pad plays the game).
  static bool Navigating(const Scene& scene);
  // The buttons the focus may stand on, in drawing order.
  std::vector<UiButton*> Buttons() const;
  // The focused button: the one moved to while it can still be pressed, else
  // the first of `first` that can, else the first button; null with none.
  UiButton* Focused() const;
  void Apply(Nav n);

  // The screen's back button: the first of these that is shown.
  std::vector<Ref<UiButton>> back;
  // Where the focus starts: the first of these that is shown.
  std::vector<Ref<UiButton>> first;
  // Off while the screen takes a press itself (a key being rebound): no moves then.
  bool navigates = true;

 private:
  Ref<UiButton> focused_;
};

// Every UI object of the scene in drawing order (parents before children, siblings in order).
std::vector<Object*> UiDrawOrder(const Scene& scene);

// The topmost shown button under a point, interactable or not, or null.
UiButton* HitTestButton(const Scene& scene, Vec2 point);

// Turns the step's touches into button presses and clicks: a press begins on a
// button, and the click comes when the same finger lifts over it. The step's
// moves go to the focused screen; a move or press made while the focus ring
// was hidden (the pointer used last) only shows it.
class UiInput {
 public:
  void Dispatch(Scene& scene, const Input& input);
  void Reset() { pressed_.clear(); }

 private:
  static void Navigate(Scene& scene, const Input& input);
  struct Press {
    int finger;
    Ref<UiButton> button;
  };
  std::vector<Press> pressed_;
};

}  // namespace gl
