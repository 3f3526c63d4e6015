# The Windows program: a GUI program (no console window of its own) carrying its icon, version
# and manifest, with the font beside it; and the tests that run under wine (scripts/test.sh).
set_target_properties(blazewick PROPERTIES WIN32_EXECUTABLE ON)
target_sources(blazewick PRIVATE ${CMAKE_SOURCE_DIR}/platform/windows/console.cpp)

# The icon: the art generator's own PNG icons, one image each, in a .ico.
set(BLAZEWICK_ICO ${CMAKE_BINARY_DIR}/blazewick.ico)
set(icon_pngs)
foreach(size 32 48 64 128 256)
  list(APPEND icon_pngs ${BLAZEWICK_ASSETS_DIR}/icons/${size}x${size}/blazewick.png)
endforeach()
find_program(ICOTOOL icotool REQUIRED)
add_custom_command(OUTPUT ${BLAZEWICK_ICO}
                   COMMAND ${ICOTOOL} -c -o ${BLAZEWICK_ICO} --raw=${BLAZEWICK_ASSETS_DIR}/icons/256x256/blazewick.png
                           ${BLAZEWICK_ASSETS_DIR}/icons/32x32/blazewick.png
                           ${BLAZEWICK_ASSETS_DIR}/icons/48x48/blazewick.png
                           ${BLAZEWICK_ASSETS_DIR}/icons/64x64/blazewick.png
                           ${BLAZEWICK_ASSETS_DIR}/icons/128x128/blazewick.png
                   DEPENDS ${icon_pngs} VERBATIM)
set(BLAZEWICK_VERSION_FULL ${PROJECT_VERSION}.0)
set(BLAZEWICK_MANIFEST ${CMAKE_BINARY_DIR}/blazewick.manifest)
configure_file(${CMAKE_SOURCE_DIR}/platform/windows/blazewick.manifest ${BLAZEWICK_MANIFEST} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/platform/windows/blazewick.rc.in ${CMAKE_BINARY_DIR}/blazewick.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/blazewick.rc PROPERTIES
                            OBJECT_DEPENDS "${BLAZEWICK_ICO};${BLAZEWICK_MANIFEST}")
target_sources(blazewick PRIVATE ${CMAKE_BINARY_DIR}/blazewick.rc)

# The font, beside the program, where the kit looks for it on Windows.
set(BLAZEWICK_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
add_custom_command(TARGET blazewick POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BLAZEWICK_FONT}
                           ${BLAZEWICK_ASSETS_DIR}/Graphics.data ${BLAZEWICK_ASSETS_DIR}/Sound.data
                           $<TARGET_FILE_DIR:blazewick>)

# The tests that run under wine: the unit tests above, and these parts.
foreach(dir tools/sim tests/platform/save_file tests/replays)
  add_subdirectory(${dir})
endforeach()

# Every program of ours, the tests' too, has its standard streams in binary mode.
function(blazewick_binary_stdio dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${t} PRIVATE ${CMAKE_SOURCE_DIR}/platform/windows/binary_stdio.cpp)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    blazewick_binary_stdio(${d})
  endforeach()
endfunction()
blazewick_binary_stdio(${CMAKE_SOURCE_DIR})
