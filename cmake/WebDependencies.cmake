# The libraries of the web build, under the same target names as the desktop build's, so the
# layers link the same way. WEB_DEPS is the prefix scripts/web-deps.sh installed into.
set(WEB_DEPS "" CACHE PATH "Libraries built for WebAssembly (scripts/web-deps.sh)")
if(NOT EXISTS "${WEB_DEPS}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "WEB_DEPS (${WEB_DEPS}) has no web libraries: run ./play --web")
endif()

function(web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(lib ${ARGN})
    list(APPEND libs "${WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  target_link_libraries(${target} INTERFACE ${libs})
endfunction()

web_library(SQLite::SQLite3 sqlite3)
web_library(PkgConfig::BULLET BulletSoftBody BulletDynamics BulletCollision LinearMath)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE "${WEB_DEPS}/include/bullet")
web_library(recast DetourTileCache DetourCrowd Detour Recast)
target_include_directories(recast SYSTEM INTERFACE "${WEB_DEPS}/include/recastnavigation")
web_library(SDL2::SDL2 SDL2)
# SDL's headers are included as <SDL2/SDL.h>.
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE "${WEB_DEPS}/include")
# WebGL 2 stands in for OpenGL; GLEW has no part in it.
add_library(GLEW::GLEW INTERFACE IMPORTED GLOBAL)
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
target_link_options(OpenGL::GL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# Single-threaded: a page served over plain http (a phone on the local network) gets no
# shared memory, so the job system runs its work on the calling thread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

add_library(headeronly INTERFACE)
target_include_directories(headeronly SYSTEM INTERFACE "${WEB_DEPS}/include" "${WEB_DEPS}/include/stb")
target_compile_definitions(headeronly INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# Optimised for size: clang 14 (Debian's emscripten) crashes splitting some of our coroutines
# at -O2 and -O3, and a phone downloads less.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
