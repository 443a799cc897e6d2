# zqui32.dll: the scan user-interface functions over the application object,
# the driver layer, the session and the scan dialog, with the interface's
# window classes and resources.
file(GLOB ZQ_SCANUI_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/*.cpp)
zq_add_dll(zqui32 OUTPUT_NAME zqui32 DEF ${CMAKE_CURRENT_SOURCE_DIR}/app/zqui32.def
  SOURCES ${ZQ_SCANUI_APP_SOURCES}
  LIBS zqscanui ZqDrv32 ZqStr32 zqoem32 winspool comctl32)
target_include_directories(zqui32 PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/app
  PRIVATE $<TARGET_PROPERTY:zqdriver_obj,INTERFACE_INCLUDE_DIRECTORIES>)
zq_add_scanui_resources(zqui32)

# The built library's export table: the 16 names of its .def file.
add_test(NAME scanui_exports COMMAND bash ${CMAKE_SOURCE_DIR}/twain/tests/check-exports.sh
  ${CMAKE_OBJDUMP} $<TARGET_FILE:zqui32> ${CMAKE_CURRENT_SOURCE_DIR}/app/zqui32.def)
set_tests_properties(scanui_exports PROPERTIES TIMEOUT ${ZQ_TEST_TIMEOUT})

# Process test: a program that loads zqui32.dll scans through its exports
# against the virtual scanner.
if(TARGET zqvscan_launch)
  file(GLOB ZQ_SCANUI_PROCESS_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/process/*.cpp)
  zq_add_gtest(scanui_process_tests SOURCES ${ZQ_SCANUI_PROCESS_TESTS} ${CMAKE_CURRENT_SOURCE_DIR}/app/DriverLayer.cpp
    LIBS zqui32 ZqDrv32 zqoem32 ZqStr32 zqscanui_model zqvscan_launch SCANNER)
  target_include_directories(scanui_process_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app
    $<TARGET_PROPERTY:zqdriver_obj,INTERFACE_INCLUDE_DIRECTORIES>)
  add_dependencies(scanui_process_tests Duma Duma32 VirtualScanner)
endif()
