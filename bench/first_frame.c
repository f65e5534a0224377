/* Built and preloaded by bench/window.py: notes the moment the game's first
   frame is presented (its first SDL_RenderPresent returns), on the monotonic
   clock, in the file named by GL_FIRST_FRAME_FILE. The game itself is not
   changed for the measurement. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Renderer SDL_Renderer;

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*) = NULL;
  static int noted = 0;
  if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  if (noted) return;
  noted = 1;
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  const char* file = getenv("GL_FIRST_FRAME_FILE");
  FILE* out = file ? fopen(file, "w") : NULL;
  if (!out) return;
  fprintf(out, "%lld.%09ld\n", (long long)t.tv_sec, t.tv_nsec);
  fclose(out);
}
