# Precompiled headers. Each tree compiles the headers that most files include
# once, in two flavours, and every C++ target reuses one of them: zq_pch (the
# standard library, and <windows.h> in the Windows builds) and zq_pch_test
# (the same with GoogleTest, for the test programs). All targets share the
# tree's compile options, which is what lets them share the compiled headers.

set(ZQ_PCH_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <fstream> <functional> <map> <memory> <optional> <set> <sstream> <string> <utility> <vector>)
if(ZQ_WINDOWS)
  list(APPEND ZQ_PCH_HEADERS <windows.h> <commctrl.h>)
endif()

function(zq_pch_target name)
  file(WRITE ${CMAKE_BINARY_DIR}/${name}.cpp "")
  add_library(${name} STATIC EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/${name}.cpp)
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# Every target below `dir` that compiles C++ reuses the compiled headers.
function(zq_reuse_pch dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$"
       OR target MATCHES "^(zq_pch|zq_pch_test|gtest|gtest_main)$")
      continue()
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    if("gtest_main" IN_LIST libs AND TARGET zq_pch_test)
      target_precompile_headers(${target} REUSE_FROM zq_pch_test)
    else()
      target_precompile_headers(${target} REUSE_FROM zq_pch)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    zq_reuse_pch(${subdir})
  endforeach()
endfunction()

function(zq_precompile_headers)
  zq_pch_target(zq_pch ${ZQ_PCH_HEADERS})
  if(TARGET gtest_main)
    zq_pch_target(zq_pch_test ${ZQ_PCH_HEADERS} <gtest/gtest.h>)
    target_link_libraries(zq_pch_test PRIVATE gtest)
  endif()
  zq_reuse_pch(${CMAKE_SOURCE_DIR})
endfunction()
