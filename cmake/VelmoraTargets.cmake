# Sources are collected per folder so that a new file needs no CMake change.
function(velmora_collect out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Moves the files below a ui/ folder out of the list named by <sources> into <ui_sources>.
function(velmora_split_ui sources ui_sources)
  set(all ${${sources}})
  set(ui ${all})
  list(FILTER all EXCLUDE REGEX "/ui/")
  list(FILTER ui INCLUDE REGEX "/ui/")
  set(${sources} ${all} PARENT_SCOPE)
  set(${ui_sources} ${ui} PARENT_SCOPE)
endfunction()

# Precompiles cmake/pch/<header> for the target when VELMORA_PRECOMPILE is on. The first target
# that asks for a header builds it; later ones reuse that build (each costs a few hundred MB of
# disk), so their flags must match it.
function(velmora_precompile target header)
  if(NOT VELMORA_PRECOMPILE)
    return()
  endif()
  string(MAKE_C_IDENTIFIER "velmora_pch_${header}" owner_property)
  get_property(owner GLOBAL PROPERTY ${owner_property})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/${header})
    set_property(GLOBAL PROPERTY ${owner_property} ${target})
  endif()
endfunction()

# Readable QString values in every failure message of a test target: its precompiled header
# carries the printers, else they are included first.
function(velmora_test_printers target)
  if(VELMORA_PRECOMPILE)
    velmora_precompile(${target} Tests.h)
  else()
    target_compile_options(${target} PRIVATE "SHELL:-include ${CMAKE_SOURCE_DIR}/tests/support/QtPrint.h")
  endif()
endfunction()

# Test programs compile their files in batches when VELMORA_UNITY is on (scripts/test): most of a
# test file's time goes to the Qt and GoogleTest headers it shares with its neighbours. A test
# file keeps its own names in `namespace VELMORA_TEST_FILE` (tests/support/TestFile.h).
function(velmora_unity target)
  target_compile_options(${target} PRIVATE "SHELL:-include ${CMAKE_SOURCE_DIR}/tests/support/TestFile.h")
  if(VELMORA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELMORA_UNITY_BATCH}
      UNITY_BUILD_UNIQUE_ID VELMORA_UNITY_ID)
    target_compile_definitions(${target} PRIVATE VELMORA_UNITY_BATCHES)
    # A file included into a batch counts as a header for this warning.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# A test executable for one area: every *_test.cpp below tests/<area>.
function(velmora_add_test_area area)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${area}/*.cpp
    ${CMAKE_SOURCE_DIR}/tests/${area}/*.h)
  if(NOT sources)
    return()
  endif()
  set(target ${area}_tests)
  add_executable(${target} ${sources})
  velmora_unity(${target})
  target_link_libraries(${target} PRIVATE velmora_testsupport ${ARG_LIBS})
  velmora_test_printers(${target})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# SOAP bindings: every <Module>.bind below <source_root>/<folder> becomes <Module>.h and
# <Module>.cpp in the build tree (output_root/<its folder relative to source_root>), built
# into the target; output_root is on the target's include path.
function(velmora_soap_bindings target source_root folder output_root)
  file(GLOB_RECURSE binds CONFIGURE_DEPENDS ${source_root}/${folder}/*.bind)
  set(generator ${CMAKE_SOURCE_DIR}/tools/soapgen/soapgen.py)
  foreach(bind IN LISTS binds)
    file(RELATIVE_PATH rel ${source_root} ${bind})
    get_filename_component(rel_dir ${rel} DIRECTORY)
    get_filename_component(module ${bind} NAME_WE)
    set(out ${output_root}/${rel_dir})
    add_custom_command(
      OUTPUT ${out}/${module}.h ${out}/${module}.cpp
      COMMAND Python3::Interpreter ${generator} ${bind} ${out}
      DEPENDS ${bind} ${generator}
      DEPFILE ${out}/${module}.d
      COMMENT "Generating the SOAP binding ${module}"
      VERBATIM)
    target_sources(${target} PRIVATE ${out}/${module}.h ${out}/${module}.cpp)
  endforeach()
  target_include_directories(${target} PUBLIC ${output_root})
endfunction()
