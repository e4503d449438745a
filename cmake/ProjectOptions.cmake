# Warning and sanitizer flags for our own targets only (third-party headers are SYSTEM).
add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE -Wall -Wextra)
if(WERROR)
  target_compile_options(project_options INTERFACE -Werror)
endif()
# The code reports bad input by exceptions; WebAssembly builds need catching turned on.
if(EMSCRIPTEN)
  # Its C++ library has coroutines only under std::experimental (named in std by a header of
  # the web libraries), which clang 14 warns of.
  target_compile_options(project_options INTERFACE -fexceptions -Wno-deprecated-experimental-coroutine)
  target_link_options(project_options INTERFACE -fexceptions)
endif()
if(SANITIZE)
  target_compile_options(project_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()

# One static library per layer, built from every source file in its folder tree, so a
# new subsystem folder needs no edit here.
function(add_layer_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE project_options)
endfunction()

# Components and states register themselves from static initialisers beside their classes;
# an executable pulls in every object of its layers so none of those registrations is dropped.
function(link_layers target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  set(whole "")
  foreach(lib ${ARGN})
    list(APPEND whole $<TARGET_FILE:${lib}>)
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${whole} "LINKER:--no-whole-archive")
  add_dependencies(${target} ${ARGN})
endfunction()
