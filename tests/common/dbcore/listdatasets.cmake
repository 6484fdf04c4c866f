# Lists the SQL-bearing members that the main data modules declare, so that
# a test can prepare every one of them without a hand-kept list.
#
#   cmake -DHEADER=<common/dbcore/maindata.h> -DOUT=<file.inc> -P listdatasets.cmake
#
# Reads the declarations of TdmMainData and TdmTolvarMainData (from
# "class TdmMainData" to the end of TdmTolvarMainData), and of every area
# module they own ("std::unique_ptr<TXxx> Name;"), whose class is looked for
# in the headers beside HEADER. Writes one line per member, an area's members
# reached through the area:
#   TOLVAR_MAINDATA_QUERY(name)      db::Query and TFilterQuery
#   TOLVAR_MAINDATA_STATEMENT(name)  db::SqlStatement
#   TOLVAR_MAINDATA_PROC(name)       db::StoredProc
# e.g. TOLVAR_MAINDATA_QUERY(Rates->quKorrKontodMain). Every member line of
# the form "db::Query name {...};" or "db::Query name;" becomes a line;
# finding none in the main module, or an owned area whose class is in no
# header, is an error, so a changed header cannot make the test pass on an
# empty list.

if(NOT HEADER OR NOT OUT)
  message(FATAL_ERROR "listdatasets.cmake needs HEADER and OUT")
endif()

set(dataset_pattern
    "^[ \t]+(db::Query|TFilterQuery|db::SqlStatement|db::StoredProc)[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*({|;|//)")

# Appends the member of a matching line to body, behind prefix. Lines are
# handled one at a time as read: a line kept in a list would be cut at its
# semicolons.
macro(list_member line prefix)
    if("${line}" MATCHES "${dataset_pattern}")
      set(type "${CMAKE_MATCH_1}")
      set(name "${prefix}${CMAKE_MATCH_2}")
      if(type STREQUAL "db::SqlStatement")
        string(APPEND body "TOLVAR_MAINDATA_STATEMENT(${name})\n")
      elseif(type STREQUAL "db::StoredProc")
        string(APPEND body "TOLVAR_MAINDATA_PROC(${name})\n")
      else()
        string(APPEND body "TOLVAR_MAINDATA_QUERY(${name})\n")
      endif()
      math(EXPR count "${count} + 1")
    endif()
endmacro()

set(body "// Generated from ${HEADER} and its area headers by listdatasets.cmake; do not edit.\n")
set(count 0)

file(STRINGS "${HEADER}" header_lines)
set(inside FALSE)
set(areas "")
foreach(line IN LISTS header_lines)
  if(line MATCHES "^class TdmMainData[ :]")
    set(inside TRUE)
  elseif(inside AND line MATCHES "^extern TdmMainData \\*dmMainData")
    break()
  endif()
  if(NOT inside)
    continue()
  endif()
  list_member("${line}" "")
  if(line MATCHES "^[ \t]+std::unique_ptr<(T[A-Za-z0-9_]*)>[ \t]+([A-Za-z_][A-Za-z0-9_]*);")
    list(APPEND areas "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "listdatasets.cmake: no datasets of TdmMainData found in ${HEADER}")
endif()

get_filename_component(header_dir "${HEADER}" DIRECTORY)
file(GLOB area_headers "${header_dir}/*.h")
foreach(area IN LISTS areas)
  string(REPLACE ":" ";" parts "${area}")
  list(GET parts 0 class_name)
  list(GET parts 1 member)
  set(found FALSE)
  foreach(area_header IN LISTS area_headers)
    file(STRINGS "${area_header}" lines)
    set(in_class FALSE)
    foreach(line IN LISTS lines)
      if(line MATCHES "^class ${class_name}$" OR line MATCHES "^class ${class_name}[ :]")
        set(in_class TRUE)
        set(found TRUE)
      elseif(in_class AND line MATCHES "^};")
        break()
      elseif(in_class)
        list_member("${line}" "${member}->")
      endif()
    endforeach()
    if(found)
      break()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "listdatasets.cmake: the class ${class_name} of ${member} is in no header beside ${HEADER}")
  endif()
endforeach()

file(WRITE "${OUT}" "${body}")
