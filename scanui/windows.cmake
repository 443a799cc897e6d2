# The window classes of the scan user interface, built into a static library
# that the interface's library links; its resource script goes into the
# module that holds the classes' resources (ZQ_SCANUI_RC).
include(${CMAKE_SOURCE_DIR}/resources/common/ResourceArt.cmake)

file(GLOB ZQ_SCANUI_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
add_library(zqscanui STATIC ${ZQ_SCANUI_SOURCES})
target_include_directories(zqscanui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(zqscanui PUBLIC zqscanui_model zqplatform ZqStr32 zqoem32 shell32 comctl32 psapi)
target_include_directories(zqscanui PUBLIC $<TARGET_PROPERTY:ZqRes32g,INTERFACE_INCLUDE_DIRECTORIES>)
set(ZQ_SCANUI_RC ${CMAKE_CURRENT_SOURCE_DIR}/zqui32.rc CACHE INTERNAL "")

# The pictures, drawn once at build time into <build>/scanui/art.
set(ZQ_SCANUI_ART ${CMAKE_CURRENT_BINARY_DIR}/art CACHE INTERNAL "")
add_custom_command(
  OUTPUT ${ZQ_SCANUI_ART}/pictures.rc
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/art/ui_art.py ${ZQ_SCANUI_ART}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/art/ui_art.py ${CMAKE_SOURCE_DIR}/resources/common/art/dibart.py
  COMMENT "Drawing the pictures of the scan user interface"
  VERBATIM)
add_custom_target(zqscanui_art DEPENDS ${ZQ_SCANUI_ART}/pictures.rc)
set_source_files_properties(${ZQ_SCANUI_RC} PROPERTIES OBJECT_DEPENDS ${ZQ_SCANUI_ART}/pictures.rc)

# zq_add_scanui_resources(<target>): the interface's resources in the target.
function(zq_add_scanui_resources target)
  target_sources(${target} PRIVATE ${ZQ_SCANUI_RC})
  target_include_directories(${target} PRIVATE ${ZQ_SCANUI_ART})
  add_dependencies(${target} zqscanui_art ZqRes32g)
endfunction()

file(GLOB ZQ_SCANUI_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
zq_add_gtest(scanui_tests SOURCES ${ZQ_SCANUI_TESTS} LIBS zqscanui DEPENDS ZqRes32g DISPLAY OWN_WINE)
zq_add_scanui_resources(scanui_tests)

add_executable(scanui_screens ${CMAKE_CURRENT_SOURCE_DIR}/tools/ScanUiScreens.cpp)
target_link_libraries(scanui_screens PRIVATE zqscanui zqwindowpicture)
zq_add_scanui_resources(scanui_screens)

# The library zqui32.dll itself.
include(${CMAKE_CURRENT_SOURCE_DIR}/app.cmake)
