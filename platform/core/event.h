// Program-wide events whose handlers are called in subscription order.
// A handler is removed by the token that its subscription returned; every
// subscriber must remove itself before it is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace gl {

class Event {
 public:
  using Token = std::uint64_t;

  // Starts with one handler that does nothing, so raising an event nobody
  // listens to is harmless.
  Event() { Subscribe([] {}); }

  Token Subscribe(std::function<void()> handler) {
    handlers_.push_back({++last_, std::move(handler)});
    return last_;
  }
  void Unsubscribe(Token token) {
    std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
  }
  // Copies the list first: a handler may subscribe or unsubscribe while it runs.
  void Raise() {
    auto copy = handlers_;
    for (auto& e : copy) e.handler();
  }
  std::size_t HandlerCount() const { return handlers_.size(); }

 private:
  struct Entry {
    Token token;
    std::function<void()> handler;
  };
  std::vector<Entry> handlers_;
  Token last_ = 0;
};

}  // namespace gl
