// Layouts: lists and grids placing their shown children, moving them the moment
// one is hidden or added, scaled with their parent, and read from documents.
#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

struct LayoutTest : ::testing::Test {
  TestEngine t;
  gl::Scene& s = t.engine.NewScene();
  gl::Object& Rect(const std::string& name, gl::Vec2 size, gl::Object* parent) {
    gl::Object& o = s.CreateObject(name, parent);
    o.Add<gl::UiRect>().size = size;
    return o;
  }
  gl::UiLayout& Layout(gl::Object& o, gl::LayoutKind kind) {
    auto& l = o.Add<gl::UiLayout>();
    l.kind = kind;
    return l;
  }
  static void ExpectRect(const gl::Object& o, gl::ScreenRect want, const std::string& when) {
    gl::ScreenRect r = o.Get<gl::UiRect>()->Rect();
    EXPECT_FLOAT_EQ(r.x, want.x) << o.name() << " " << when;
    EXPECT_FLOAT_EQ(r.y, want.y) << o.name() << " " << when;
    EXPECT_FLOAT_EQ(r.w, want.w) << o.name() << " " << when;
    EXPECT_FLOAT_EQ(r.h, want.h) << o.name() << " " << when;
  }
};

TEST_F(LayoutTest, AListStacksItsShownChildrenAndMakesRoomForOneAddedLater) {
  // A 400x500 panel in the middle of the screen: x 440..840, y 110..610.
  gl::Object& list = Rect("List", {400, 500}, nullptr);
  auto& layout = Layout(list, gl::LayoutKind::Vertical);
  layout.spacing = {0, 10};
  layout.padding = {20, 30};
  layout.blockAnchor = {0.5f, 1};  // at the top
  gl::Object& a = Rect("A", {300, 60}, &list);
  gl::Object& b = Rect("B", {200, 100}, &list);
  gl::Object& c = Rect("C", {100, 40}, &list);
  // C keeps to the left of its cell, five pixels in.
  c.Get<gl::UiRect>()->anchor = c.Get<gl::UiRect>()->pivot = {0, 0.5f};
  c.SetLocalPosition({5, 0, 0});

  // The block is 300 wide (the widest child) and 60+100+40+2*10 tall, hanging
  // from the padded top edge at 580 and centred between 460 and 820.
  ExpectRect(a, {490, 520, 300, 60}, "all shown");
  ExpectRect(b, {540, 410, 200, 100}, "all shown");
  ExpectRect(c, {495, 360, 100, 40}, "all shown");

  b.SetActive(false);
  ExpectRect(a, {490, 520, 300, 60}, "B hidden");
  ExpectRect(c, {495, 470, 100, 40}, "B hidden");

  // A button added while the menu is up goes under C and takes taps there.
  gl::Object& d = Rect("D", {100, 50}, &list);
  int clicks = 0;
  d.Add<gl::UiButton>().AddListener([&] { ++clicks; });
  ExpectRect(d, {590, 410, 100, 50}, "D added");
  t.Steps(1);
  gl::InputFrame press, lift;
  press.touches.push_back({0, {640, 435}, gl::TouchPhase::Began});
  lift.touches.push_back({0, {640, 435}, gl::TouchPhase::Ended});
  t.engine.Step(press);
  t.engine.Step(lift);
  EXPECT_EQ(clicks, 1) << "the tap lands where D is drawn";

  b.SetActive(true);
  ExpectRect(c, {495, 360, 100, 40}, "B shown again");
  ExpectRect(d, {590, 300, 100, 50}, "B shown again");
}

TEST_F(LayoutTest, AGridFillsRowsFromTheTopLeftAndCloseUpOverAHiddenCell) {
  gl::Object& shop = Rect("Shop", {500, 400}, nullptr);
  auto* r = shop.Get<gl::UiRect>();
  r->anchor = r->pivot = {0, 0};
  shop.SetLocalPosition({100, 100, 0});  // x 100..600, y 100..500
  auto& layout = Layout(shop, gl::LayoutKind::Grid);
  layout.columns = 3;
  layout.cellSize = {120, 100};
  layout.spacing = {10, 20};
  layout.blockAnchor = {0, 1};
  std::vector<gl::Object*> items;
  for (int i = 0; i < 7; ++i) items.push_back(&Rect("Item" + std::to_string(i), {100, 80}, &shop));

  // Cells step 130 across and 120 down from the top left corner (100, 500);
  // each 100x80 item is centred in its 120x100 cell.
  struct Case {
    int item;
    float x, y;
  } all[] = {{0, 110, 410}, {2, 370, 410}, {3, 110, 290}, {4, 240, 290}, {6, 110, 170}};
  for (auto c : all) ExpectRect(*items[static_cast<std::size_t>(c.item)], {c.x, c.y, 100, 80}, "all shown");

  items[1]->SetActive(false);
  Case closed[] = {{0, 110, 410}, {2, 240, 410}, {3, 370, 410}, {4, 110, 290}, {6, 370, 290}};
  for (auto c : closed) ExpectRect(*items[static_cast<std::size_t>(c.item)], {c.x, c.y, 100, 80}, "item 1 hidden");

  // Centred, the two full rows and the single cell below stay 380x340 and sit
  // in the middle of the 500x400 rectangle.
  items[1]->SetActive(true);
  layout.blockAnchor = {0.5f, 0.5f};
  ExpectRect(*items[0], {170, 380, 100, 80}, "centred");
  ExpectRect(*items[6], {170, 140, 100, 80}, "centred");
}

TEST_F(LayoutTest, AScaledRowShrinksItsCellsAndSpacingWithIt) {
  gl::Object& hearts = Rect("Hearts", {400, 50}, nullptr);
  auto* r = hearts.Get<gl::UiRect>();
  r->anchor = r->pivot = {0, 1};
  hearts.SetLocalPosition({20, -20, 0});
  hearts.SetLocalScale({0.5f, 0.5f, 1});  // a 200x25 strip at x 20, top 700
  auto& layout = Layout(hearts, gl::LayoutKind::Horizontal);
  layout.spacing = {10, 0};
  layout.blockAnchor = {0, 1};
  gl::Object& first = Rect("Icon0", {40, 40}, &hearts);
  gl::Object& second = Rect("Icon1", {40, 40}, &hearts);
  ExpectRect(first, {20, 680, 20, 20}, "half size");
  ExpectRect(second, {45, 680, 20, 20}, "half size");
}

TEST(LayoutDocument, AnUnknownKindIsALoadErrorNamingTheFileObjectAndField) {
  TestEngine t;
  t.engine.assets().AddDocument("scenes/a.json", R"({"objects": [{"name": "Menu", "behaviours": [
      {"type": "UiRect"}, {"type": "UiLayout", "kind": "diagonal", "columns": 2}]}]})");
  std::string error = t.engine.LoadScene(0);
  EXPECT_NE(error.find("scenes/a.json"), std::string::npos) << error;
  EXPECT_NE(error.find("\"Menu\" > UiLayout.kind"), std::string::npos) << error;
  EXPECT_NE(error.find("\"diagonal\""), std::string::npos) << error;

  t.engine.assets().AddDocument("scenes/a.json", R"({"objects": [{"name": "Menu", "behaviours": [
      {"type": "UiRect"}, {"type": "UiLayout", "kind": "grid", "columns": 2, "cellSize": [50, 60]}]}]})");
  ASSERT_EQ(t.engine.LoadScene(0), "");
  auto* layout = t.scene().FindByName("Menu")->Get<gl::UiLayout>();
  EXPECT_EQ(layout->kind, gl::LayoutKind::Grid);
  EXPECT_EQ(layout->columns, 2);
}

}  // namespace
