// Whether this build can start threads. A browser page gets none without
// special headers (and a std::thread's start throws there, which ends the
// program), so the browser build runs its background work on the game's own
// thread instead.
#pragma once

namespace gl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kThreadsCanStart = false;
#else
inline constexpr bool kThreadsCanStart = true;
#endif

}  // namespace gl
