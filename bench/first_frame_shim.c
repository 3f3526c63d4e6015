/* Preloaded into a program by bench/title_cpu.sh: at its first SDL_RenderPresent it writes the
 * milliseconds since BENCH_START_NS (CLOCK_REALTIME, taken by the script just before the
 * program's exec, so the dynamic loader counts) to the file BENCH_FIRST_FRAME_FILE. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Renderer SDL_Renderer;

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*);
    static int presented;
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real) real(renderer);
    if (presented++) return;
    const char* start = getenv("BENCH_START_NS");
    const char* path = getenv("BENCH_FIRST_FRAME_FILE");
    if (!start || !path) return;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const double ms = ((double)now.tv_sec * 1e9 + (double)now.tv_nsec - strtod(start, NULL)) / 1e6;
    FILE* out = fopen(path, "w");
    if (!out) return;
    fprintf(out, "%.1f\n", ms);
    fclose(out);
}
