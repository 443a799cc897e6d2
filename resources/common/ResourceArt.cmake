# zq_add_resource_art(<target> <script.py> <resource script.rc>)
# Runs the library's picture script at build time. It writes the bitmaps and
# icons into <build>/art/ together with pictures.rc, which the library's own
# resource script includes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(zq_add_resource_art target script rc)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/art)
  set(common ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/art)
  add_custom_command(
    OUTPUT ${out}/pictures.rc
    COMMAND ${Python3_EXECUTABLE} ${script} ${out}
    DEPENDS ${script} ${common}/dibart.py
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Drawing the pictures of ${target}"
    VERBATIM)
  add_custom_target(${target}_art DEPENDS ${out}/pictures.rc)
  add_dependencies(${target} ${target}_art)
  target_include_directories(${target} PRIVATE ${out})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${out}/pictures.rc)
endfunction()
