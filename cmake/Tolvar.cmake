# Unity builds: the .cpp files of one folder are compiled a few at a time,
# each group as one unit that includes them, so that the Qt headers are read
# once per group rather than once per file. The unit includes each file by
# its path from the source root (found through the root's include path), so
# that another clone of the tree compiles to the same text and ccache reuses
# the objects. 0 or 1 builds every file on its own.
# The files of a folder share most of what they instantiate (the data
# layer's and Qt's templates): compiled 24 to a unit rather than 12, a
# folder of 48 files took a fifth less time, and 48 to a unit hardly less
# than 24. Each folder as one unit (64) took 6 % less processor time over
# the seven folders of two or three units that compile so (214 s against
# 228 s; the admin tool 21 % less, the registers 10 % more), but each of
# those units took up to 1.6 GB, a file touched there compiled again in
# 30-40 s rather than 15-20, and two folders have file-local names that
# meet in one unit.
set(TOLVAR_UNITY_BATCH 24 CACHE STRING "Source files of one folder compiled as one unit")

# tolvar_unity(target [WITH_MOCS] [STEM name] [BATCH n] sources...): replaces
# the given .cpp files in the target's compilation by unity units written
# next to the current folder's build files, named after the folder or STEM,
# BATCH files (TOLVAR_UNITY_BATCH) to a unit. The files stay sources of the
# target (for moc and for editors). WITH_MOCS compiles the target's moc
# output in its last unit too: apart it was one more unit that reads the
# precompiled header (about a second each), and for most folders an empty
# one.
function(tolvar_unity target)
  cmake_parse_arguments(TU "WITH_MOCS" "STEM;BATCH" "" ${ARGN})
  set(_batch ${TOLVAR_UNITY_BATCH})
  if(TU_BATCH)
    set(_batch ${TU_BATCH})
  endif()
  set(_files)
  foreach(f ${TU_UNPARSED_ARGUMENTS})
    get_filename_component(f ${f} ABSOLUTE)
    list(APPEND _files ${f})
  endforeach()
  list(FILTER _files INCLUDE REGEX "\\.cpp$")
  list(LENGTH _files _count)
  if(_batch LESS 2 OR _count EQUAL 0 OR (_count LESS 2 AND NOT TU_WITH_MOCS))
    return()
  endif()
  list(SORT _files)
  math(EXPR _units "(${_count} + ${_batch} - 1) / ${_batch}")
  # Spread the files evenly over the units.
  math(EXPR _per "(${_count} + ${_units} - 1) / ${_units}")
  file(RELATIVE_PATH _folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(TU_STEM)
    set(_folder ${TU_STEM})
  endif()
  string(MAKE_C_IDENTIFIER "${_folder}" _stem)
  # The texts of all units first, each unit then written once: a unit written
  # twice in one configure run is newer after every run, and ninja would
  # compile it again after each change to any CMakeLists.txt.
  set(_texts)
  set(_n 0)
  set(_text "")
  foreach(f ${_files})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${f})
    string(APPEND _text "#include \"${_rel}\"\n")
    math(EXPR _n "${_n} + 1")
    if(_n EQUAL _per)
      list(APPEND _texts "${_text}")
      set(_n 0)
      set(_text "")
    endif()
  endforeach()
  if(_n GREATER 0)
    list(APPEND _texts "${_text}")
  endif()
  if(TU_WITH_MOCS)
    # From the unit's folder, so that the text is the same in every clone;
    # a test program's units lie apart from the folder that defines it.
    get_target_property(_target_bin ${target} BINARY_DIR)
    set(_mocs ${_target_bin}/${target}_autogen/mocs_compilation.cpp)
    file(RELATIVE_PATH _mocs_rel ${CMAKE_CURRENT_BINARY_DIR}/unity ${_mocs})
    list(POP_BACK _texts _text)
    string(APPEND _text "#include \"${_mocs_rel}\"\n")
    list(APPEND _texts "${_text}")
  endif()
  set(_unit 0)
  set(_units_made)
  foreach(_text IN LISTS _texts)
    set(_out ${CMAKE_CURRENT_BINARY_DIR}/unity/${_stem}_${_unit}.cpp)
    file(CONFIGURE OUTPUT ${_out} CONTENT "// Generated: one compilation unit of ${_folder}.\n${_text}" @ONLY)
    list(APPEND _units_made ${_out})
    math(EXPR _unit "${_unit} + 1")
  endforeach()
  if(TU_WITH_MOCS)
    set_source_files_properties(${_mocs} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  set_source_files_properties(${_files} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  set_source_files_properties(${_units_made} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${_units_made})
endfunction()

# The test programs' own objects (their units, their support libraries and
# their precompiled header) are compiled by Clang where it is installed and
# the tree is GCC's: it compiled them in less processor time than GCC at
# -O0. The product, the benches and the programs stay GCC's, so what the
# benches measure does not move; both compilers use libstdc++, and the test
# programs are linked by GCC's driver as before. cmake/testcompiler.sh puts
# Clang in GCC's place behind the other launchers, ccache among them.
# Clang takes the headers of the newest GCC it finds: it is used only where
# that is the GCC of the tree, whose libstdc++ the product is built against.
find_program(TOLVAR_CLANGXX NAMES clang++ clang++-14 DOC "Clang of the test programs' own objects")
option(TOLVAR_TEST_CLANG "Compile the test programs' own objects with Clang where it is installed" ON)
set(TOLVAR_TEST_LAUNCHER)
if(TOLVAR_TEST_CLANG AND TOLVAR_CLANGXX AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND ${TOLVAR_CLANGXX} -v ERROR_VARIABLE _clang_v OUTPUT_QUIET RESULT_VARIABLE _clang_rc)
  string(REGEX MATCH "clang version ([0-9]+)" _ "${_clang_v}")
  set(_clang_major "${CMAKE_MATCH_1}")
  string(REGEX MATCH "Selected GCC installation: [^\n]*/([0-9]+)\n" _ "${_clang_v}")
  set(_clang_gcc "${CMAKE_MATCH_1}")
  string(REGEX MATCH "^[0-9]+" _gcc_major "${CMAKE_CXX_COMPILER_VERSION}")
  if(_clang_rc EQUAL 0 AND _clang_major GREATER_EQUAL 14 AND _clang_gcc STREQUAL _gcc_major)
    set(TOLVAR_TEST_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/testcompiler.sh ${TOLVAR_CLANGXX} ${CMAKE_CXX_COMPILER}
        ${CMAKE_CXX_COMPILER_LAUNCHER})
    message(STATUS "Test objects: ${TOLVAR_CLANGXX} (Clang ${_clang_major}, the headers of GCC ${_clang_gcc})")
  else()
    message(STATUS "Test objects: GCC (${TOLVAR_CLANGXX} is Clang '${_clang_major}' on the headers of GCC "
                   "'${_clang_gcc}', the tree's GCC is ${_gcc_major})")
  endif()
endif()
# tolvar_test_objects(target...): the target's objects are test objects, made
# by the tests' compiler.
function(tolvar_test_objects)
  if(NOT TOLVAR_TEST_LAUNCHER)
    return()
  endif()
  foreach(t ${ARGN})
    set_target_properties(${t} PROPERTIES CXX_COMPILER_LAUNCHER "${TOLVAR_TEST_LAUNCHER}")
  endforeach()
endfunction()

# Precompiled headers: one for all libraries and one for all test programs,
# each made by a target of its own. GCC takes a precompiled header only where
# every macro defined when it was made is defined alike, so these targets
# define no more than every user does (Qt's core library): they see the other
# Qt modules' headers without their definitions.
set(TOLVAR_PCH_HEADERS
    <QApplication> <QCoreApplication> <QDialog> <QLineEdit> <QPushButton> <QLabel> <QTableView> <QMenu>
    <QAction> <QString> <QStringList> <QVariant> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo>
    <functional> <map> <memory> <vector>)
set(TOLVAR_TEST_PCH_HEADERS ${TOLVAR_PCH_HEADERS} <QTemporaryDir> <QProcess> <gtest/gtest.h>)
set(_pch_source ${CMAKE_BINARY_DIR}/generated/pch.cpp)
file(CONFIGURE OUTPUT ${_pch_source} CONTENT "// The unit that makes a precompiled header.\n" @ONLY)
function(_tolvar_pch_target name)
  add_library(${name} OBJECT ${_pch_source})
  target_link_libraries(${name} PRIVATE Qt6::Core)
  target_include_directories(${name} PRIVATE
    $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()
_tolvar_pch_target(tolvar_pch)
target_precompile_headers(tolvar_pch PRIVATE ${TOLVAR_PCH_HEADERS})
_tolvar_pch_target(tolvar_test_pch)
target_link_libraries(tolvar_test_pch PRIVATE GTest::gtest)
target_compile_options(tolvar_test_pch PRIVATE -Wno-subobject-linkage -Wno-missing-field-initializers -O0)
target_precompile_headers(tolvar_test_pch PRIVATE ${TOLVAR_TEST_PCH_HEADERS})
tolvar_test_objects(tolvar_test_pch)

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
    target_precompile_headers(tolvar_${name} REUSE_FROM tolvar_pch)
    tolvar_unity(tolvar_${name} WITH_MOCS ${_src})
  else()
    add_library(tolvar_${name} INTERFACE)
    target_include_directories(tolvar_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(tolvar_${name} INTERFACE ${TL_DEPS})
  endif()
endfunction()

# The line the test main prints when tests were skipped and none failed,
# with the count (tests/support/testmain.cpp).
set(TOLVAR_TEST_SKIP_MARK "TOLVAR-TESTS-SKIPPED:")

# tolvar_test(name [SERVER] [DEMO] [COST seconds] [SHARDS n] DEPS ...): the tests of one test folder, every
# .cpp of it. The folders of one area of tests/ (platform, common, programs,
# ...) are built into one program, test_<area>, that links what all of them
# need; each folder is its own CTest test, which runs that program on the
# folder's tests only (TOLVAR_TEST_FOLDER, read by the test main). The name
# of the program is left in TOLVAR_TEST_PROGRAM and the names of the folder's
# tests in TOLVAR_TESTS for the folder's own rules.
# SERVER marks tests that need the test Firebird server: CTest starts the
# server first, and a server that cannot be reached fails the tests
# (TOLVAR_TEST_SERVER_REQUIRED) instead of skipping them.
# DEMO marks tests that work on the demo installation: CTest makes it once
# first (the fixture demo_template) and each test program copies it
# (testsupport::makeDemo).
# SHARDS splits a long folder into that many CTest tests, name_1 to name_n,
# which run side by side, each in a program (and on a demo) of its own:
# GoogleTest deals the folder's tests out among them in turn.
# COST, for the folders whose tests run longest, is about how many seconds
# they took in a run of the whole suite on two cores (`make test JOBS=2`;
# each shard's own): CTest starts the costly ones first, and without it a
# fresh clone (which has no record of earlier runs) started them in folder
# order, the longest last, with the other cores idle at the end.
# Tests that passed with some skipped (GTEST_SKIP) are reported by CTest as
# skipped: the test main prints the line that SKIP_REGULAR_EXPRESSION looks
# for only when no test failed.
function(tolvar_test name)
  cmake_parse_arguments(TT "SERVER;DEMO" "COST;SHARDS" "DEPS" ${ARGN})
  file(RELATIVE_PATH _folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "^tests/([^/]+)/.*$" "\\1" _area "${_folder}")
  set(_program test_${_area})
  if(NOT TARGET ${_program})
    tolvar_test_program(${_area})
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  target_sources(${_program} PRIVATE ${_src} ${_hdr})
  target_link_libraries(${_program} PRIVATE ${TT_DEPS})
  # Compiled with the other folders of the area (tolvar_test_units).
  set_property(GLOBAL APPEND PROPERTY TOLVAR_TEST_SOURCES_${_area} ${_src})
  # TOLVAR_LOOPBACK_ONLY: the URL reader refuses every host but this
  # machine, so that no test reaches past it.
  # The screen the users have (the offscreen platform's own is 800×800).
  set(_env QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/support/screen.json TOLVAR_SOURCE_DIR=${CMAKE_SOURCE_DIR} TZ=Europe/Tallinn TOLVAR_DEMO_DAY=2026-12-31 LC_ALL=C.UTF-8
      TOLVAR_LOOPBACK_ONLY=1 TOLVAR_TEST_FOLDER=${_folder} ${TOLVAR_TEST_ENV})
  set(_fixtures)
  if(TT_SERVER)
    list(APPEND _env TOLVAR_TEST_SERVER_REQUIRED=1)
    list(APPEND _fixtures fbserver)
  endif()
  if(TT_DEMO)
    list(APPEND _env TOLVAR_TEST_DEMO_TEMPLATE=${TOLVAR_TEST_DEMO_TEMPLATE})
    list(APPEND _fixtures demo)
  endif()
  set(_tests ${name})
  if(TT_SHARDS)
    set(_tests)
    foreach(i RANGE 1 ${TT_SHARDS})
      list(APPEND _tests ${name}_${i})
    endforeach()
  endif()
  set(_shard 0)
  foreach(t ${_tests})
    add_test(NAME ${t} COMMAND ${_program})
    set(_test_env ${_env})
    if(TT_SHARDS)
      list(APPEND _test_env GTEST_TOTAL_SHARDS=${TT_SHARDS} GTEST_SHARD_INDEX=${_shard})
      math(EXPR _shard "${_shard} + 1")
    endif()
    set_tests_properties(${t} PROPERTIES
      ENVIRONMENT "${_test_env}"
      SKIP_REGULAR_EXPRESSION "${TOLVAR_TEST_SKIP_MARK}"
      TIMEOUT 600)
    if(_fixtures)
      set_tests_properties(${t} PROPERTIES FIXTURES_REQUIRED "${_fixtures}")
    endif()
    if(TT_COST)
      set_tests_properties(${t} PROPERTIES COST ${TT_COST})
    endif()
  endforeach()
  set(TOLVAR_TEST_PROGRAM ${_program} PARENT_SCOPE)
  # The folder's CTest tests (more than one with SHARDS), for its own properties.
  set(TOLVAR_TESTS ${_tests} PARENT_SCOPE)
endfunction()

# tolvar_test_needs(target...): programs and libraries that the folder's
# tests start or load, made before its area's test program is linked. As
# add_dependencies they held back every unit of the program until they
# were linked, and the programs are linked last: the area's units then
# compiled after the rest of the build, on one core at its end.
function(tolvar_test_needs)
  foreach(t ${ARGN})
    set_property(TARGET ${TOLVAR_TEST_PROGRAM} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${t}>)
  endforeach()
endfunction()

# The program of one area of tests/; tolvar_test adds the folders' tests.
function(tolvar_test_program area)
  set_property(GLOBAL APPEND PROPERTY TOLVAR_TEST_AREAS ${area})
  add_executable(test_${area})
  target_link_libraries(test_${area} PRIVATE tolvar_testsupport tolvar_testmain GTest::gtest)
  # A fixture in a file's anonymous namespace is the house style; in a unity
  # unit GCC takes the included file for a header and warns about it.
  target_compile_options(test_${area} PRIVATE -Wno-subobject-linkage)
  # A case of a table names only the members that differ from their
  # defaults (C++20 designated initializers); GCC 12 takes the others for
  # forgotten. Product code keeps the warning.
  target_compile_options(test_${area} PRIVATE -Wno-missing-field-initializers)
  # The tests' own code is compiled without optimisation, which halves the
  # time of the test units (the code under test keeps its own flags), and
  # reads Qt's and GoogleTest's headers from the tests' precompiled header
  # (made with the same options).
  target_compile_options(test_${area} PRIVATE -O0)
  target_precompile_headers(test_${area} REUSE_FROM tolvar_test_pch)
  tolvar_test_objects(test_${area})
  # CTest starts the program through the emulator of its target.
  if(TOLVAR_TEST_TIMES)
    set_target_properties(test_${area} PROPERTIES CROSSCOMPILING_EMULATOR "${TOLVAR_TEST_TIMER}")
  endif()
endfunction()

# The test files of an area are compiled many to a unit, across folders: a
# test folder holds two or three files, and a unit of its own read the
# precompiled header and the headers its tests share again for each (about
# two seconds before the first test line), and instantiated again the
# templates that every test uses. Called once, after every test folder is
# added. Helpers of a test file live in its anonymous namespace, and two
# files of one area must not give such helpers the same name.
# 64 to a unit rather than 128: one test file touched compiled again in
# over a minute with 128 (the unit of 128 files took 60 s on its own), and
# in about half of that with 64; the five units more cost a clean build
# about 30 job-seconds of its 1000.
set(TOLVAR_TEST_UNITY_BATCH 64 CACHE STRING "Test files of one area compiled as one unit")
function(tolvar_test_units)
  get_property(_areas GLOBAL PROPERTY TOLVAR_TEST_AREAS)
  foreach(area ${_areas})
    get_property(_src GLOBAL PROPERTY TOLVAR_TEST_SOURCES_${area})
    tolvar_unity(test_${area} WITH_MOCS STEM tests_${area} BATCH ${TOLVAR_TEST_UNITY_BATCH} ${_src})
  endforeach()
endfunction()

# Every target defined in a folder and the folders below it.
function(_tolvar_targets_below dir out)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${_subdirs})
    _tolvar_targets_below(${sub} _sub_targets)
    list(APPEND _targets ${_sub_targets})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# moc follows every #include of a header it reads to learn the macros in
# force. Given Qt's include folders it read some 470 of Qt's headers for each
# of ours, half a second a header and over a minute of a clean build, to
# learn nothing: our classes use no macro of Qt's beyond moc's own keywords.
# The only difference in its output is the Q_MOC_INCLUDE lines that Qt's
# headers carry for the types of Qt's own classes. Every target with AUTOMOC
# runs moc through a script of its own that passes on only the include
# folders of the source and build trees.
# The script also names the target's headers: Ninja runs a target's moc step
# again only when a file it read before changed (or the moc program did), so
# a header added to a folder, found by the glob at the next configure, was
# left without its meta-object code until a clean build. The script changes
# exactly then. Called once, after every target is defined.
function(tolvar_moc_own_headers)
  get_target_property(_moc Qt6::moc IMPORTED_LOCATION)
  _tolvar_targets_below(${CMAKE_SOURCE_DIR} _targets)
  foreach(t ${_targets})
    get_target_property(_automoc ${t} AUTOMOC)
    if(NOT _automoc)
      continue()
    endif()
    get_target_property(_sources ${t} SOURCES)
    get_target_property(_bin ${t} BINARY_DIR)
    list(FILTER _sources INCLUDE REGEX "\\.h$")
    list(JOIN _sources "\n#   " _headers)
    set(_script ${_bin}/CMakeFiles/${t}_moc)
    file(CONFIGURE OUTPUT ${_script} @ONLY CONTENT [=[#!/bin/sh
# Generated by CMake (tolvar_moc_own_headers in cmake/Tolvar.cmake) for
# the target @t@, whose headers are:
#   @_headers@
for a do
  shift
  case $a in
    -I'@CMAKE_SOURCE_DIR@'|-I'@CMAKE_SOURCE_DIR@'/*|-I'@CMAKE_BINARY_DIR@'|-I'@CMAKE_BINARY_DIR@'/*) ;;
    -I*) continue ;;
  esac
  set -- "$@" "$a"
done
exec '@_moc@' "$@"
]=])
    file(CHMOD ${_script} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
    set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE ${_script})
  endforeach()
endfunction()
