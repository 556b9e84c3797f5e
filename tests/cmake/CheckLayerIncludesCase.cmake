# Runs a source-tree check (the core's layers, the application's folders, the folders' rooms) on one fixture
# tree and compares the outcome.
#
#   cmake -DCHECKER=<CheckLayerIncludes.cmake or CheckAppIncludes.cmake> -DFIXTURE=<tree>
#         [-DLAYER_ORDER=<order>] [-DCHECK_ARGS=<more -D arguments for the check, "|"-separated>]
#         -DEXPECT=pass|fail [-DEXPECT_TEXT=<text the report must hold>]
#         -DSTAMP=<file> -P CheckLayerIncludesCase.cmake

file(REMOVE "${STAMP}")
set(order "")
if(DEFINED LAYER_ORDER)
  set(order "-DLAYER_ORDER=${LAYER_ORDER}")
endif()
set(extra "")
if(DEFINED CHECK_ARGS)
  string(REPLACE "|" ";" extra "${CHECK_ARGS}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DROOT=${FIXTURE}" ${order} ${extra} "-DSTAMP=${STAMP}" -P "${CHECKER}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

if(EXPECT STREQUAL "pass")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The check refused a tree that keeps the include rules:\n${output}")
  endif()
  if(NOT EXISTS "${STAMP}")
    message(FATAL_ERROR "The check passed but did not mark the tree as checked")
  endif()
else()
  if(result EQUAL 0)
    message(FATAL_ERROR "The check accepted a tree against the include rules:\n${output}")
  endif()
  if(EXISTS "${STAMP}")
    message(FATAL_ERROR "The check failed but marked the tree as checked, so the build would not ask again")
  endif()
  string(FIND "${output}" "${EXPECT_TEXT}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "The report does not say \"${EXPECT_TEXT}\":\n${output}")
  endif()
endif()
