# Cross-compiling for 64-bit Windows with Debian's mingw-w64, for the game and the libraries it
# links. QZ_WINLIBS lists the folders where those libraries were installed (winlibs.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The POSIX-threads flavour of the compilers: its C++ library has std::thread and std::mutex,
# which the win32 flavour of GCC 12 lacks and libopenmpt uses.
set(QZ_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QZ_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QZ_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${QZ_MINGW}-windres)

# Headers, libraries and packages come from the cross compiler's own folder and the libraries'
# folders only, never from the build machine's /usr.
set(QZ_WINLIBS "" CACHE STRING "Folders of the cross-built libraries, separated by ;")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QZ_WINLIBS)
set(CMAKE_FIND_ROOT_PATH /usr/${QZ_MINGW} ${QZ_WINLIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the libraries' own .pc files, with the libraries they need in a static link.
set(qz_pcdirs "")
foreach(dir ${QZ_WINLIBS})
  list(APPEND qz_pcdirs ${dir}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" qz_pcdirs "${qz_pcdirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${qz_pcdirs}")
set(ENV{PKG_CONFIG_PATH} "")
unset(ENV{PKG_CONFIG_SYSROOT_DIR})
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH OFF)
set(PKG_CONFIG_ARGN --static)
