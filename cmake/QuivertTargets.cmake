# One static library per subsystem folder; sources and tests are picked up by glob so that
# adding a file needs no edit here.

# Whether a precompiled header saves time for target: making one costs about as much as compiling
# a source, so it pays only from three compiled units (batches in a unity build) on.
function(quivert_pch_pays target out)
  set(${out} OFF PARENT_SCOPE)
  if(NOT QUIVERT_USE_PCH)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(batched 0)
  set(alone 0)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${absolute})
    if(QUIVERT_UNITY AND NOT relative IN_LIST QUIVERT_UNITY_SKIP)
      math(EXPR batched "${batched} + 1")
    else()
      math(EXPR alone "${alone} + 1")
    endif()
  endforeach()
  math(EXPR units "(${batched} + 7) / 8 + ${alone}")
  if(units GREATER_EQUAL 3)
    set(${out} ON PARENT_SCOPE)
  endif()
endfunction()

function(quivert_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Woverloaded-virtual)
  if(QUIVERT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(QUIVERT_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(QUIVERT_TEST_OPTIMIZE AND target MATCHES "_(gl)?tests?$")
    target_compile_options(${target} PRIVATE ${QUIVERT_TEST_OPTIMIZE})
  endif()
  quivert_pch_pays(${target} pays)
  if(pays)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/quivert_pch.h)
  endif()
  if(QUIVERT_UNITY)
    # In a batch every source but the first counts as a header for this warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${absolute})
      if(relative IN_LIST QUIVERT_UNITY_SKIP)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
endfunction()

# quivert_add_gtest(<name> SHARDS <n> COMMAND <command...> [ENVIRONMENT ...] [LABELS ...] [TIMEOUT <s>])
# A GoogleTest program as ctest entries: <name> alone, or with SHARDS above 1 the entries
# <name>_part1 .. <name>_part<n>, each running every n-th test (GoogleTest's sharding). A long
# program spread this way keeps each entry far below its time limit on a busy machine and lets
# ctest balance the parts over the cores; the parts start first, as they are the longest.
function(quivert_add_gtest name)
  cmake_parse_arguments(ARG "" "SHARDS;TIMEOUT" "COMMAND;ENVIRONMENT;LABELS" ${ARGN})
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${ARG_COMMAND})
    set(entries ${name})
  else()
    set(entries)
    foreach(part RANGE 1 ${ARG_SHARDS})
      math(EXPR index "${part} - 1")
      add_test(NAME ${name}_part${part} COMMAND ${ARG_COMMAND})
      set_tests_properties(${name}_part${part} PROPERTIES COST ${ARG_SHARDS})
      set_property(TEST ${name}_part${part} APPEND PROPERTY ENVIRONMENT
                   "GTEST_TOTAL_SHARDS=${ARG_SHARDS}" "GTEST_SHARD_INDEX=${index}")
      list(APPEND entries ${name}_part${part})
    endforeach()
  endif()
  foreach(entry IN LISTS entries)
    if(ARG_ENVIRONMENT)
      set_property(TEST ${entry} APPEND PROPERTY ENVIRONMENT ${ARG_ENVIRONMENT})
    endif()
    if(ARG_LABELS)
      set_tests_properties(${entry} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    if(ARG_TIMEOUT)
      set_tests_properties(${entry} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
  endforeach()
endfunction()

# quivert_library(<name> [PUBLIC_DEPS ...] [PRIVATE_DEPS ...] [SUBDIR <dir>] [GUI_TESTS] [GUIAPP_TESTS]
#                 [TEST_SHARDS <n>])
# Builds the sources of the current folder (or SUBDIR) into the static library <name>
# and its tests/ folder into <name>_tests. GUI_TESTS gives the tests a QApplication main,
# GUIAPP_TESTS a QGuiApplication main (fonts and pictures without Widgets). TEST_SHARDS splits a
# long test program into that many ctest entries (quivert_add_gtest).
function(quivert_library name)
  cmake_parse_arguments(ARG "GUI_TESTS;GUIAPP_TESTS" "SUBDIR;TEST_SHARDS" "PUBLIC_DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_SUBDIR)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SUBDIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  quivert_warnings(${name})

  file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp ${dir}/tests/*.h)
  if(test_sources)
    add_executable(${name}_tests ${test_sources})
    set(test_main quivert_testsupport)
    if(ARG_GUI_TESTS)
      set(test_main quivert_guitestsupport)
    elseif(ARG_GUIAPP_TESTS)
      set(test_main quivert_guiapptestsupport)
    endif()
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} ${test_main}
                                                GTest::gtest GTest::gmock)
    target_compile_definitions(${name}_tests PRIVATE
                               QUIVERT_TESTDATA_DIR="${dir}/tests/testdata"
                               QUIVERT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    set_target_properties(${name}_tests PROPERTIES AUTOMOC ON)
    quivert_warnings(${name}_tests)
    quivert_pch_pays(${name}_tests pays)
    if(pays)
      target_precompile_headers(${name}_tests PRIVATE <gtest/gtest.h>)
    endif()
    # One ctest entry per test program or part of one: a process start per test case is slow under
    # the sanitizers.
    quivert_add_gtest(${name}_tests SHARDS "${ARG_TEST_SHARDS}" COMMAND ${name}_tests --gtest_brief=1
                      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# quivert_xvfb_test_program(<name> <dir> <picture folder> <labels> <environment> SOURCES ... LINK ...
#                           [ARGS ...] [SHARDS <n>])
# The .cpp files of <dir> and SOURCES become <name>, run by ctest under a virtual X server with the
# xcb platform. Nothing in the engine-only build, or without sources or Xvfb.
function(quivert_xvfb_test_program name dir pictures labels environment)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;LINK;ARGS" ${ARGN})
  if(QUIVERT_ENGINE_ONLY)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  find_program(XVFB Xvfb)
  if(NOT sources OR NOT XVFB)
    return()
  endif()
  add_executable(${name} ${sources} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE QUIVERT_PICTURE_DIR="${CMAKE_CURRENT_BINARY_DIR}/${pictures}"
                                             QUIVERT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  quivert_warnings(${name})
  quivert_add_gtest(${name} SHARDS "${ARG_SHARDS}"
                    COMMAND sh ${PROJECT_SOURCE_DIR}/testsupport/run_on_own_x "-screen 0 1600x1000x24"
                            $<TARGET_FILE:${name}> --gtest_brief=1 ${ARG_ARGS}
                    LABELS "${labels}" ENVIRONMENT "${environment}" TIMEOUT 300)
endfunction()

# quivert_gl_tests(<name> <dir> [DEPS ...] [MAIN <support library>] [SHARDS <n>])
# Tests that need an OpenGL context, labelled "gl". Left out of the engine-only build, whose
# sanitizers would report the leaks of the OpenGL driver itself.
function(quivert_gl_tests name dir)
  cmake_parse_arguments(ARG "" "MAIN;SHARDS" "DEPS" ${ARGN})
  quivert_xvfb_test_program(${name} ${dir} glpictures "gl;xvfb" "QT_QPA_PLATFORM=xcb" LINK ${ARG_DEPS} ${ARG_MAIN}
                            SHARDS "${ARG_SHARDS}")
endfunction()

# quivert_browser_tests(<name> <dir> [DEPS ...])
# Tests of the embedded browser (with their own main), labelled "browser", with Chromium's sandbox
# and GPU off.
function(quivert_browser_tests name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  quivert_xvfb_test_program(
    ${name} ${dir} browserpictures "browser;xvfb"
    "QT_QPA_PLATFORM=xcb;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"
    SOURCES ${PROJECT_SOURCE_DIR}/testsupport/test_environment.cpp
    LINK ${ARG_DEPS} Qt6::Test
    ARGS --disable-gpu)
endfunction()
