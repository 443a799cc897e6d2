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

add_executable(ZqCenter WIN32 ZqCenterMain.cpp ZqCenter.rc)
target_link_libraries(ZqCenter PRIVATE zqcenter)
zq_add_resource_art(ZqCenter ${CMAKE_CURRENT_SOURCE_DIR}/art/center_art.py ZqCenter.rc)

# Window tests: the dialog and its controls in this process, with the
# program's resources linked into the test program.
file(GLOB ZQ_CENTER_WIN_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/win/*.cpp)
zq_add_gtest(center_tests SOURCES ${ZQ_CENTER_WIN_TESTS} ZqCenter.rc LIBS zqcenter DISPLAY LOCKS portlib)
add_dependencies(center_tests ZqCenter_art)
target_include_directories(center_tests PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/art)

add_executable(center_screens ${CMAKE_CURRENT_SOURCE_DIR}/tools/CenterScreens.cpp ZqCenter.rc)
target_link_libraries(center_screens PRIVATE zqcenter)
add_dependencies(center_screens ZqCenter_art)
target_include_directories(center_screens PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/art)

# Process test: ZqCenter.exe against the virtual scanner.
if(TARGET zqvscan_launch)
  zq_add_gtest(center_process_tests SOURCES tests/process/CenterProcessTest.cpp
    LIBS zqvscan_launch user32 LOCKS vscan)
  foreach(peer ZqCenter Duma Duma32 VirtualScanner ZqStr32)
    if(TARGET ${peer})
      add_dependencies(center_process_tests ${peer})
    endif()
  endforeach()
endif()

# The settings dialog (file-open dialog, the spooler's printers) and the
# pictures of the settings pages and the debug dialog.
target_link_libraries(zqcenter PUBLIC comdlg32 winspool)
add_executable(center_page_screens ${CMAKE_CURRENT_SOURCE_DIR}/tools/CenterPageScreens.cpp ZqCenter.rc)
target_link_libraries(center_page_screens PRIVATE zqcenter zqwindowpicture)
add_dependencies(center_page_screens ZqCenter_art)
target_include_directories(center_page_screens PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/art)
