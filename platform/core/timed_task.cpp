/*
 * Runs coroutines as tasks: starting one links its record into the owner's and the object's lists
 * and runs it at once to its first co_await. The awaiter then notes the wait in the record, and
 * ResumeDue() in a later step resumes the waits that have run out. Ending a task destroys its
 * coroutine frame and takes it off both lists, but its record stays in memory until Compact(), so
 * pointers held during a resume phase remain valid.
 */
#include "platform/core/timed_task.h"

#include <algorithm>

#include "platform/core/object.h"

namespace gl {
namespace {
// Fixed steps of 1/60 s add up to 2.4999999 where the game means 2.5.
constexpr double kTimeSlack = 1e-7;

void Append(TaskList& list, TaskLink TaskRecord::*link, TaskRecord* r) {
  (r->*link).prev = list.last;
  if (list.last) (list.last->*link).next = r;
  else list.first = r;
  list.last = r;
}

// The link is copied out and cleared first; then the neighbours are joined, or the list's first or
// last is moved where there is none. With A, B, C, taking off B leaves A.next at C and C.prev at
// A.
void Unlink(TaskList& list, TaskLink TaskRecord::*link, TaskRecord* r) {
  const TaskLink l = std::exchange(r->*link, {});
  if (l.prev) (l.prev->*link).next = l.next;
  else list.first = l.next;
  if (l.next) (l.next->*link).prev = l.prev;
  else list.last = l.prev;
}
}  // namespace

void WaitSeconds::await_suspend(TimedTask::Handle h) const {
  auto* record = h.promise().record;
  record->scheduler->BeginWait(record, seconds);
}

void WaitFrame::await_suspend(TimedTask::Handle h) const {
  auto* record = h.promise().record;
  record->scheduler->BeginFrameWait(record);
}

TaskScheduler::~TaskScheduler() {
  for (auto& r : records_)
    if (r->handle) r->handle.destroy();
}

void TaskScheduler::Start(TimedTask task, Behaviour& owner, Object& object) {
  auto record = std::make_unique<TaskRecord>();
  record->scheduler = this;
  record->handle = task.Release();
  record->owner = &owner;
  record->object = &object;
  record->handle.promise().record = record.get();
  TaskRecord* raw = record.get();
  // Stored before the first run: the task may start others, and records are held by pointer, so
  // raw stays good when the vector grows.
  records_.push_back(std::move(record));
  Append(owner.tasks_, &TaskRecord::byOwner, raw);
  Append(object.tasks_, &TaskRecord::byObject, raw);
  Run(raw);
}

void TaskScheduler::BeginWait(TaskRecord* record, double seconds) {
  record->waiting = true;
  record->frameWait = false;
  record->resumeAt = *now_ + seconds;
  record->seq = nextSeq_++;
  record->step = step_;
}

void TaskScheduler::BeginFrameWait(TaskRecord* record) {
  record->waiting = true;
  record->frameWait = true;
  record->seq = nextSeq_++;
  record->step = step_;
}

void TaskScheduler::Run(TaskRecord* record) {
  record->waiting = false;
  record->running = true;
  record->handle.resume();
  record->running = false;
  // A task cancelled while it was running could not have its frame destroyed then, so it is ended
  // here, once resume() has returned.
  if (record->handle.done() || record->cancelled) Finish(record);
}

void TaskScheduler::Finish(TaskRecord* record) {
  if (record->handle) record->handle.destroy();
  record->handle = {};
  if (record->finished) return;
  record->finished = true;
  dirty_ = true;
  Unlink(record->owner->tasks_, &TaskRecord::byOwner, record);
  Unlink(record->object->tasks_, &TaskRecord::byObject, record);
}

void TaskScheduler::ResumeDue() {
  const double now = *now_;
  due_.clear();
  // Due tasks are gathered before one is resumed, since a resumed task can start others and grow
  // records_.
  for (auto& r : records_) {
    // A wait never ends in the step it began in, even a wait of 0 begun in a frame hook.
    if (r->finished || r->cancelled || !r->waiting || r->step == step_) continue;
    // A wait until 2.5 is due at 2.49999995, because the slack brings that to 2.50000005.
    if (r->frameWait || now + kTimeSlack >= r->resumeAt) due_.push_back(r.get());
  }
  std::sort(due_.begin(), due_.end(), [](const TaskRecord* a, const TaskRecord* b) { return a->seq < b->seq; });
  for (TaskRecord* r : due_) {
    // An earlier task of this phase may have ended this one.
    if (r->finished || r->cancelled || !r->waiting) continue;
    Run(r);
  }
  Compact();
}

void TaskScheduler::Cancel(TaskList& list, TaskLink TaskRecord::*link) {
  if (!list.first) return;
  // Ending a task may end others of the list (its frame's locals go), so take the list as it stands.
  std::vector<TaskRecord*> tasks;
  for (TaskRecord* r = list.first; r; r = (r->*link).next) tasks.push_back(r);
  for (TaskRecord* r : tasks) {
    if (r->finished) continue;
    r->cancelled = true;
    // A running task is finished by Run() once it suspends.
    if (!r->running) Finish(r);
  }
}

void TaskScheduler::CancelObject(Object& object) { Cancel(object.tasks_, &TaskRecord::byObject); }

void TaskScheduler::CancelOwner(Behaviour& owner) { Cancel(owner.tasks_, &TaskRecord::byOwner); }

std::size_t TaskScheduler::LiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->finished; }));
}

void TaskScheduler::Compact() {
  if (!dirty_) return;
  std::erase_if(records_, [](const auto& r) { return r->finished && !r->running; });
  dirty_ = false;
}

}  // namespace gl
