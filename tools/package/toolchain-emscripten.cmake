# Compiling for the browser with Debian's Emscripten, for the game and the libraries it links.
# QZ_WEBLIBS lists the folders where those libraries were installed (weblibs.sh).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Configure checks run what they build, as emcmake has them do, under the machine's node. This
# Emscripten's loader mistakes a file for a URL when node offers fetch, so node is asked not to.
find_program(QZ_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QZ_NODE} --no-experimental-fetch)

# C++ exceptions are caught, as on the desktop: libopenmpt reports a spoilt module by throwing,
# and the decoders catch a failed allocation. Every object and the link need the same flag.
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# Headers, libraries and packages come from Emscripten's own sysroot and the libraries' folders
# only, never from the build machine's /usr.
set(QZ_WEBLIBS "" CACHE STRING "Folders of the cross-built libraries, separated by ;")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QZ_WEBLIBS)
list(APPEND CMAKE_FIND_ROOT_PATH ${QZ_WEBLIBS})

# pkg-config reads the libraries' own .pc files, with the libraries they need in a static link.
set(qz_pcdirs "")
foreach(dir ${QZ_WEBLIBS})
  list(APPEND qz_pcdirs ${dir}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" qz_pcdirs "${qz_pcdirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${qz_pcdirs}")
set(ENV{PKG_CONFIG_PATH} "")
unset(ENV{PKG_CONFIG_SYSROOT_DIR})
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH OFF)
set(PKG_CONFIG_ARGN --static)
