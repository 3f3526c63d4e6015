# The path by which a test starts one of the build's programs. Built for this machine it is the
# program itself; cross-built with an emulator (CMAKE_CROSSCOMPILING_EMULATOR: qemu-user for the
# ARM64 build), it is a small script beside the program, run-NAME, that starts the program under
# the emulator, so test programs and scripts that start programs need no emulator of their own.
# Programs that tests start by the name of their target (add_test, gtest_discover_tests) get
# the emulator from CMake itself.
#   blazewick_run_path(VAR TARGET) sets VAR to the path, a generator expression.
function(blazewick_run_path var target)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(${var} "$<TARGET_FILE:${target}>" PARENT_SCOPE)
    return()
  endif()
  set(words "")
  foreach(word ${CMAKE_CROSSCOMPILING_EMULATOR})
    string(APPEND words "'${word}' ")
  endforeach()
  set(wrapper "$<TARGET_FILE_DIR:${target}>/run-$<TARGET_FILE_NAME:${target}>")
  set(${var} "${wrapper}" PARENT_SCOPE)
  # One script a program, however many folders ask for it.
  get_property(done GLOBAL PROPERTY BLAZEWICK_RUN_PATHS)
  if(target IN_LIST done)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY BLAZEWICK_RUN_PATHS ${target})
  file(GENERATE OUTPUT "${wrapper}"
       CONTENT "#!/bin/sh\nexec ${words}'$<TARGET_FILE:${target}>' \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE)
endfunction()

# Scripts that start a program the build does not name (the installed game) put this in front
# of it: empty natively.
string(JOIN " " BLAZEWICK_TEST_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})
