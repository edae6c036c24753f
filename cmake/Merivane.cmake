# Build helpers shared by every folder.

# merivane_library(<name> [DEPS <targets>...] [SOURCES <files>...])
# A static library of the *.cpp files of the calling folder (or of SOURCES when given).
# A folder without sources yet gives an interface library, so dependants can name it.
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

# merivane_test(<name> [LIBS <targets>...] [OWN_MAIN] [SOURCES <files>...])
# One GoogleTest binary of the *.cpp files of the calling folder; each test case is its own
# CTest test. Tests find their fixtures through TEST_FIXTURE_DIR and may write below
# TEST_WORK_DIR. OWN_MAIN: the folder has its own main() (for example to start a Qt loop).
function(merivane_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "LIBS;SOURCES" ${ARGN})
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
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/work
    PROPERTIES TIMEOUT 600)
endfunction()
