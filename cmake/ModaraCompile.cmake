# Warnings and sanitizers shared by every target of the project.
add_library(modara_options INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(modara_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
endif()
if(WIN32)
  target_compile_definitions(modara_options INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE)
endif()
if(MODARA_SANITIZE)
  add_compile_options(-fsanitize=${MODARA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${MODARA_SANITIZE})
endif()

# Adds a static library of the project; every library links modara_options.
function(modara_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC modara_options)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
