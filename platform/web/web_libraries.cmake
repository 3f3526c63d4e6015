# The browser build's libraries: SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and FreeType as static
# WebAssembly libraries from the prefix scripts/web/deps.sh builds (found through
# CMAKE_FIND_ROOT_PATH and SDL2_DIR), under the target names the desktop's pkg-config gives.

# SDL2_image's package asks for libpng even though its own loader reads PNG: an empty stand-in.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(freetype REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_ttf::SDL2_ttf-static
                      SDL2_mixer::SDL2_mixer-static SDL2_image::SDL2_image-static
                      SDL2::SDL2-static)

# The kit's browser-only pieces, in place of the desktop's frame beat.
set(WEB_KIT_SOURCES ${CMAKE_SOURCE_DIR}/platform/web/web_pacing.cpp
                    ${CMAKE_SOURCE_DIR}/platform/web/web_fullscreen.cpp
                    ${CMAKE_SOURCE_DIR}/platform/web/frame_beat.cpp)

# The art and sound, and the window's icon, come from a desktop build folder's generator.
set(BLAZEWICK_ASSETS_DIR "" CACHE PATH "Desktop build folder holding Graphics.data, Sound.data and icons/")
if(NOT EXISTS "${BLAZEWICK_ASSETS_DIR}/Graphics.data" OR NOT EXISTS "${BLAZEWICK_ASSETS_DIR}/Sound.data"
   OR NOT EXISTS "${BLAZEWICK_ASSETS_DIR}/icons/window_icon.inc")
  message(FATAL_ERROR "BLAZEWICK_ASSETS_DIR (${BLAZEWICK_ASSETS_DIR}) holds no Graphics.data, Sound.data "
                      "and icons/window_icon.inc: build the desktop game's blazewick_assets first")
endif()
