// Timed tasks: C++20 coroutines owned by an object, waiting in scaled time.
// A task belongs to the object of the behaviour that started it: deactivating
// or destroying that object ends the task, and a time scale of 0 halts it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace gl {

class Behaviour;
class Object;
struct TaskRecord;
class TaskScheduler;

class [[nodiscard]] TimedTask {
 public:
  struct promise_type {
    TaskRecord* record = nullptr;
    TimedTask get_return_object() { return TimedTask{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  TimedTask(TimedTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  TimedTask& operator=(TimedTask&&) = delete;
  ~TimedTask() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit TimedTask(Handle h) : handle_(h) {}
  Handle handle_;
};

// co_await Wait(seconds): resumes once that much scaled time has passed, and
// never in the step in which the wait began.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedTask::Handle h) const;
  void await_resume() const noexcept {}
};
inline WaitSeconds Wait(double seconds) { return {seconds}; }

// co_await NextFrame(): resumes in the next step's task phase, whatever the time scale.
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedTask::Handle h) const;
  void await_resume() const noexcept {}
};
inline WaitFrame NextFrame() { return {}; }

// The unfinished tasks of one behaviour, or of one object, in the order they
// began: each record is linked into its owner's list and its object's, so a
// crowd's removals end their own tasks without a look at anyone else's, and
// no list needs memory of its own. Easy to break: a behaviour or an object is
// freed only once its tasks are ended (CancelOwner, CancelObject), since a
// task that ends later takes itself off the lists it is on.
struct TaskLink {
  TaskRecord* prev = nullptr;
  TaskRecord* next = nullptr;
};
struct TaskList {
  TaskRecord* first = nullptr;
  TaskRecord* last = nullptr;
};

struct TaskRecord {
  TaskScheduler* scheduler = nullptr;
  TimedTask::Handle handle;
  Behaviour* owner = nullptr;
  Object* object = nullptr;
  TaskLink byOwner, byObject;
  bool running = false;
  bool waiting = false;
  bool frameWait = false;
  bool cancelled = false;
  bool finished = false;
  double resumeAt = 0;
  std::uint64_t seq = 0;
  std::uint64_t step = 0;  // the step in which the wait began
};

class TaskScheduler {
 public:
  explicit TaskScheduler(const double* now) : now_(now) {}
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  void Start(TimedTask task, Behaviour& owner, Object& object);
  // A new step begins: waits begun from here on resume in a later step.
  void BeginStep() { ++step_; }
  void ResumeDue();
  void CancelObject(Object& object);
  void CancelOwner(Behaviour& owner);
  std::size_t LiveCount() const;

  void BeginWait(TaskRecord* record, double seconds);
  void BeginFrameWait(TaskRecord* record);

 private:
  void Run(TaskRecord* record);
  void Finish(TaskRecord* record);
  void Compact();
  // Ends the unfinished tasks of one owner's or one object's list, in the order they began.
  void Cancel(TaskList& list, TaskLink TaskRecord::*link);

  const double* now_;
  std::vector<std::unique_ptr<TaskRecord>> records_;
  std::vector<TaskRecord*> due_;
  std::uint64_t nextSeq_ = 1;
  std::uint64_t step_ = 0;
  bool dirty_ = false;
};

}  // namespace gl
