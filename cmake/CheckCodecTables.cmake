# Fails when a record codec (a `*Json.cpp` file) is written by hand without saying why.
#
#   cmake -DROOT=<folder> [-DSTAMP=<file>] -P CheckCodecTables.cmake
#
# A record's keys are listed once, in a field table (core/json/FieldTable.hpp) or a union's
# case table (core/json/RecordUnionCoding.hpp), which both its writer and its reader walk,
# so a key cannot drift between the two directions. A codec the tables cannot express (a
# scalar's form, a union whose cases are not records, a wire form checked as it is read)
# says so on a line of its own:
#     // hand-written: <reason>
# Every other codec file includes one of the two table headers and reads through it.
# STAMP, when given, is touched after a clean check so the build can skip the next check
# until a source changes.

include("${CMAKE_CURRENT_LIST_DIR}/IncludeCheckReport.cmake")

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "CheckCodecTables: ROOT is required")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

file(GLOB_RECURSE codecs RELATIVE "${ROOT}" "${ROOT}/*Json.cpp")
list(SORT codecs)

set(problems "")
foreach(codec IN LISTS codecs)
  file(STRINGS "${ROOT}/${codec}" reasons REGEX "^[ \t]*//[ \t]*hand-written:[ \t]*[^ \t]")
  if(reasons)
    continue()
  endif()
  file(STRINGS "${ROOT}/${codec}" tables
       REGEX "^[ \t]*#[ \t]*include[ \t]*\"core/json/(FieldTable|RecordUnionCoding)\\.hpp\"")
  file(STRINGS "${ROOT}/${codec}" uses REGEX "(encode|decode)(Fields|RecordUnion)[ \t]*[<(]")
  if(tables AND uses)
    continue()
  endif()
  list(APPEND problems
       "${ROOT}/${codec}: written by hand without a line \"// hand-written: <reason>\" (or list its keys in a field table, core/json/FieldTable.hpp)")
endforeach()

dovede_include_check_end(problems "codec(s) neither on the field tables nor saying why")
