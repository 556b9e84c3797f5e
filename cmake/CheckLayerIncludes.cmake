# Fails when a file under src/core includes a header of a layer above its own; run on
# src/core/stores, src/core/models and src/core/projections, the same check keeps the
# feature folders inside each in their order.
#
#   cmake -DROOT=<folder holding the layer folders> -DLAYER_ORDER=<order> [-DSTAMP=<file>]
#         [-DINCLUDE_PREFIX=<how includes name ROOT, "core" unless given>]
#         [-DKIND=<what a folder is called in the report, "layer" unless given>]
#         [-DROOT_PRIVATE=<headers directly in ROOT that only ROOT's own files may include, ";"- or ","-separated>]
#         -P CheckLayerIncludes.cmake
#
# LAYER_ORDER lists the layers from the bottom up, separated by ":"; siblings that may not
# include each other share a place, joined by "+" (e.g. "support:json:services+importing").
# Folders joined by "," form one room: they stand in one place and may include each other
# (records that hold each other, e.g. "people:events,workspace:shell"), while still only
# reaching the places below. A file may include headers of its own layer (or room) and of
# the layers before it. Each wrong-way
# include is reported with its file and line; a folder missing from the order is an error
# as well, so that a new layer is placed before anything is built on it. STAMP, when given,
# is touched after a clean check so the build can skip the next check until a source
# changes. Files directly in ROOT belong to no layer and may include every one (the
# stores' kernel includes every feature store); an include of a header directly in ROOT
# (the kernel's) is allowed everywhere, except of one named in ROOT_PRIVATE (the kernel's
# face and state, which the feature stores reach only through the kernel's port).

include("${CMAKE_CURRENT_LIST_DIR}/IncludeCheckReport.cmake")

if(NOT DEFINED ROOT OR NOT DEFINED LAYER_ORDER)
  message(FATAL_ERROR "CheckLayerIncludes: ROOT and LAYER_ORDER are required")
endif()

if(NOT DEFINED INCLUDE_PREFIX)
  set(INCLUDE_PREFIX "core")
endif()
if(NOT DEFINED KIND)
  set(KIND "layer")
endif()
if(DEFINED ROOT_PRIVATE)
  string(REPLACE "," ";" ROOT_PRIVATE "${ROOT_PRIVATE}")
endif()
# The prefix is a plain path ("core", "core/stores"): it holds nothing a pattern reads specially.
set(prefix_pattern "${INCLUDE_PREFIX}")

string(REPLACE ":" ";" places "${LAYER_ORDER}")
set(rank 0)
set(known_layers "")
foreach(place IN LISTS places)
  string(REPLACE "+" ";" siblings "${place}")
  foreach(sibling IN LISTS siblings)
    # A sibling is one folder or a room of folders; a room is named by its first folder.
    string(REPLACE "," ";" room "${sibling}")
    list(GET room 0 room_name)
    foreach(layer IN LISTS room)
      set(rank_of_${layer} ${rank})
      set(room_of_${layer} ${room_name})
      list(APPEND known_layers ${layer})
    endforeach()
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()
string(REPLACE ":" " → " readable_order "${LAYER_ORDER}")
string(REPLACE "+" "/" readable_order "${readable_order}")
string(REPLACE "," "&" readable_order "${readable_order}")

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.hpp" "${ROOT}/*.cpp" "${ROOT}/*.h")
list(SORT sources)

set(problems "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" layer "${source}")
  if(source STREQUAL layer)
    continue()  # a file directly in the root belongs to no layer
  endif()
  if(NOT DEFINED rank_of_${layer})
    list(APPEND problems "${ROOT}/${source}: the folder '${layer}' is not a ${KIND}, so add it to the ${KIND} order")
    continue()
  endif()
  # Every quoted include is read with its repeated slashes folded ("core//stores/…" names the
  # same header as "core/stores/…", and the compiler takes it), so a doubled slash slips past
  # nothing.
  file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(written IN LISTS includes)
    string(REGEX REPLACE "/+" "/" include "${written}")
    if(NOT include MATCHES "\"${prefix_pattern}/")
      continue()
    endif()
    string(REGEX MATCH "\"${prefix_pattern}/([^/\"]+)/" folder_part "${include}")
    if(folder_part STREQUAL "")
      # A header directly in ROOT: the kernel's, open to all but its private ones.
      string(REGEX MATCH "\"${prefix_pattern}/([^/\"]+)\"" root_part "${include}")
      set(root_header "${CMAKE_MATCH_1}")
      set(private_at -1)
      if(NOT root_part STREQUAL "" AND DEFINED ROOT_PRIVATE)
        list(FIND ROOT_PRIVATE "${root_header}" private_at)
      endif()
      if(private_at GREATER -1)
        dovede_include_problem(problems "${ROOT}" "${source}" "${written}"
          "'${root_header}' is the kernel's own, a ${KIND} reaches the kernel through its port")
      endif()
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    if(target STREQUAL layer)
      continue()
    endif()
    if(NOT DEFINED rank_of_${target})
      set(problem "includes '${INCLUDE_PREFIX}/${target}/', which is not a ${KIND}")
    elseif("${room_of_${target}}" STREQUAL "${room_of_${layer}}")
      continue()  # folders of one room hold each other's records
    elseif(NOT rank_of_${target} LESS rank_of_${layer})
      set(problem "${KIND} '${layer}' includes '${target}', which is not below it")
    else()
      continue()
    endif()
    dovede_include_problem(problems "${ROOT}" "${source}" "${written}" "${problem}")
  endforeach()
endforeach()

dovede_include_check_end(problems "include(s) against the ${KIND} order ${readable_order}")
