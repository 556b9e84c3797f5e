# The memory a build on this machine may use, in MiB: the machine's physical memory, or less
# when a control group (a container, a systemd slice, a CI runner's limit) caps the process
# that configures. A build sized by the machine's memory alone runs as many large compiles
# as the machine holds, and a capped one is then killed halfway through.
#
# Sets DOVEDE_BUILD_MEMORY_MIB (a cache entry, so a build folder keeps the figure it was
# configured with; give -DDOVEDE_BUILD_MEMORY_MIB=<n> to size a build for another machine).

function(dovede_control_group_limit_mib out)
  set(limit "")
  if(EXISTS "/proc/self/cgroup")
    file(STRINGS "/proc/self/cgroup" groups)
    foreach(group IN LISTS groups)
      # "0::/path" (a unified hierarchy) or "N:memory:/path" (the memory controller's own).
      if(group MATCHES "^0::(.*)$")
        set(path "${CMAKE_MATCH_1}")
        set(root "/sys/fs/cgroup")
        set(file_name "memory.max")
      elseif(group MATCHES "^[0-9]+:([^:]*,)?memory(,[^:]*)?:(.*)$")
        set(path "${CMAKE_MATCH_3}")
        set(root "/sys/fs/cgroup/memory")
        set(file_name "memory.limit_in_bytes")
      else()
        continue()
      endif()
      # A limit anywhere up the hierarchy applies to the process.
      while(TRUE)
        set(limit_file "${root}${path}/${file_name}")
        if(EXISTS "${limit_file}")
          file(READ "${limit_file}" value)
          string(STRIP "${value}" value)
          # "max", or a figure past any real memory (the kernel's "unlimited"), caps nothing.
          # The length check keeps the figure within CMake's 64-bit arithmetic.
          string(LENGTH "${value}" digits)
          if(value MATCHES "^[0-9]+$" AND digits LESS 16)
            math(EXPR mib "${value} / 1048576")
            if(limit STREQUAL "" OR mib LESS limit)
              set(limit "${mib}")
            endif()
          endif()
        endif()
        if(path STREQUAL "/" OR path STREQUAL "")
          break()
        endif()
        get_filename_component(path "${path}" DIRECTORY)
      endwhile()
    endforeach()
  endif()
  set(${out} "${limit}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED DOVEDE_BUILD_MEMORY_MIB)
  cmake_host_system_information(RESULT dovede_physical_mib QUERY TOTAL_PHYSICAL_MEMORY)
  dovede_control_group_limit_mib(dovede_group_mib)
  set(dovede_memory_mib "${dovede_physical_mib}")
  if(NOT dovede_group_mib STREQUAL "" AND dovede_group_mib LESS dovede_memory_mib)
    set(dovede_memory_mib "${dovede_group_mib}")
  endif()
  set(DOVEDE_BUILD_MEMORY_MIB "${dovede_memory_mib}" CACHE STRING
      "Memory the build may use, in MiB (default: the machine's, or its control group's limit)")
endif()
