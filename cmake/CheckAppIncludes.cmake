# Fails when a file under src/app includes a header it must not see.
#
#   cmake -DROOT=<the application's folder> [-DSTAMP=<file>] -P CheckAppIncludes.cmake
#
# The application's folders and what each may include besides itself:
#   platform           nothing else of the application (the core's seams, done with Qt)
#   kit                platform (every shared control: cards, buttons, backdrop, pickers)
#   screens/<screen>   its own screen, kit and platform; never another screen or the shell
#   shell              anything (the window, its menus and the router that builds screens)
# So a screen can be added, moved or removed without touching another one, and whatever
# two screens share lives in the kit. Each wrong-way include is reported with its file
# and line; a folder the check does not know is an error as well. STAMP, when given, is
# touched after a clean check so the build can skip the next check until a source changes.

include("${CMAKE_CURRENT_LIST_DIR}/IncludeCheckReport.cmake")

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "CheckAppIncludes: ROOT is required")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# The part of the application a path below ROOT belongs to: "platform", "kit", "shell",
# "screens/<screen>", or "" for a place that is none of them.
function(dovede_app_part path out)
  if(path MATCHES "^(platform|kit|shell)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^screens/([^/]+)/")
    set(${out} "screens/${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.hpp" "${ROOT}/*.cpp" "${ROOT}/*.h")
list(SORT sources)

set(problems "")
foreach(source IN LISTS sources)
  if(NOT source MATCHES "/")
    continue()  # a file directly in the root (the build's own) belongs to no part
  endif()
  dovede_app_part("${source}" part)
  if(part STREQUAL "")
    list(APPEND problems "${ROOT}/${source}: not in platform/, kit/, shell/ or a screen's own folder screens/<screen>/")
    continue()
  endif()
  # Repeated slashes are folded first: "app//screens/…" is the same header to the compiler.
  file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(written IN LISTS includes)
    string(REGEX REPLACE "/+" "/" include "${written}")
    if(NOT include MATCHES "\"app/")
      continue()
    endif()
    string(REGEX MATCH "\"app/([^\"]+)\"" unused "${include}")
    dovede_app_part("${CMAKE_MATCH_1}" target)
    if(target STREQUAL part OR part STREQUAL "shell")
      continue()
    endif()
    if(target STREQUAL "")
      set(problem "includes a header outside the application's folders")
    elseif(part STREQUAL "platform")
      set(problem "platform includes '${target}', but it includes nothing else of the application")
    elseif(part STREQUAL "kit" AND NOT target STREQUAL "platform")
      set(problem "the kit includes '${target}', but shared controls include only the kit and platform")
    elseif(part MATCHES "^screens/" AND NOT target MATCHES "^(kit|platform)$")
      set(problem "${part} includes '${target}', but a screen includes only itself, the kit and platform")
    else()
      continue()
    endif()
    dovede_include_problem(problems "${ROOT}" "${source}" "${written}" "${problem}")
  endforeach()
endforeach()

dovede_include_check_end(problems "problem(s) with the application's folders")
