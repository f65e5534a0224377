/* Built and preloaded by bench/window.py: notes the moment the game's first
   frame is presented (its first SDL_RenderPresent returns), on the monotonic
   clock, in the file named by GL_FIRST_FRAME_FILE; and, when GL_FRAMES_FILE
   names a file, the moment of every frame presented with the process's CPU
   time then, one "seconds cpu_seconds" line each, written as the game exits
   (the frames between are told apart: a window that rests draws nothing, a
   busy one burns the processor while the next frame waits; the record adds
   some 2 MB to the memory over a 30-minute tour). The game itself is not
   changed for the measurement. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Renderer SDL_Renderer;

enum { kMostFrames = 1 << 20 }; /* about five hours at 60 a second */
static struct { double at, cpu; } frames[kMostFrames];
static int frameCount = 0;

static double Seconds(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*) = NULL;
  static int noted = 0;
  if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  if (frameCount < kMostFrames) {
    frames[frameCount].at = Seconds(CLOCK_MONOTONIC);
    frames[frameCount].cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    ++frameCount;
  }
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

__attribute__((destructor)) static void WriteFrames(void) {
  const char* file = getenv("GL_FRAMES_FILE");
  FILE* out = file ? fopen(file, "w") : NULL;
  if (!out) return;
  for (int i = 0; i < frameCount; ++i) fprintf(out, "%.6f %.6f\n", frames[i].at, frames[i].cpu);
  fclose(out);
}
