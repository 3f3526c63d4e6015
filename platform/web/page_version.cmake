# Writes FOLDER/service_worker.js from TEMPLATE (cmake -P, after the page is linked): the list
# of the page's files it keeps, and its version, a digest of those files, so that every build
# that changes any of them is a new worker with a cache of its own.
set(page_files index.html index.js index.wasm index.data manifest.webmanifest favicon.png
    icons/maskable-192.png icons/maskable-512.png)
set(digests "")
set(quoted "")
foreach(name ${page_files})
  if(NOT EXISTS "${FOLDER}/${name}")
    message(FATAL_ERROR "the page's file ${FOLDER}/${name} is missing; the service worker would keep an incomplete page")
  endif()
  file(SHA256 "${FOLDER}/${name}" digest)
  string(APPEND digests "${name} ${digest}\n")
  if(quoted)
    string(APPEND quoted ", ")
  endif()
  string(APPEND quoted "'${name}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 BLAZEWICK_PAGE_VERSION)
set(BLAZEWICK_PAGE_FILES "${quoted}")
configure_file("${TEMPLATE}" "${FOLDER}/service_worker.js" @ONLY)
