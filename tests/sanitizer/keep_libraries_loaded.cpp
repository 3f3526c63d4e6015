// Sanitizer builds only: shared libraries are never unloaded. SDL unloads its video and audio
// drivers at shutdown (and Mesa, EGL and the codecs with them); memory those libraries still
// point at from their own data then looks leaked to LeakSanitizer, in stacks it can no longer
// name, so neither a real leak nor a suppression could be told apart. Kept loaded, a library's
// memory stays reachable, and what remains reported is a true leak with a readable stack.
// This definition takes the place of the C library's for every library in the process.
extern "C" int dlclose(void*) { return 0; }
