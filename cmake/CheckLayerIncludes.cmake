# Fails when a file under src/core includes a header of a layer above its own.
#
#   cmake -DROOT=<folder holding the layer folders> -DLAYER_ORDER=<order> [-DSTAMP=<file>]
#         -P CheckLayerIncludes.cmake
#
# LAYER_ORDER lists the layers from the bottom up, separated by ":"; siblings that may not
# include each other share a place, joined by "+" (e.g. "support:json:services+importing").
# A file may include headers of its own layer and of the layers before it. Each wrong-way
# include is reported with its file and line; a folder missing from the order is an error
# as well, so that a new layer is placed before anything is built on it. STAMP, when given,
# is touched after a clean check so the build can skip the next check until a source
# changes.

include("${CMAKE_CURRENT_LIST_DIR}/IncludeCheckReport.cmake")

if(NOT DEFINED ROOT OR NOT DEFINED LAYER_ORDER)
  message(FATAL_ERROR "CheckLayerIncludes: ROOT and LAYER_ORDER are required")
endif()

string(REPLACE ":" ";" places "${LAYER_ORDER}")
set(rank 0)
set(known_layers "")
foreach(place IN LISTS places)
  string(REPLACE "+" ";" siblings "${place}")
  foreach(layer IN LISTS siblings)
    set(rank_of_${layer} ${rank})
    list(APPEND known_layers ${layer})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()
string(REPLACE ":" " → " readable_order "${LAYER_ORDER}")
string(REPLACE "+" "/" readable_order "${readable_order}")

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.hpp" "${ROOT}/*.cpp" "${ROOT}/*.h")
list(SORT sources)

set(problems "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" layer "${source}")
  if(source STREQUAL layer)
    continue()  # a file directly in the root belongs to no layer
  endif()
  if(NOT DEFINED rank_of_${layer})
    list(APPEND problems "${ROOT}/${source}: the folder '${layer}' is not a layer; add it to the layer order")
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"core/")
  foreach(include IN LISTS includes)
    string(REGEX MATCH "\"core/([^/\"]+)/" unused "${include}")
    set(target "${CMAKE_MATCH_1}")
    if(target STREQUAL layer)
      continue()
    endif()
    if(NOT DEFINED rank_of_${target})
      set(problem "includes 'core/${target}/', which is not a layer")
    elseif(NOT rank_of_${target} LESS rank_of_${layer})
      set(problem "layer '${layer}' includes '${target}', which is not below it")
    else()
      continue()
    endif()
    dovede_include_problem(problems "${ROOT}" "${source}" "${include}" "${problem}")
  endforeach()
endforeach()

dovede_include_check_end(problems "include(s) against the layer order ${readable_order}")
