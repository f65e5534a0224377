// A weak reference to an object or behaviour of a scene. It reads as empty once
// its target is gone, so a behaviour never reaches a destroyed object.
#pragma once

#include <memory>

namespace gl {

// Owned by every object and behaviour; references watch it.
class Lifetime {
 public:
  std::weak_ptr<void> Watch() const { return token_; }

 private:
  std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

template <class T>
class Ref {
 public:
  using Target = T;
  Ref() = default;
  Ref(T* target) : ptr_(target) {  // NOLINT: a pointer converts to a reference
    if (target) life_ = target->lifetime().Watch();
  }
  T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace gl
