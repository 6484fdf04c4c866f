# Heavy headers that nearly every unit includes; compiled once per target.
set(TOLVAR_PCH_HEADERS <QString> <QStringList> <QVariant> <QDateTime> <QByteArray>
    <vector> <memory> <functional> <stdexcept> <map>)

# One library per source folder: every .cpp of the folder, named tolvar_<name>.
# A folder that holds no source yet becomes an interface library so that
# programs can already link it.
function(tolvar_library name)
  cmake_parse_arguments(TL "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(_src)
    add_library(tolvar_${name} STATIC ${_src} ${_hdr})
    target_include_directories(tolvar_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(tolvar_${name} PUBLIC ${TL_DEPS})
    target_precompile_headers(tolvar_${name} PRIVATE ${TOLVAR_PCH_HEADERS})
  else()
    add_library(tolvar_${name} INTERFACE)
    target_include_directories(tolvar_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(tolvar_${name} INTERFACE ${TL_DEPS})
  endif()
endfunction()

# The line the test main prints when tests were skipped and none failed,
# with the count (tests/support/testmain.cpp).
set(TOLVAR_TEST_SKIP_MARK "TOLVAR-TESTS-SKIPPED:")

# A GoogleTest program of one test folder: every .cpp of the folder.
# SERVER marks a program that needs the test Firebird server: CTest starts
# the server first, and a server that cannot be reached fails its tests
# (TOLVAR_TEST_SERVER_REQUIRED) instead of skipping them.
# A program whose tests passed but some were skipped (GTEST_SKIP) is reported
# by CTest as skipped: the test main prints the line that
# SKIP_REGULAR_EXPRESSION looks for only when no test failed.
function(tolvar_test name)
  cmake_parse_arguments(TT "SERVER" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${_src})
  target_link_libraries(test_${name} PRIVATE ${TT_DEPS} tolvar_testsupport tolvar_testmain GTest::gtest)
  target_precompile_headers(test_${name} PRIVATE ${TOLVAR_PCH_HEADERS} <gtest/gtest.h>)
  add_test(NAME ${name} COMMAND test_${name})
  set(_env QT_QPA_PLATFORM=offscreen TOLVAR_SOURCE_DIR=${CMAKE_SOURCE_DIR} TZ=Europe/Tallinn LC_ALL=C.UTF-8
      ${TOLVAR_TEST_ENV})
  if(TT_SERVER)
    list(APPEND _env TOLVAR_TEST_SERVER_REQUIRED=1)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${_env}"
    SKIP_REGULAR_EXPRESSION "${TOLVAR_TEST_SKIP_MARK}"
    TIMEOUT 600)
  if(TT_SERVER)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED fbserver)
  endif()
endfunction()
