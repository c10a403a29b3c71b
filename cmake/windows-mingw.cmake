# Cross-build for 64-bit Windows with Debian's mingw-w64, posix threads variant (std::thread and
# <mutex> need it). Libraries come from the prefix filled by scripts/windows/dependances.sh, given
# as VXG_WINDOWS_PREFIXE (or the environment variable of that name).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_cible x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_cible}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_cible}-g++-posix)
set(CMAKE_RC_COMPILER ${_cible}-windres)

if(NOT VXG_WINDOWS_PREFIXE AND DEFINED ENV{VXG_WINDOWS_PREFIXE})
  set(VXG_WINDOWS_PREFIXE $ENV{VXG_WINDOWS_PREFIXE})
endif()
if(NOT VXG_WINDOWS_PREFIXE)
  message(FATAL_ERROR "VXG_WINDOWS_PREFIXE is not set: run scripts/windows/dependances.sh (make windows does)")
endif()
# try_compile projects read this file again and need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VXG_WINDOWS_PREFIXE)

set(CMAKE_FIND_ROOT_PATH ${VXG_WINDOWS_PREFIXE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} ${VXG_WINDOWS_PREFIXE}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Everything static, the compiler's own runtime included: the .exe files run without DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# CTest runs each test program through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine.sh)
