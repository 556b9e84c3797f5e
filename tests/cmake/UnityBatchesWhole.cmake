# Fails when a unity batch of the last build compiled only in parts: the compiler launcher
# leaves "<object>.split" beside such a batch's object, naming the sources' clash.
# Usage: cmake -DBUILD_DIR=<build folder> -P UnityBatchesWhole.cmake
file(GLOB_RECURSE markers "${BUILD_DIR}/*.o.split")
if(markers)
  set(report "")
  foreach(marker IN LISTS markers)
    file(READ "${marker}" text)
    file(RELATIVE_PATH name "${BUILD_DIR}" "${marker}")
    string(APPEND report "${name}:\n${text}\n")
  endforeach()
  message(FATAL_ERROR "Unity batches that compile only in parts (give the clashing helpers names of their own):\n${report}")
endif()
