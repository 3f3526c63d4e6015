# The page: index.html (our shell), index.js, index.wasm and index.data, the one preloaded file
# holding the two archives and the font, at the places the game looks for them in the browser's
# file system (see page.js).

set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)  # fonts-dejavu-core
set(WEB_DATA_FOLDER /blazewick/share/blazewick)
set(WEB_PAGE_SCRIPTS page_store.js page_keys.js page_load.js install_page.js touch.js)  # the page's pieces after page.js, in order
list(TRANSFORM WEB_PAGE_SCRIPTS PREPEND ${CMAKE_SOURCE_DIR}/platform/web/)
set(WEB_PAGE_PRE_JS)
foreach(script IN LISTS WEB_PAGE_SCRIPTS)
  list(APPEND WEB_PAGE_PRE_JS "SHELL:--pre-js ${script}")
endforeach()
set(WEB_PAGE_INPUTS ${CMAKE_SOURCE_DIR}/platform/web/shell.html ${CMAKE_SOURCE_DIR}/platform/web/page.js
    ${WEB_PAGE_SCRIPTS}
    ${BLAZEWICK_ASSETS_DIR}/Graphics.data ${BLAZEWICK_ASSETS_DIR}/Sound.data ${WEB_FONT})

# SDL's audio needs these runtime functions; in a response file, since CMake's quoting would
# eat the '$' of their names.
file(WRITE ${CMAKE_BINARY_DIR}/web_library_functions.rsp
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")

set_target_properties(blazewick PROPERTIES OUTPUT_NAME index SUFFIX .html
                      LINK_DEPENDS "${WEB_PAGE_INPUTS}")
target_link_options(blazewick PRIVATE
  # The game's loop blocks; Asyncify lets PresentFrame and the pause give the page back to the
  # browser between frames, and an fsync wait for the save to reach IndexedDB. The scenes are
  # called through their table and the save through the file calls' table, so every indirect
  # call may wait.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=1 -sMINIFY_HTML=0 -lidbfs.js
  # The page's script reaches the file system as Module.FS (a replay's download, the tests).
  -sEXPORTED_RUNTIME_METHODS=FS
  "@${CMAKE_BINARY_DIR}/web_library_functions.rsp"
  # SHELL: keeps each option with its argument; CMake would otherwise merge the repeated flags.
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/platform/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/page.js"
  ${WEB_PAGE_PRE_JS}
  "SHELL:--preload-file ${BLAZEWICK_ASSETS_DIR}/Graphics.data@${WEB_DATA_FOLDER}/Graphics.data"
  "SHELL:--preload-file ${BLAZEWICK_ASSETS_DIR}/Sound.data@${WEB_DATA_FOLDER}/Sound.data"
  "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT}")

# The installable page beside it: the manifest, the icons and favicon from the art generator,
# and the service worker that keeps the page's files for playing offline, versioned by them.
set(WEB_ICONS ${BLAZEWICK_ASSETS_DIR}/icons)
add_custom_command(TARGET blazewick POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:blazewick>/icons
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/platform/web/manifest.webmanifest
          $<TARGET_FILE_DIR:blazewick>/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_ICONS}/web/maskable-192.png ${WEB_ICONS}/web/maskable-512.png
          $<TARGET_FILE_DIR:blazewick>/icons/
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_ICONS}/32x32/blazewick.png $<TARGET_FILE_DIR:blazewick>/favicon.png
  COMMAND ${CMAKE_COMMAND} -DFOLDER=$<TARGET_FILE_DIR:blazewick>
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/platform/web/service_worker.js
          -P ${CMAKE_SOURCE_DIR}/platform/web/page_version.cmake
  VERBATIM)
