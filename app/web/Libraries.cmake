# The libraries of the browser build under the names the desktop's CMake uses, from the folder that
# scripts/web-deps.sh fills with Debian's sources built by emscripten (and the header-only ones).
# OpenAL and OpenGL ES are emscripten's own (Web Audio, WebGL 2); there are no threads.
set(_web_cache "$ENV{XDG_CACHE_HOME}")
if(NOT _web_cache)
  set(_web_cache "$ENV{HOME}/.cache")
endif()
if(DEFINED ENV{EMBERLEAP_WEB_DEPS})
  set(_web_cache_dir "$ENV{EMBERLEAP_WEB_DEPS}")
else()
  set(_web_cache_dir "${_web_cache}/emberleap-web")
endif()
set(EMBERLEAP_WEB_DEPS "${_web_cache_dir}" CACHE PATH "The folder scripts/web-deps.sh builds the browser's libraries into")
set(_web_prefix ${EMBERLEAP_WEB_DEPS}/prefix)
if(NOT EXISTS ${_web_prefix}/.complete)
  message(FATAL_ERROR "no browser libraries in ${_web_prefix}: run scripts/web-deps.sh first")
endif()

function(_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDE;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set(libs)
  foreach(lib ${L_LIBS})
    if(lib MATCHES "^-")
      list(APPEND libs ${lib})
    else()
      list(APPEND libs ${_web_prefix}/lib/${lib})
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDE}"
                                           INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

# SDL's folder goes on the include path as a plain one (-I): emscripten puts headers of its own under
# the name SDL.h among the system ones, ahead of every -isystem folder.
add_library(emberleap_web_sdl2 INTERFACE)
target_include_directories(emberleap_web_sdl2 INTERFACE ${_web_prefix}/include/SDL2)
target_link_libraries(emberleap_web_sdl2 INTERFACE ${_web_prefix}/lib/libSDL2.a)
add_library(PkgConfig::SDL2 ALIAS emberleap_web_sdl2)
add_library(emberleap_web_sdl2_ttf INTERFACE)
target_link_libraries(emberleap_web_sdl2_ttf INTERFACE emberleap_web_sdl2 ${_web_prefix}/lib/libSDL2_ttf.a
                      ${_web_prefix}/lib/libfreetype.a ${_web_prefix}/lib/libz.a)
add_library(PkgConfig::SDL2TTF ALIAS emberleap_web_sdl2_ttf)
_web_library(PkgConfig::BOX2D INCLUDE ${_web_prefix}/include LIBS libbox2d.a)
_web_library(PkgConfig::OPENAL LIBS -lopenal)
_web_library(nlohmann_json::nlohmann_json INCLUDE ${_web_prefix}/include)
_web_library(ZLIB::ZLIB INCLUDE ${_web_prefix}/include LIBS libz.a)
_web_library(Threads::Threads)
set(STB_INCLUDE_DIR ${_web_prefix}/include/stb)
set(GLM_INCLUDE_DIR ${_web_prefix}/include)
set(GLES_LIBRARY "")

# What the browser's compiler lacks (<coroutine>, floating-point from_chars, AL/alext.h) comes from
# one folder of stand-in headers, ahead of the system's.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/engine/platform/web/compat)
# Each coroutine is told that std::experimental's will go in a later clang: known, and this one has it.
add_compile_options(-Wno-deprecated-experimental-coroutine)
