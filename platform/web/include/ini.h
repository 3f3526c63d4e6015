// The INI reading call the settings file uses, for the browser build, where the desktop's
// libinih is not at hand as a WebAssembly library; platform/web/ini_reader.cpp answers it.
#pragma once

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

// True (the default): an indented line goes on with the entry above it, as one more value of
// the same name. False: it is a line of its own.
extern bool ini_allow_multiline;

// Fills `line` with the next line (at most `size` - 1 characters and its newline), like fgets;
// nullptr at the end.
typedef char* (*ini_reader)(char* line, int size, void* stream);
// One `name = value` of `section`; zero marks the line as an error.
typedef int (*ini_handler)(void* user, const char* section, const char* name, const char* value);

// Reads every line from `reader` and calls `handler` for each entry. Returns 0, or the number
// of the first line that is neither an entry, a [section], a comment nor blank, or whose
// handler returned zero; reading goes on after a bad line.
int ini_parse_stream(ini_reader reader, void* stream, ini_handler handler, void* user);

#ifdef __cplusplus
}
#endif
