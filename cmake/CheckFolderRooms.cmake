# Fails when a source folder holds more files directly than a newcomer can scan, or when
# a file stands at the root of the core's stores/ without being one of the kernel's.
#
#   cmake -DROOT=<folder> [-DFOLDERS=<folders under ROOT, ";"-separated; default ".">]
#         [-DMAX_FILES=<n; default 60>] [-DKERNEL_FOLDER=<folder under ROOT>
#         -DKERNEL_FILES=<file names, "," or ";"-separated>] [-DSTAMP=<file>] -P CheckFolderRooms.cmake
#
# A subsystem's files go to a subfolder named after it, so a folder that fills up is a
# folder whose files have not found their rooms yet. The stores root is the kernel alone:
# a feature's store, port or helper placed there is named, with where it belongs instead.

cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...) in script mode
include("${CMAKE_CURRENT_LIST_DIR}/IncludeCheckReport.cmake")

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "CheckFolderRooms: ROOT is required")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
if(NOT DEFINED FOLDERS)
  set(FOLDERS ".")
endif()
if(NOT DEFINED MAX_FILES)
  set(MAX_FILES 60)
endif()

set(problems "")
foreach(folder IN LISTS FOLDERS)
  set(base "${ROOT}/${folder}")
  if(folder STREQUAL ".")
    set(base "${ROOT}")
  endif()
  file(GLOB_RECURSE all LIST_DIRECTORIES false "${base}/*.cpp" "${base}/*.hpp" "${base}/*.h")
  set(dirs "")
  foreach(path IN LISTS all)
    get_filename_component(dir "${path}" DIRECTORY)
    list(APPEND dirs "${dir}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  list(SORT dirs)
  foreach(dir IN LISTS dirs)
    file(GLOB direct LIST_DIRECTORIES false "${dir}/*.cpp" "${dir}/*.hpp" "${dir}/*.h")
    list(LENGTH direct count)
    if(count GREATER MAX_FILES)
      list(APPEND problems "${dir}: holds ${count} source files directly (at most ${MAX_FILES}): group them in subfolders by feature")
    endif()
  endforeach()
endforeach()

if(DEFINED KERNEL_FOLDER)
  string(REPLACE "," ";" KERNEL_FILES "${KERNEL_FILES}")
  file(GLOB direct LIST_DIRECTORIES false RELATIVE "${ROOT}/${KERNEL_FOLDER}"
    "${ROOT}/${KERNEL_FOLDER}/*.cpp" "${ROOT}/${KERNEL_FOLDER}/*.hpp" "${ROOT}/${KERNEL_FOLDER}/*.h")
  list(SORT direct)
  foreach(name IN LISTS direct)
    if(NOT name IN_LIST KERNEL_FILES)
      list(APPEND problems "${ROOT}/${KERNEL_FOLDER}/${name}: not a kernel file: the stores root holds only the kernel, a feature's files go to stores/<feature>/ and machinery to storage/ or sync/")
    endif()
  endforeach()
endif()

dovede_include_check_end(problems "problem(s) with the folders' rooms")
