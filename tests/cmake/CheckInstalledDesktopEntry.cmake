# Installs the desktop's part of a build (the entry and its icon) into an empty folder and
# checks that the icon the installed entry names lies where desktops look for it.
#
#   cmake -DBUILD=<build folder> -DPREFIX=<empty folder to install into> -P CheckInstalledDesktopEntry.cmake

file(REMOVE_RECURSE "${PREFIX}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" --component desktop
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Installing the desktop's part failed:\n${output}")
endif()

set(entry "${PREFIX}/share/applications/dovede.desktop")
if(NOT EXISTS "${entry}")
  message(FATAL_ERROR "The install holds no desktop entry at ${entry}")
endif()
file(STRINGS "${entry}" icon_lines REGEX "^Icon=")
list(LENGTH icon_lines icon_count)
if(NOT icon_count EQUAL 1)
  message(FATAL_ERROR "The desktop entry names ${icon_count} icons, not one")
endif()
string(REGEX REPLACE "^Icon=" "" icon "${icon_lines}")
if(icon STREQUAL "" OR icon MATCHES "[/.]")
  message(FATAL_ERROR "The desktop entry's icon '${icon}' is not a theme icon's name")
endif()
set(drawing "${PREFIX}/share/icons/hicolor/scalable/apps/${icon}.svg")
if(NOT EXISTS "${drawing}")
  message(FATAL_ERROR "The desktop entry names the icon '${icon}', but the install holds no ${drawing}")
endif()
file(READ "${drawing}" head LIMIT 200)
if(NOT head MATCHES "<svg")
  message(FATAL_ERROR "${drawing} is not an SVG drawing")
endif()
file(REMOVE_RECURSE "${PREFIX}")
