# add_lesson(<deliverable>
#   [FRAMEWORK <module>...]   framework modules besides the shell
#   [SHADERS <file>...]       files of lessons/<deliverable>/data/shaders/
#   [DATA <path>...])         shared files, as paths below data/
#
# Builds lessons/<deliverable>/RenderScene.cpp with the shell into the
# ready-to-run folder <build>/lessons/<deliverable>/, beside its own data/.
# A DATA path is taken from where the build registered it with
# register_shared_data(), else from the source tree's data/; the companions
# registered for it with register_shared_data_companion() come along.
function(add_lesson name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "FRAMEWORK;SHADERS;DATA")
  set(data_items "")
  foreach(item IN LISTS L_DATA)
    list(APPEND data_items "${item}")
    get_property(companions GLOBAL PROPERTY "LESSON_DATA_COMPANIONS:${item}")
    list(APPEND data_items ${companions})
  endforeach()
  list(REMOVE_DUPLICATES data_items)
  set(run_dir "${CMAKE_BINARY_DIR}/lessons/${name}")
  set(src_dir "${CMAKE_SOURCE_DIR}/lessons/${name}")

  set(copies "")
  foreach(file IN LISTS L_SHADERS)
    list(APPEND copies "${src_dir}/data/shaders/${file}=shaders/${file}")
  endforeach()
  set(producers "")
  foreach(item IN LISTS data_items)
    get_property(src GLOBAL PROPERTY "LESSON_DATA_SOURCE:${item}")
    if(NOT src)
      set(src "${CMAKE_SOURCE_DIR}/data/${item}")
    endif()
    list(APPEND copies "${src}=${item}")
    get_property(producer GLOBAL PROPERTY "LESSON_DATA_PRODUCER:${item}")
    if(producer)
      list(APPEND producers ${producer})
    endif()
  endforeach()

  set(outputs "")
  foreach(pair IN LISTS copies)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 src)
    list(GET pair 1 rel)
    set(dst "${run_dir}/data/${rel}")
    add_custom_command(OUTPUT "${dst}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${src}" "${dst}"
      DEPENDS "${src}"
      COMMENT "${name}: data/${rel}"
      VERBATIM)
    list(APPEND outputs "${dst}")
  endforeach()

  add_executable(${name} "${src_dir}/RenderScene.cpp" ${outputs})
  list(TRANSFORM L_FRAMEWORK PREPEND fw_)
  target_link_libraries(${name} PRIVATE ${L_FRAMEWORK} fw_shell)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${run_dir}")
  if(producers)
    # Made once by their own target, not by every lesson's copy rules in parallel.
    list(REMOVE_DUPLICATES producers)
    add_dependencies(${name} ${producers})
  endif()
  set_property(GLOBAL APPEND PROPERTY LESSON_TARGETS ${name})
endfunction()

# Records that data/<item> of the lessons' folders is made from <source>,
# which the optional <target> produces.
function(register_shared_data item source)
  set_property(GLOBAL PROPERTY "LESSON_DATA_SOURCE:${item}" "${source}")
  if(ARGC GREATER 2)
    set_property(GLOBAL PROPERTY "LESSON_DATA_PRODUCER:${item}" "${ARGV2}")
  endif()
endfunction()

# add_framework_module(<name> [<library>...]): framework/<name>.cpp and its
# header as library fw_<name>, linked with the given libraries (other fw_
# modules or imported targets).
function(add_framework_module name)
  add_library(fw_${name} STATIC ${name}.cpp ${name}.h)
  target_link_libraries(fw_${name} PUBLIC fw_headers ${ARGN})
endfunction()

# Records that every lesson taking data/<item> also gets data/<companion>
# (a licence that must go with the file it covers).
function(register_shared_data_companion item companion)
  set_property(GLOBAL APPEND PROPERTY "LESSON_DATA_COMPANIONS:${item}" "${companion}")
endfunction()
