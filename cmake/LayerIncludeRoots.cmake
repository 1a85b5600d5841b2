# Narrow include roots. Every source file of the targets under plugin/,
# platform/ and host/ is compiled against its layer's root, a tree of links
# that scripts/include_roots.py builds from scripts/layers.txt before every
# build: an include the layer may not make does not compile. A file in no
# layer (a generated one) and every target elsewhere (tests, benchmarks,
# fuzz targets) keep the repository root.

find_program(TARNWICK_PYTHON python3 REQUIRED)
set(TARNWICK_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include_roots)

# The layers of scripts/layers.txt, in its order.
function(tarnwick_read_layers out)
  file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/layers.txt lines REGEX "^layer ")
  set(layers "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^layer +([^ #]+).*$" "\\1" layer "${line}")
    string(REGEX REPLACE "/+$" "" layer "${layer}")
    list(APPEND layers ${layer})
  endforeach()
  set(${out} ${layers} PARENT_SCOPE)
endfunction()

# The include root of the file `full` (an absolute path): its layer's, or
# the repository root when it is in no layer.
function(tarnwick_include_root_of full layers out)
  set(best "")
  string(LENGTH "" best_length)
  foreach(layer IN LISTS layers)
    string(FIND "${full}" "${PROJECT_SOURCE_DIR}/${layer}/" position)
    string(LENGTH "${layer}" length)
    if(position EQUAL 0 AND length GREATER best_length)
      set(best ${layer})
      set(best_length ${length})
    endif()
  endforeach()
  if(best STREQUAL "")
    set(${out} ${PROJECT_SOURCE_DIR} PARENT_SCOPE)
  else()
    string(REPLACE "/" "_" name "${best}")
    set(${out} ${TARNWICK_INCLUDE_ROOTS}/${name} PARENT_SCOPE)
  endif()
endfunction()

# Every target with sources defined in `directory` or below it.
function(tarnwick_targets_under directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  set(found "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      list(APPEND found ${target})
    endif()
  endforeach()
  foreach(subdirectory IN LISTS subdirectories)
    tarnwick_targets_under(${subdirectory} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The repository root leaves `target`'s own include folders; what it gives
# its users keeps the root only for users that are not narrowed themselves.
function(tarnwick_narrow_target_includes target)
  set_property(TARGET ${target} PROPERTY TARNWICK_NARROW_INCLUDES ON)
  foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
    get_target_property(folders ${target} ${property})
    if(NOT folders)
      continue()
    endif()
    set(kept "")
    foreach(folder IN LISTS folders)
      cmake_path(NORMAL_PATH folder OUTPUT_VARIABLE normal)
      string(REGEX REPLACE "/$" "" normal "${normal}")
      if(NOT normal STREQUAL PROJECT_SOURCE_DIR)
        list(APPEND kept "${folder}")
      elseif(property STREQUAL "INTERFACE_INCLUDE_DIRECTORIES")
        list(APPEND kept "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:TARNWICK_NARROW_INCLUDES>>>:${PROJECT_SOURCE_DIR}>")
      endif()
    endforeach()
    set_property(TARGET ${target} PROPERTY ${property} "${kept}")
  endforeach()
endfunction()

# Call once, after the layered folders are added.
function(tarnwick_use_include_roots)
  execute_process(
    COMMAND ${TARNWICK_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/include_roots.py
            ${PROJECT_SOURCE_DIR} ${TARNWICK_INCLUDE_ROOTS}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "scripts/include_roots.py failed")
  endif()
  add_custom_target(include_roots
    COMMAND ${TARNWICK_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/include_roots.py
            ${PROJECT_SOURCE_DIR} ${TARNWICK_INCLUDE_ROOTS}
    COMMENT "Include roots of the layers"
    VERBATIM)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/scripts/layers.txt)

  tarnwick_read_layers(layers)
  set(targets "")
  foreach(folder plugin platform host)
    tarnwick_targets_under(${PROJECT_SOURCE_DIR}/${folder} below)
    list(APPEND targets ${below})
  endforeach()
  foreach(target IN LISTS targets)
    add_dependencies(${target} include_roots)
    tarnwick_narrow_target_includes(${target})
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE full)
      tarnwick_include_root_of(${full} "${layers}" root)
      set_source_files_properties(${full} TARGET_DIRECTORY ${target} PROPERTIES INCLUDE_DIRECTORIES ${root})
    endforeach()
  endforeach()
endfunction()
