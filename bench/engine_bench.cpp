// The cost of a step as the scene grows, and of loading a scene document.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/contacts/trigger_shape.h"
#include "platform/engine/engine.h"
#include "platform/core/sprite_renderer.h"
#include "support/test_engine.h"

namespace {

// Like a busy enemy: moves every frame, waits in a timed task, touches things.
class Walker : public gl::Behaviour {
 public:
  void OnStart() override { StartTask(Pace()); }
  void OnFrame() override {
    gl::Vec3 p = object().Position();
    p.x += speed * scene().FrameTime();
    object().SetPosition(p);
  }
  void OnContactBegin(const gl::Contact&) override { ++touches; }
  gl::TimedTask Pace() {
    for (;;) {
      co_await gl::Wait(0.25);
      speed = -speed;
    }
  }
  float speed = 1;
  int touches = 0;
};

void Step(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  testing_support::TestEngine t;
  gl::Scene& s = t.engine.NewScene();
  for (int i = 0; i < n; ++i) {
    std::string name = "W";  // appended, not "W" + ...: GCC 12 mistakes that insert for an overlap
    name += std::to_string(i);
    gl::Object& o = s.CreateObject(std::move(name));
    o.SetPosition({static_cast<float>(i) * 0.8f, static_cast<float>(i % 5), 0});
    o.Add<Walker>().speed = 0.5f + static_cast<float>(i % 7) * 0.25f;
    o.Add<gl::TriggerShape>().size = {1, 1};
    o.Add<gl::SpriteRenderer>();
  }
  t.Steps(2);
  for (auto _ : state) t.engine.Step();
  state.counters["objects"] = n;
  state.SetItemsProcessed(state.iterations() * n);
}
// Medians of five runs: a shared machine makes single runs jumpy.
BENCHMARK(Step)->Arg(100)->Arg(1000)->Arg(10000)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

std::string Document(int n) {
  std::string doc = R"({"sortingLayers": ["Level"], "objects": [)";
  for (int i = 0; i < n; ++i) {
    doc += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + R"(", "tag": "Prop", "position": [)" +
           std::to_string(i) + R"(, 1], "behaviours": [{"type": "SpriteRenderer", "picture": "props/mansion_clock",
             "layer": "Level", "size": [1.4, 3.4]}, {"type": "TriggerShape", "size": [1, 2]}],
           "children": [{"name": "Child", "position": [0, 1]}]})";
  }
  return doc + "]}";
}

// A first load: the document read, compiled and built.
void LoadScene(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  testing_support::TestEngine t;
  const std::string doc = Document(n);
  for (auto _ : state) {
    state.PauseTiming();
    t.engine.assets().AddDocument("scenes/a.json", doc);  // forgets the compiled scene
    state.ResumeTiming();
    std::string error = t.engine.LoadScene(0);
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  state.counters["objects"] = 2 * n;
}
BENCHMARK(LoadScene)->Arg(500)->Unit(benchmark::kMillisecond);

// A restart: the same scene built again from the document compiled before.
void ReloadScene(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  testing_support::TestEngine t;
  t.engine.assets().AddDocument("scenes/a.json", Document(n));
  if (std::string error = t.engine.LoadScene(0); !error.empty()) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    std::string error = t.engine.LoadScene(0);
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  state.counters["objects"] = 2 * n;
}
BENCHMARK(ReloadScene)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
