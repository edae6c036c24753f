# Build helpers shared by every folder.

# merivane_library(<name> [DEPS <targets>...] [SOURCES <files>...])
# A static library of the *.cpp files of the calling folder (or of SOURCES when given).
# A folder without sources yet gives an interface library, so dependants can name it. A library
# of six or more units precompiles the standard headers (platform/base/StdHeaders.h).
function(merivane_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    list(LENGTH srcs count)
    if(MERIVANE_PCH AND count GREATER_EQUAL 6)
      target_precompile_headers(${name} PRIVATE ${CMAKE_SOURCE_DIR}/platform/base/StdHeaders.h)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# merivane_test_headers(<target> [QT])
# The test target's units share one precompiled header of GoogleTest and the standard library
# (with QT: and of the toolkit headers the widget tests include); in the sanitizer build they
# also compile at -O0, where most of their time went into optimising test bodies that run once.
function(merivane_test_headers target)
  cmake_parse_arguments(ARG "QT" "" "" ${ARGN})
  if(MERIVANE_PCH)
    if(ARG_QT)
      target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/QtTestHeaders.h)
    else()
      target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/TestHeaders.h)
    endif()
  endif()
  if(MERIVANE_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# merivane_test(<name> [LIBS <targets>...] [OWN_MAIN] [SOURCES <files>...] [LAUNCHER <command>...]
#               [TEST_PROPERTIES <property> <value>...])
# One GoogleTest binary of the *.cpp files of the calling folder; its cases are CTest tests in
# groups of one suite. Tests find their fixtures through TEST_FIXTURE_DIR and may write below
# TEST_WORK_DIR. OWN_MAIN: the folder has its own main() (for example to start a Qt loop).
# LAUNCHER: each group runs as that command followed by the binary and its filter (the listing of
# the cases runs the binary alone). TEST_PROPERTIES: more CTest properties of every group.
function(merivane_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "LIBS;SOURCES;LAUNCHER;TEST_PROPERTIES" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  if("Qt6::Test" IN_LIST ARG_LIBS)
    merivane_test_headers(${name} QT)
  else()
    merivane_test_headers(${name})
  endif()
  if(ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock testsupport)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock testsupport)
  endif()
  target_compile_definitions(${name} PRIVATE
    TEST_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/work")
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/work)
  merivane_test_groups_at_ctest(${name} ${CMAKE_CURRENT_BINARY_DIR}/work
    LAUNCHER ${ARG_LAUNCHER} PROPERTIES ${ARG_TEST_PROPERTIES})
endfunction()

# The binary's cases become CTest tests when ctest starts (listed again whenever the binary is
# newer than the list), in groups of up to ten cases of one suite, each group a process.
# merivane_test_groups_at_ctest(<name> <work dir> [LAUNCHER <command>...] [PROPERTIES <p> <v>...])
set(MERIVANE_TEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestGroups.cmake)
function(merivane_test_groups_at_ctest name workdir)
  cmake_parse_arguments(ARG "" "" "LAUNCHER;PROPERTIES" ${ARGN})
  set(groups_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_groups.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  set(exe "$<TARGET_FILE:${name}>")
  set(extra "")
  foreach(keyword LAUNCHER PROPERTIES)
    if(ARG_${keyword})
      string(APPEND extra " ${keyword}")
      foreach(word IN LISTS ARG_${keyword})
        string(APPEND extra " [==[${word}]==]")
      endforeach()
    endif()
  endforeach()
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(NOT EXISTS [==[${exe}]==])
  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])
  return()
endif()
include([==[${MERIVANE_TEST_GROUPS_SCRIPT}]==])
if(NOT EXISTS [==[${groups_file}]==] OR [==[${exe}]==] IS_NEWER_THAN [==[${groups_file}]==]
   OR [==[${MERIVANE_TEST_GROUPS_SCRIPT}]==] IS_NEWER_THAN [==[${groups_file}]==]
   OR [==[${include_file}]==] IS_NEWER_THAN [==[${groups_file}]==])
  merivane_test_groups([==[${exe}]==] [==[${workdir}]==] [==[${groups_file}]==] 10${extra})
endif()
include([==[${groups_file}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
