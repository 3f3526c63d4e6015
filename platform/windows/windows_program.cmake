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

# What a player downloads, laid out as it unpacks (scripts/windows.sh zips it): the program,
# stripped, beside its data and font, a README.txt and the licences.
set(BLAZEWICK_WIN64_NAME blazewick-${PROJECT_VERSION}-win64)
set(BLAZEWICK_WIN64_FOLDER ${CMAKE_BINARY_DIR}/${BLAZEWICK_WIN64_NAME})
configure_file(${CMAKE_SOURCE_DIR}/platform/windows/README.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
find_program(MINGW_STRIP ${BLAZEWICK_MINGW}-strip REQUIRED)
# The prefix the libraries came from holds their licences (scripts/windows/deps.sh).
get_filename_component(licences "${SDL2_DIR}/../../../licences" ABSOLUTE)
add_custom_target(blazewick_win64_folder ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${BLAZEWICK_WIN64_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BLAZEWICK_WIN64_FOLDER}/licences
  COMMAND ${MINGW_STRIP} -o ${BLAZEWICK_WIN64_FOLDER}/blazewick.exe $<TARGET_FILE:blazewick>
  COMMAND ${CMAKE_COMMAND} -E copy ${BLAZEWICK_ASSETS_DIR}/Graphics.data ${BLAZEWICK_ASSETS_DIR}/Sound.data
          ${BLAZEWICK_FONT} ${CMAKE_BINARY_DIR}/README.txt ${BLAZEWICK_WIN64_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/platform/install/copyright
          ${BLAZEWICK_WIN64_FOLDER}/licences/Blazewick.txt
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-dejavu-core/copyright
          ${BLAZEWICK_WIN64_FOLDER}/licences/DejaVu-fonts.txt
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/mingw-w64-common/copyright
          ${BLAZEWICK_WIN64_FOLDER}/licences/mingw-w64-runtime.txt
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/gcc-mingw-w64-base/copyright
          ${BLAZEWICK_WIN64_FOLDER}/licences/gcc-runtime.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${licences}/libsdl2.txt ${BLAZEWICK_WIN64_FOLDER}/licences/SDL2.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${licences}/libsdl2-image.txt ${BLAZEWICK_WIN64_FOLDER}/licences/SDL2_image.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${licences}/libsdl2-mixer.txt ${BLAZEWICK_WIN64_FOLDER}/licences/SDL2_mixer.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${licences}/libsdl2-ttf.txt ${BLAZEWICK_WIN64_FOLDER}/licences/SDL2_ttf.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${licences}/freetype.txt ${BLAZEWICK_WIN64_FOLDER}/licences/FreeType.txt
  DEPENDS blazewick VERBATIM)

# The game as a player gets it, under wine on an X server: --version answers, and, started from
# another folder out of a folder whose name is not ASCII, it draws its title and makes its
# folder in %APPDATA%.
add_test(NAME windows.title_under_wine
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/title_under_wine_test.sh ${BLAZEWICK_WIN64_FOLDER}
                 ${BLAZEWICK_ASSETS_DIR}/tests/install/blazewick_xwd_lit ${PROJECT_VERSION})
set_tests_properties(windows.title_under_wine PROPERTIES TIMEOUT 300)

# The tests that run under wine: the unit tests above, and these parts.
foreach(dir tools/sim tests/platform/save_file tests/platform/settings tests/platform/replay tests/replays)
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

# What Windows sees of the program before it runs: GUI, only its own DLLs, icon, version, manifest.
add_test(NAME windows.program_resources
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/program_resources_test.sh ${BLAZEWICK_WIN64_FOLDER}/blazewick.exe
                 ${BLAZEWICK_ASSETS_DIR}/icons ${PROJECT_VERSION})
