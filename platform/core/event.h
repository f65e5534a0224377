// Events that carry data: Event<Args...>. An event belongs to the behaviour
// that raises it (a member) or to the scene (Scene::Channel<T>()), and calls
// its handlers in subscription order.
//
// A handler belongs to the behaviour that subscribed it and is dropped by itself
// when that behaviour ends, so no subscriber writes an unsubscribe by hand and a
// reloaded scene never reaches a destroyed object.
//
// Easy to break: handlers may subscribe and unsubscribe while the event is being
// raised. Those added during a raise are first called by the next raise; those
// removed during a raise are not called again, even later in the same raise.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

namespace gl {

template <class... Args>
class Event {
 public:
  using Token = std::uint64_t;

  // `owner` is the subscribing behaviour (or anything with a Lifetime): the
  // handler goes when the owner does.
  template <class Owner>
  Token Subscribe(const Owner& owner, std::function<void(Args...)> handler) {
    // An event that outlives scenes (a service's) and is seldom raised would
    // otherwise keep every ended subscriber of every scene: the list is swept
    // each time it has doubled since the last sweep, so it stays within twice
    // the live handlers and a subscription costs the same however many there are.
    if (handlers_.size() >= 2 * swept_) Compact();
    handlers_.push_back({++last_, owner.lifetime().Watch(), std::move(handler)});
    return last_;
  }
  void Unsubscribe(Token token) {
    for (auto& e : handlers_)
      if (e.token == token) e.handler = nullptr;
    Compact();
  }

  void Raise(Args... args) {
    ++raising_;
    // Index loop over the handlers there were when the raise began.
    const std::size_t n = handlers_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!handlers_[i].handler || handlers_[i].owner.expired()) continue;
      auto handler = handlers_[i].handler;  // survives the handler unsubscribing itself
      handler(args...);
    }
    --raising_;
    Compact();
  }

  // Handlers whose owners are still alive.
  std::size_t HandlerCount() const {
    std::size_t n = 0;
    for (auto& e : handlers_)
      if (e.handler && !e.owner.expired()) ++n;
    return n;
  }

 private:
  struct Entry {
    Token token;
    std::weak_ptr<void> owner;
    std::function<void(Args...)> handler;
  };
  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(handlers_, [](const Entry& e) { return !e.handler || e.owner.expired(); });
    swept_ = std::max<std::size_t>(handlers_.size(), 8);
  }

  std::vector<Entry> handlers_;
  std::size_t swept_ = 8;  // the list's length after the last sweep (at least a few)
  Token last_ = 0;
  int raising_ = 0;
};

}  // namespace gl
