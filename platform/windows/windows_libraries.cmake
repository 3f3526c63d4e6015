# The Windows build's libraries: SDL2 and its companions, GoogleTest and MPFR, static mingw-w64
# libraries from the prefix scripts/windows/deps.sh builds (CMAKE_FIND_ROOT_PATH), under the
# target names the desktop's pkg-config and GTest give.
add_library(PNG::PNG INTERFACE IMPORTED)  # SDL2_image's own loader reads PNG
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(freetype REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(GTest REQUIRED CONFIG)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_ttf::SDL2_ttf-static
                      SDL2_mixer::SDL2_mixer-static SDL2_image::SDL2_image-static
                      SDL2::SDL2-static)

find_library(MPFR_LIBRARY NAMES libmpfr.a REQUIRED)
find_library(GMP_LIBRARY NAMES libgmp.a REQUIRED)
find_path(MPFR_INCLUDE_DIR mpfr.h REQUIRED)
add_library(PkgConfig::MPFR INTERFACE IMPORTED)
target_link_libraries(PkgConfig::MPFR INTERFACE ${MPFR_LIBRARY} ${GMP_LIBRARY})
target_include_directories(PkgConfig::MPFR INTERFACE ${MPFR_INCLUDE_DIR})

# The art and sound, and the window's icon, come from a desktop build folder's generator, as in
# the browser.
set(BLAZEWICK_ASSETS_DIR "" CACHE PATH "Desktop build folder holding Graphics.data, Sound.data and icons/")
if(NOT EXISTS "${BLAZEWICK_ASSETS_DIR}/Graphics.data" OR NOT EXISTS "${BLAZEWICK_ASSETS_DIR}/Sound.data"
   OR NOT EXISTS "${BLAZEWICK_ASSETS_DIR}/icons/window_icon.inc")
  message(FATAL_ERROR "BLAZEWICK_ASSETS_DIR (${BLAZEWICK_ASSETS_DIR}) holds no Graphics.data, Sound.data "
                      "and icons/window_icon.inc: build the desktop game's blazewick_assets first")
endif()
# Windows' headers: no min and max macros, and the Unicode calls by default.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN UNICODE _UNICODE)
# mingw-w64's GCC 12 sees overlapping copies in std::string's own inlined code that cannot
# happen (a known false alarm of that compiler): not an error here.
add_compile_options(-Wno-restrict)


# Every file in binary mode, so the bytes written are the bytes read back (standard input and
# output too: platform/windows/binary_stdio.cpp, in every program).
find_file(MINGW_BINMODE binmode.o PATHS /usr/${BLAZEWICK_MINGW}/lib REQUIRED NO_CMAKE_FIND_ROOT_PATH)
add_link_options(${MINGW_BINMODE})
