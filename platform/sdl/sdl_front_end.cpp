#include "platform/sdl/sdl_front_end.h"

#include <iostream>

namespace gl {

int RunDesktop(const TypeRegistry&, Services, EngineOptions, const DesktopOptions&) {
  std::cerr << "gravelock: the window is not built yet; try --headless\n";
  return 1;
}

std::string Screenshot(Engine&, const std::string&) { return "screenshots are not built yet"; }

}  // namespace gl
