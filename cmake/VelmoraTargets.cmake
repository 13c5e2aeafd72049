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
  # Found through the include path, not by its absolute path, so that the generated header is
  # the same in every clone (the compiler cache keys it by its text).
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE "<pch/${header}>")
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

# With VELMORA_UNITY on (scripts/test), the libraries and test programs compile their files in
# batches: most of a file's time goes to the Qt and GoogleTest headers it shares with its
# neighbours. The batches include their files by relative paths, so that the compiler cache serves
# a clone in another folder as well (CMake's own batches name every file by its absolute path).
# Generated files are compiled alone.
# ALONE <regex>: files compiled alone all the same (a library's main(), which a batch would bring
# into every program that needs any of its neighbours).
function(velmora_batches target)
  cmake_parse_arguments(ARG "" "ALONE" "" ${ARGN})
  if(NOT VELMORA_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  set(kept)
  set(batches)
  set(content)
  set(count 0)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE path)
    get_source_file_property(generated ${source} GENERATED)
    if(NOT path MATCHES "\\.cpp$" OR generated OR NOT path MATCHES "^${CMAKE_SOURCE_DIR}/"
        OR (ARG_ALONE AND path MATCHES "${ARG_ALONE}"))
      list(APPEND kept ${source})
      continue()
    endif()
    # A file that includes its own moc output stays a source of its own, where AUTOMOC finds it.
    file(STRINGS ${path} own_moc REGEX "^#include \"[^\"]*\\.moc\"")
    if(own_moc)
      list(APPEND kept ${source})
      continue()
    endif()
    list(LENGTH batches index)
    file(RELATIVE_PATH relative ${dir} ${path})
    string(APPEND content "#define VELMORA_UNITY_ID velmora_batch_${index}_${count}\n"
      "#include \"${relative}\"\n#undef VELMORA_UNITY_ID\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL VELMORA_UNITY_BATCH)
      file(CONFIGURE OUTPUT ${dir}/batch_${index}.cpp CONTENT "${content}")
      list(APPEND batches ${dir}/batch_${index}.cpp)
      set(content)
      set(count 0)
    endif()
  endforeach()
  if(count GREATER 0)
    list(LENGTH batches index)
    file(CONFIGURE OUTPUT ${dir}/batch_${index}.cpp CONTENT "${content}")
    list(APPEND batches ${dir}/batch_${index}.cpp)
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batches})
  target_compile_definitions(${target} PRIVATE VELMORA_UNITY_BATCHES)
  # A file included into a batch counts as a header for this warning.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# A test file keeps its own names in `namespace VELMORA_TEST_FILE` (tests/support/TestFile.h), so
# that two files of a batch may each have a `Case`.
function(velmora_unity target)
  target_compile_options(${target} PRIVATE "SHELL:-include ${CMAKE_SOURCE_DIR}/tests/support/TestFile.h")
  velmora_batches(${target})
endfunction()

# A test executable for one area: every *_test.cpp below tests/<area>. ALONE names suites whose
# tests each run in a process of their own.
function(velmora_add_test_area area)
  cmake_parse_arguments(ARG "" "" "LIBS;ALONE" ${ARGN})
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
  velmora_suite_tests(${target} ALONE ${ARG_ALONE})
endfunction()

# ctest runs each test suite of the program in a process of its own (a process per test spent
# more time starting programs than testing); the suites named after ALONE run a process per test.
# The shuffled pass of scripts/test runs each program whole.
function(velmora_suite_tests target)
  cmake_parse_arguments(ARG "" "PREFIX" "ALONE" ${ARGN})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT "set(velmora_program [==[$<TARGET_FILE:${target}>]==])
set(velmora_prefix [==[${ARG_PREFIX}]==])
set(velmora_alone [==[${ARG_ALONE}]==])
set(velmora_list_file [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==])
set(velmora_workdir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/VelmoraListSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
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

# BuildPaths.h: the folders and programs of this build, for the tests, benches and tools that run
# or read them, as functions of a small library made for the build folder. The header is the same
# in every clone: a definition or a header holding an absolute path would differ in each and keep
# the compiler cache from serving any file that reads it.
function(velmora_build_paths target)
  set(scope PRIVATE)
  if(ARGC GREATER 1)
    set(scope ${ARGV1})
  endif()
  if(NOT TARGET velmora_build_paths)
    set(folder ${CMAKE_BINARY_DIR}/generated-paths)
    file(GENERATE OUTPUT ${folder}/BuildPaths.h CONTENT "#pragma once
// The folders and programs of this build folder (BuildPaths.cpp, made by CMake for it).
#include <QString>

namespace velmora::buildpaths {
QString sourceDir();      // the checkout
QString buildDir();       // this build folder
QString testDataDir();    // tests/data of the checkout
QString testSupportDir(); // tests/support of the checkout
QString python();         // the Python interpreter CMake found
QString program();        // the built program
} // namespace velmora::buildpaths
")
    file(GENERATE OUTPUT ${folder}/BuildPaths.cpp CONTENT "#include \"BuildPaths.h\"

namespace velmora::buildpaths {
QString sourceDir() { return QStringLiteral(\"${CMAKE_SOURCE_DIR}\"); }
QString buildDir() { return QStringLiteral(\"${CMAKE_BINARY_DIR}\"); }
QString testDataDir() { return QStringLiteral(\"${CMAKE_SOURCE_DIR}/tests/data\"); }
QString testSupportDir() { return QStringLiteral(\"${CMAKE_SOURCE_DIR}/tests/support\"); }
QString python() { return QStringLiteral(\"${Python3_EXECUTABLE}\"); }
QString program() { return QStringLiteral(\"$<TARGET_FILE:velmora>\"); }
} // namespace velmora::buildpaths
")
    add_library(velmora_build_paths STATIC ${folder}/BuildPaths.cpp)
    target_include_directories(velmora_build_paths PUBLIC ${folder})
    target_link_libraries(velmora_build_paths PUBLIC Qt6::Core)
  endif()
  target_link_libraries(${target} ${scope} velmora_build_paths)
endfunction()
