# Helpers shared by every module's CMakeLists.txt.

# Every test ends within this many seconds: a hung or crashed program fails
# the run in minutes instead of stalling it.
set(ZQ_TEST_TIMEOUT 600)

# The printing tests of all build trees on this machine count the files of
# one PDF folder (scripts/cups-pdf-printer.sh): each runs under this lock,
# with ZQ_TEST_TIMEOUT counted from when it has the lock.
set(ZQ_PRINTING_LOCK bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/printing-lock.sh ${ZQ_TEST_TIMEOUT})

# zq_add_gtest(<name> SOURCES <files...> [LIBS <libs...>] [DEPENDS <targets...>]
#              [DISPLAY] [OWN_WINE] [SCANNER] [PRINTS])
# One GoogleTest program, registered as one ctest entry (each start of a
# Windows program under Wine costs, so cases are not split into entries).
# DEPENDS names libraries the program loads at run time rather than links:
# they are built first and their public headers are visible to the tests.
# DISPLAY runs the program on the build tree's virtual X display (window tests).
# OWN_WINE runs it with a Wine and a display of its own (zq_add_wine_test),
# for a program whose state lives in the Wine server or the prefix: one that
# loads the port library (which counts its shared slots), shows a window with
# the scan dialog's title (the control center posts a key's commands to any
# window of its desktop with that title) or installs the TWAIN source.
# SCANNER marks a program that starts the virtual scanner server (whose pipe
# names are the scanner's): it runs with a Wine of its own and carries the
# label `process`.
# PRINTS marks a program that prints into the CUPS PDF printer: it holds
# ZQ_PRINTING_LOCK, since every build tree's printing tests share its folder.
function(zq_add_gtest name)
  if(NOT TARGET gtest_main)
    return()  # benchmark and fuzz trees build no tests
  endif()
  cmake_parse_arguments(A "DISPLAY;OWN_WINE;SCANNER;PRINTS" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  # The tests' own files (under a tests/ folder) are optimised only as far as
  # the flow-based warnings need (-Og): they compile much faster and run
  # little. What they test keeps the tree's optimisation.
  foreach(source ${A_SOURCES})
    get_filename_component(path ${source} ABSOLUTE)
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} ${path})
    if(relative MATCHES "^([^.][^/]*/)*tests/.*\\.cpp$")
      set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -Og)
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE ${A_LIBS} gtest_main)
  foreach(dependency ${A_DEPENDS})
    add_dependencies(${name} ${dependency})
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${dependency},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  set(wine_test)
  foreach(flag SCANNER PRINTS)
    if(A_${flag})
      list(APPEND wine_test ${flag})
    endif()
  endforeach()
  if(A_OWN_WINE OR A_SCANNER OR A_PRINTS)
    zq_add_wine_test(${name} ${wine_test} WORKING_DIRECTORY ${ZQ_BIN_DIR}
      COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
  elseif(A_DISPLAY)
    add_test(NAME ${name} COMMAND ${ZQ_XVFB} run ${CMAKE_BINARY_DIR} ${CMAKE_CROSSCOMPILING_EMULATOR}
             $<TARGET_FILE:${name}> WORKING_DIRECTORY ${ZQ_BIN_DIR})
  else()
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${ZQ_BIN_DIR})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ZQ_TEST_TIMEOUT})
endfunction()

# zq_add_dll(<target> OUTPUT_NAME <file name without suffix> DEF <file.def>
#            [SUFFIX <.dll|.ds>] SOURCES <files...> [LIBS <libs...>])
# A Windows DLL whose exports come undecorated from its .def file.
function(zq_add_dll target)
  cmake_parse_arguments(A "" "OUTPUT_NAME;DEF;SUFFIX" "SOURCES;LIBS" ${ARGN})
  if(NOT A_SUFFIX)
    set(A_SUFFIX .dll)
  endif()
  add_library(${target} SHARED ${A_SOURCES} ${A_DEF})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${A_OUTPUT_NAME} SUFFIX ${A_SUFFIX}
    IMPORT_PREFIX "" IMPORT_SUFFIX ".dll.a")
  target_link_options(${target} PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup)
  target_link_libraries(${target} PRIVATE ${A_LIBS})
endfunction()

# The virtual X display of the window tests (scripts/wine-env.sh starts it
# before Wine's desktop process, which must see it).
set(ZQ_XVFB ${CMAKE_CURRENT_LIST_DIR}/../scripts/xvfb.sh)

# zq_add_wine_test(<name> [SCANNER] [PRINTS] [WORKING_DIRECTORY <dir>] COMMAND <command...>)
# A test whose Windows programs run with a Wine of its own: a copy of the
# tree's prepared prefix with its own server, its own X display and a copy of
# the program folder (scripts/own-wine.sh), so that such tests run side by
# side. The command names the tree's runner and programs; they run as the
# copies. SCANNER (the test starts the virtual scanner) labels it `process`.
# PRINTS runs it under ZQ_PRINTING_LOCK and the tree's lock `printing`.
set(ZQ_OWN_WINE bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/own-wine.sh ${CMAKE_BINARY_DIR})
function(zq_add_wine_test name)
  cmake_parse_arguments(A "SCANNER;PRINTS" "WORKING_DIRECTORY" "COMMAND" ${ARGN})
  set(command ${ZQ_OWN_WINE} ${name})
  if(A_PRINTS)
    list(APPEND command ${ZQ_PRINTING_LOCK})
  endif()
  if(NOT A_WORKING_DIRECTORY)
    set(A_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_test(NAME ${name} COMMAND ${command} ${A_COMMAND} WORKING_DIRECTORY ${A_WORKING_DIRECTORY})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ZQ_TEST_TIMEOUT})
  if(A_SCANNER)
    set_tests_properties(${name} PROPERTIES LABELS process)
  endif()
  if(A_PRINTS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK printing)
  endif()
endfunction()
