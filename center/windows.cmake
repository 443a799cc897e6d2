# ZqCenter.exe: the control center's windows over its models, with its own
# resources; its window tests and its process test against the virtual scanner.
include(${CMAKE_SOURCE_DIR}/resources/common/ResourceArt.cmake)

file(GLOB ZQ_CENTER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(REMOVE_ITEM ZQ_CENTER_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ZqCenterMain.cpp)
add_library(zqcenter STATIC ${ZQ_CENTER_SOURCES})
target_include_directories(zqcenter PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
  PRIVATE $<TARGET_PROPERTY:zqdriver_obj,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:zqimaging,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(zqcenter PUBLIC zqcenter_model zqplatform ZqPoll ZqDrv32 NimboOem NimboStr
  comctl32 shell32 advapi32 version msimg32)

# The key actions name the data source by its product name.
target_link_libraries(zqcenter PUBLIC zqoem32)

add_executable(ZqCenter WIN32 ZqCenterMain.cpp ZqCenter.rc)
target_link_libraries(ZqCenter PRIVATE zqcenter)
zq_add_resource_art(ZqCenter ${CMAKE_CURRENT_SOURCE_DIR}/art/center_art.py ZqCenter.rc)

# The program's help, compiled from help/ into ZqCenter.chm beside ZqCenter.exe.
find_program(ZQ_CHMCMD chmcmd REQUIRED)
file(GLOB ZQ_CENTER_HELP CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/help/*)
add_custom_command(OUTPUT ${ZQ_BIN_DIR}/ZqCenter.chm
  COMMAND ${ZQ_CHMCMD} --no-html-scan --verbosity 0 ${CMAKE_CURRENT_SOURCE_DIR}/help/ZqCenter.hhp
  COMMAND ${CMAKE_COMMAND} -E copy ZqCenter.chm ${ZQ_BIN_DIR}/ZqCenter.chm
  DEPENDS ${ZQ_CENTER_HELP} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} VERBATIM)
add_custom_target(ZqCenter_help DEPENDS ${ZQ_BIN_DIR}/ZqCenter.chm)
add_dependencies(ZqCenter ZqCenter_help)

# Window tests: the dialog and its controls in this process, with the
# program's resources linked into the test program.
file(GLOB ZQ_CENTER_WIN_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/win/*.cpp)
zq_add_gtest(center_tests SOURCES ${ZQ_CENTER_WIN_TESTS} ZqCenter.rc LIBS zqcenter ole32 DISPLAY OWN_WINE)
add_dependencies(center_tests ZqCenter_art ZqCenter_help)
target_include_directories(center_tests PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/art)

add_executable(center_screens ${CMAKE_CURRENT_SOURCE_DIR}/tools/CenterScreens.cpp ZqCenter.rc)
target_link_libraries(center_screens PRIVATE zqcenter)
add_dependencies(center_screens ZqCenter_art ZqCenter_help)
target_include_directories(center_screens PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/art)

# Process test: ZqCenter.exe against the virtual scanner.
if(TARGET zqvscan_launch)
  zq_add_gtest(center_process_tests SOURCES tests/process/CenterProcessTest.cpp tests/process/CenterProcessKit.cpp
    LIBS zqvscan_launch user32 SCANNER PRINTS)
  foreach(peer ZqCenter Duma Duma32 VirtualScanner ZqStr32)
    if(TARGET ${peer})
      add_dependencies(center_process_tests ${peer})
    endif()
  endforeach()
endif()

# Pictures of the jobs' dialogs for the screenshot script.
add_executable(center_job_screens ${CMAKE_CURRENT_SOURCE_DIR}/tools/JobScreens.cpp ZqCenter.rc)
target_link_libraries(center_job_screens PRIVATE zqcenter zqwindowpicture)
add_dependencies(center_job_screens ZqCenter_art)
target_include_directories(center_job_screens PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/art)

# The copy, fax and e-mail jobs end to end: a tool that runs one job against
# the virtual scanner, a recording MAPI32.DLL and a Netscape stand-in (kept
# apart from the programs, in standins/), printing into the CUPS PDF printer.
if(TARGET zqvscan_launch)
  add_executable(center_job_tool tests/jobs/KeyJobTool.cpp ZqCenter.rc)
  target_link_libraries(center_job_tool PRIVATE zqcenter zqvscan_launch)
  target_include_directories(center_job_tool PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/art)
  add_dependencies(center_job_tool ZqCenter_art VirtualScanner)
  foreach(peer Duma Duma32 ZqStr32)
    if(TARGET ${peer})
      add_dependencies(center_job_tool ${peer})
    endif()
  endforeach()
  zq_add_dll(center_recording_mapi OUTPUT_NAME MAPI32 DEF ${CMAKE_CURRENT_SOURCE_DIR}/tests/jobs/RecordingMapi.def
    SOURCES tests/jobs/RecordingMapi.cpp)
  add_executable(center_netscape_standin tests/jobs/NetscapeStandIn.cpp)
  set_target_properties(center_recording_mapi center_netscape_standin PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/standins LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/standins)
  set_target_properties(center_netscape_standin PROPERTIES OUTPUT_NAME netscape)
  zq_add_wine_test(center_jobs_e2e SCANNER PRINTS COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/jobs/center-jobs-e2e.sh
    ${CMAKE_BINARY_DIR}/wine-run $<TARGET_FILE:center_job_tool> $<TARGET_FILE:center_recording_mapi>
    $<TARGET_FILE:center_netscape_standin> ${CMAKE_BINARY_DIR}/center-jobs-e2e)
endif()

# The printing tests take turns: within the tree by ctest's lock, between the
# trees of the machine by ZQ_PRINTING_LOCK, which gives each test its own
# ZQ_TEST_TIMEOUT once it has the lock. Their time-out here allows besides for
# waiting while up to three printing tests of other trees run.
math(EXPR zq_printing_timeout "4 * ${ZQ_TEST_TIMEOUT}")
foreach(printing center_process_tests center_jobs_e2e)
  if(TEST ${printing})
    set_tests_properties(${printing} PROPERTIES TIMEOUT ${zq_printing_timeout})
  endif()
endforeach()

# The settings dialog (file-open dialog, the spooler's printers) and the
# pictures of the settings pages and the debug dialog.
target_link_libraries(zqcenter PUBLIC comdlg32 winspool)
add_executable(center_page_screens ${CMAKE_CURRENT_SOURCE_DIR}/tools/CenterPageScreens.cpp ZqCenter.rc)
target_link_libraries(center_page_screens PRIVATE zqcenter zqwindowpicture)
add_dependencies(center_page_screens ZqCenter_art)
target_include_directories(center_page_screens PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/art)

# Process test: key actions of ZqCenter.exe driving the stand-in programs
# (tools/standins, made later in the configuration).
zq_add_gtest(center_actions_process_tests
  SOURCES tests/process/CenterActionsProcessTest.cpp tests/process/CenterProcessKit.cpp
  LIBS zqoem32 zqplatform user32 advapi32 DISPLAY SCANNER)
add_dependencies(center_actions_process_tests ZqCenter PhotoStudioStandIn TextBridgeStandIn YondeStandIn)

# End to end: the preview and scan keys pressed on the virtual scanner start
# the photo stand-in, which acquires the page through the TWAIN source
# installed as the prefix's sane.ds beside the control center. It has a Wine
# of its own: the control center takes any window of its desktop with the
# scan dialog's title for the dialog (another test's dialog would get its key
# presses), and it registers the stand-ins, which the window tests expect
# unregistered.
if(TARGET zqvscan_launch AND TARGET ZqTW32 AND TARGET zqui32)
  zq_add_wine_test(center_acquire_e2e SCANNER COMMAND bash
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/process/center-acquire-e2e.sh ${CMAKE_BINARY_DIR}/wine-run
    $<TARGET_FILE_DIR:ZqCenter> ${CMAKE_BINARY_DIR}/center-acquire-e2e)
endif()
