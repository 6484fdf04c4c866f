# Lists the SQL-bearing members that the main data modules declare, so that
# a test can prepare every one of them without a hand-kept list.
#
#   cmake -DHEADER=<common/dbcore/maindata.h> -DOUT=<file.inc> -P listdatasets.cmake
#
# Reads the declarations of TdmMainData and TdmTolvarMainData (from
# "class TdmMainData" to the end of TdmTolvarMainData) and writes one line per
# member:
#   TOLVAR_MAINDATA_QUERY(name)      db::Query and TFilterQuery
#   TOLVAR_MAINDATA_STATEMENT(name)  db::SqlStatement
#   TOLVAR_MAINDATA_PROC(name)       db::StoredProc
# Every member line of the form "db::Query name {...};" or "db::Query name;"
# (indented, in the two classes) becomes a line; finding none at all is an
# error, so a changed header cannot make the test pass on an empty list.

if(NOT HEADER OR NOT OUT)
  message(FATAL_ERROR "listdatasets.cmake needs HEADER and OUT")
endif()

file(STRINGS "${HEADER}" lines)
set(inside FALSE)
set(done FALSE)
set(body "// Generated from ${HEADER} by listdatasets.cmake; do not edit.\n")
set(count 0)
foreach(line IN LISTS lines)
  if(done)
    break()
  endif()
  if(line MATCHES "^class TdmMainData[ :]")
    set(inside TRUE)
  elseif(inside AND line MATCHES "^extern TdmMainData \\*dmMainData")
    set(done TRUE)
  endif()
  if(NOT inside OR done)
    continue()
  endif()
  if(line MATCHES "^[ \t]+(db::Query|TFilterQuery|db::SqlStatement|db::StoredProc)[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*({|;|//)")
    set(type "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    if(type STREQUAL "db::SqlStatement")
      string(APPEND body "TOLVAR_MAINDATA_STATEMENT(${name})\n")
    elseif(type STREQUAL "db::StoredProc")
      string(APPEND body "TOLVAR_MAINDATA_PROC(${name})\n")
    else()
      string(APPEND body "TOLVAR_MAINDATA_QUERY(${name})\n")
    endif()
    math(EXPR count "${count} + 1")
  endif()
endforeach()

if(NOT done OR count EQUAL 0)
  message(FATAL_ERROR "listdatasets.cmake: no datasets of TdmMainData found in ${HEADER}")
endif()

file(WRITE "${OUT}" "${body}")
