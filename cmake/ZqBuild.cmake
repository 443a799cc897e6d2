# Helpers shared by every module's CMakeLists.txt.

# Every test ends within this many seconds: a hung or crashed program fails
# the run in minutes instead of stalling it.
set(ZQ_TEST_TIMEOUT 600)

# The printing tests of all build trees on this machine count the files of
# one PDF folder (scripts/cups-pdf-printer.sh): each runs under this lock,
# with ZQ_TEST_TIMEOUT counted from when it has the lock.
set(ZQ_PRINTING_LOCK bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/printing-lock.sh ${ZQ_TEST_TIMEOUT})

# zq_add_gtest(<name> SOURCES <files...> [LIBS <libs...>] [LOCKS <resources...>]
#              [DEPENDS <targets...>] [DISPLAY] [PRINTS])
# One GoogleTest program, registered as one ctest entry (each start of a
# Windows program under Wine costs, so cases are not split into entries).
# LOCKS names resources the program holds alone: `vscan` for every test that
# starts the virtual scanner server (its pipe names are machine-wide; such
# programs carry the label `process`), `portlib` for one that loads the port
# library of the output folder without the server, whose shared slots the
# port library's own process tests count, `scantitle` for one that shows a
# window with the scan dialog's title or runs a control center that presses
# keys (the control center posts a key's commands to any window of the tree's
# desktop with that title).
# DEPENDS names libraries the program loads at run time rather than links:
# they are built first and their public headers are visible to the tests.
# DISPLAY runs the program on the build tree's virtual X display (window tests).
# PRINTS marks a program that prints into the CUPS PDF printer: it holds
# ZQ_PRINTING_LOCK, since every build tree's printing tests share its folder.
function(zq_add_gtest name)
  if(NOT TARGET gtest_main)
    return()  # benchmark and fuzz trees build no tests
  endif()
  cmake_parse_arguments(A "DISPLAY;PRINTS" "" "SOURCES;LIBS;LOCKS;DEPENDS" ${ARGN})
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
  if(A_DISPLAY)
    add_test(NAME ${name} COMMAND ${ZQ_XVFB} run ${CMAKE_BINARY_DIR} ${CMAKE_CROSSCOMPILING_EMULATOR}
             $<TARGET_FILE:${name}> WORKING_DIRECTORY ${ZQ_BIN_DIR})
  elseif(A_PRINTS)
    add_test(NAME ${name} COMMAND ${ZQ_PRINTING_LOCK} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>
             WORKING_DIRECTORY ${ZQ_BIN_DIR})
  else()
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${ZQ_BIN_DIR})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ZQ_TEST_TIMEOUT})
  if(A_LOCKS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${A_LOCKS}")
    if("vscan" IN_LIST A_LOCKS)
      set_tests_properties(${name} PROPERTIES LABELS process)
    endif()
  endif()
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
