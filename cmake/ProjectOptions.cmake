# Warning and sanitizer flags for our own targets only (third-party headers are SYSTEM).
add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE -Wall -Wextra)
if(WERROR)
  target_compile_options(project_options INTERFACE -Werror)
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
  # Component types register themselves from static objects in their own files, which
  # nothing else may reference (a type only named in scene files): link every object of
  # the layer into whatever uses it, or the linker drops those registrations.
  target_link_options(${name} INTERFACE
    "LINKER:--whole-archive,$<TARGET_FILE:${name}>,--no-whole-archive")
endfunction()
