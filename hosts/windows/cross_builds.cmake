# The two Windows builds, each a separate configuration of this source tree
# with a MinGW-w64 toolchain file (see modules.cmake), built with every build
# of this tree:
#   build/windows/x64/<name>.mexw64, build/windows/x86/<name>.mexw32  the deliverables
#   build/windows/stand-ins/<width>/                                   libmx.dll, libmwlapack.dll, case_host.exe
include(ExternalProject)

set(WINDOWS_WIDTHS x64 x86)
set(WINDOWS_TOOLCHAIN_x64 ${CMAKE_CURRENT_LIST_DIR}/toolchain-x86_64.cmake)
set(WINDOWS_TOOLCHAIN_x86 ${CMAKE_CURRENT_LIST_DIR}/toolchain-i686.cmake)
set(WINDOWS_TOOL_PREFIX_x64 x86_64-w64-mingw32)
set(WINDOWS_TOOL_PREFIX_x86 i686-w64-mingw32)
set(WINDOWS_SUFFIX_x64 .mexw64)
set(WINDOWS_SUFFIX_x86 .mexw32)

foreach(width ${WINDOWS_WIDTHS})
  # Fails here, with the compiler's name, when scripts/install-deps.sh has not run.
  find_program(WINDOWS_COMPILER_${width} ${WINDOWS_TOOL_PREFIX_${width}}-g++-win32 REQUIRED)
  find_program(WINDOWS_OBJDUMP_${width} ${WINDOWS_TOOL_PREFIX_${width}}-objdump REQUIRED)
  ExternalProject_Add(windows_${width}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    PREFIX ${CMAKE_BINARY_DIR}/windows/cross-${width}
    BINARY_DIR ${CMAKE_BINARY_DIR}/windows/cross-${width}/build
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${WINDOWS_TOOLCHAIN_${width}}
               -DCMAKE_BUILD_TYPE=Release
               -DWINDOWS_OUTPUT_DIR=${CMAKE_BINARY_DIR}/windows/${width}
               -DWINDOWS_STAND_IN_DIR=${CMAKE_BINARY_DIR}/windows/stand-ins/${width}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
endforeach()
