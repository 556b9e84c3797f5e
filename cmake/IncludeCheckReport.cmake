# What the include checks (CheckLayerIncludes.cmake, CheckAppIncludes.cmake) share: how a
# wrong-way include is reported, and how a check ends.

# dovede_include_problem(<list> <root> <source> <include line> <problem>): appends
# "<root>/<source>:<line>: <problem>: <include line>" to <list>, <line> being where the
# include first stands in the file.
function(dovede_include_problem list root source include problem)
  file(READ "${root}/${source}" content)
  string(FIND "${content}" "${include}" position)
  string(SUBSTRING "${content}" 0 ${position} before)
  string(REGEX REPLACE "[^\n]" "" newlines "${before}")
  string(LENGTH "${newlines}" line_number)
  math(EXPR line_number "${line_number} + 1")
  list(APPEND ${list} "${root}/${source}:${line_number}: ${problem}: ${include}")
  set(${list} "${${list}}" PARENT_SCOPE)
endfunction()

# dovede_include_check_end(<list> <headline>): with problems, fails with
# "<count> <headline>:" and one indented line a problem (printed as they are, without
# re-wrapping); without, touches STAMP when it is set, so the build can skip the next
# check until a source changes.
function(dovede_include_check_end list headline)
  if(${list})
    list(LENGTH ${list} count)
    list(JOIN ${list} "\n  " report)
    message(FATAL_ERROR "${count} ${headline}:\n  ${report}")
  endif()
  if(DEFINED STAMP)
    file(TOUCH "${STAMP}")
  endif()
endfunction()
