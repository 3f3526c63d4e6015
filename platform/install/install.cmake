# Included from the top-level CMakeLists.txt, so that CPack's configuration lands in the build
# folder. Installing the game like any other on Linux: the program, its two asset archives, a menu
# entry, icons, AppStream metadata, a man page, the copyright file and the changelog; and a Debian
# package of the same with CPack. The simulator, the packer and the generator are build tools and
# are not installed.
include(GNUInstallDirs)

set(BLAZEWICK_APP_ID "io.github.blazewick.Blazewick")
set(BLAZEWICK_DATA_SUBDIR "${CMAKE_INSTALL_DATADIR}/blazewick")

# The program finds its data relative to itself, so a prefix moved as a whole keeps working.
file(RELATIVE_PATH BLAZEWICK_DATA_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/blazewick")
target_compile_definitions(blazewick_archive PRIVATE
                           BLAZEWICK_DATA_FROM_PROGRAM="${BLAZEWICK_DATA_FROM_PROGRAM}")

# The release date shown in the metadata goes with the version.
set(BLAZEWICK_RELEASE_DATE "2026-12-15")
configure_file(${CMAKE_CURRENT_LIST_DIR}/blazewick.metainfo.xml.in ${CMAKE_BINARY_DIR}/install/${BLAZEWICK_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/blazewick.desktop.in ${CMAKE_BINARY_DIR}/install/${BLAZEWICK_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/blazewick.6.in ${CMAKE_BINARY_DIR}/install/blazewick.6 @ONLY)

# The man page and the changelog are shipped compressed, as Debian wants them (-9: the most;
# -n: no name or time stamp, so the bytes never change).
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/install/changelog COPYONLY)
set(BLAZEWICK_GZIPPED)
foreach(name blazewick.6 changelog)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/install/${name}.gz
    COMMAND ${GZIP_PROGRAM} -9nf -k ${CMAKE_BINARY_DIR}/install/${name}
    DEPENDS ${CMAKE_BINARY_DIR}/install/${name}
    VERBATIM)
  list(APPEND BLAZEWICK_GZIPPED ${CMAKE_BINARY_DIR}/install/${name}.gz)
endforeach()
add_custom_target(blazewick_gzipped_docs ALL DEPENDS ${BLAZEWICK_GZIPPED})

# Debian keeps games in /usr/games, so the package puts the program there; an install into a
# prefix keeps it in bin/. The folder is chosen when the install runs: cpack passes the package's
# (CPACK_CUSTOM_INSTALL_VARIABLES below), cmake --install keeps the default.
set(BLAZEWICK_PACKAGE_PROGRAM_DIR "games")
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  # A packager's own absolute folder is kept as given, in the package too.
  install(TARGETS blazewick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  # Both folders must lead to the data by the one path the program was built with.
  file(RELATIVE_PATH data_from_package_program "${CMAKE_INSTALL_PREFIX}/${BLAZEWICK_PACKAGE_PROGRAM_DIR}"
       "${CMAKE_INSTALL_FULL_DATADIR}/blazewick")
  if(NOT data_from_package_program STREQUAL BLAZEWICK_DATA_FROM_PROGRAM)
    message(FATAL_ERROR "The data folder is ${data_from_package_program} from the package's program "
                        "folder but ${BLAZEWICK_DATA_FROM_PROGRAM} from ${CMAKE_INSTALL_BINDIR}: "
                        "choose CMAKE_INSTALL_BINDIR and CMAKE_INSTALL_DATADIR side by side")
  endif()
  install(CODE "if(NOT DEFINED BLAZEWICK_PROGRAM_DIR)
  set(BLAZEWICK_PROGRAM_DIR \"${CMAKE_INSTALL_BINDIR}\")
endif()")
  install(TARGETS blazewick RUNTIME DESTINATION "\${BLAZEWICK_PROGRAM_DIR}")
  set(CPACK_CUSTOM_INSTALL_VARIABLES "BLAZEWICK_PROGRAM_DIR=${BLAZEWICK_PACKAGE_PROGRAM_DIR}")
endif()
install(FILES ${CMAKE_BINARY_DIR}/Graphics.data ${CMAKE_BINARY_DIR}/Sound.data
        DESTINATION ${BLAZEWICK_DATA_SUBDIR})
install(FILES ${CMAKE_BINARY_DIR}/install/${BLAZEWICK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/install/${BLAZEWICK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/install/blazewick.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# Debian's names and places: a machine-readable copyright file, and the changelog of a package
# that is its own upstream (changelog.gz, in Debian's changelog format).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/install/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/blazewick)
foreach(size ${ASSETGEN_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/blazewick.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# cpack -G DEB in the build folder: blazewick_<version>_<arch>.deb.
set(BLAZEWICK_PACKAGE_MAINTAINER "Blazewick! developers <blazewick@users.noreply.github.com>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME "blazewick")
set(CPACK_PACKAGE_VENDOR "Blazewick! developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vertical shoot-'em-up with ten bosses and 99 levels")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BLAZEWICK_PACKAGE_MAINTAINER}")
# The libraries come from the program itself (dpkg-shlibdeps); the font is opened by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package's architecture is the program's, not the building machine's: a cross build
# (platform/arm64/toolchain.cmake) makes blazewick_<version>_arm64.deb on an amd64 machine.
if(CMAKE_LIBRARY_ARCHITECTURE)
  execute_process(COMMAND dpkg-architecture -qDEB_HOST_ARCH -t${CMAKE_LIBRARY_ARCHITECTURE}
                  OUTPUT_VARIABLE BLAZEWICK_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_VARIABLE deb_arch_error RESULT_VARIABLE deb_arch_result)
  if(NOT deb_arch_result EQUAL 0 OR NOT BLAZEWICK_DEB_ARCH)
    message(FATAL_ERROR "dpkg-architecture gives no Debian architecture for ${CMAKE_LIBRARY_ARCHITECTURE}: "
                        "${deb_arch_error}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${BLAZEWICK_DEB_ARCH}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# A score board over https is checked against the system's certificates.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates")
# The first line of the package's description is the summary above; CPack indents the rest.
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a ship through waves of enemies and ten bosses, level up three weapons
(a straight gun, a spread gun and a homing launcher) and climb through 99
levels. Every picture and sound of the game is drawn and composed by its own
code. Plays with the keyboard or a gamepad; the best score is kept in the
player's data folder.")
include(CPack)
