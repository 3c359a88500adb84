# One library per layer. Each globs its own folders, so adding a source
# file to a layer's folder is all it takes. The test build makes them shared:
# dozens of test programs then link one copy of the engine instead of each
# carrying its own.
if(GAME_SHARED_LAYERS)
  set(GAME_LAYER_KIND SHARED)
else()
  set(GAME_LAYER_KIND STATIC)
endif()

function(game_layer name)
  cmake_parse_arguments(L "" "" "DIRS;RECURSIVE_DIRS;EXCLUDE;FILES;DEPS" ${ARGN})
  set(sources)
  foreach(dir ${L_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir ${L_RECURSIVE_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern ${L_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  # Single files that live in another layer's folder.
  foreach(file ${L_FILES})
    list(APPEND sources ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  if(NOT sources)
    # A layer whose folders hold no source yet still links.
    set(sources ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${name} ${GAME_LAYER_KIND} ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()

# The OS layer: SDL2 and POSIX in place of the Windows services.
game_layer(game_os
  DIRS platform/os
  DEPS PkgConfig::SDL2 OpenGL::GL Threads::Threads)
# The build's date and time name the single-instance lock. They live in a
# generated header that only the lock's source includes, rewritten when a
# source of the program changes: a new configure alone recompiles nothing.
file(GLOB_RECURSE game_stamp_inputs CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h
  ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/platform/*.h
  ${CMAKE_SOURCE_DIR}/_sdk/*.cpp ${CMAKE_SOURCE_DIR}/_sdk/*.c ${CMAKE_SOURCE_DIR}/_sdk/*.h
  ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
  ${CMAKE_SOURCE_DIR}/startup/*.cpp ${CMAKE_SOURCE_DIR}/startup/*.h)
set(game_stamp ${CMAKE_BINARY_DIR}/generated/BuildStamp.h)
add_custom_command(OUTPUT ${game_stamp}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${game_stamp} -P ${CMAKE_SOURCE_DIR}/cmake/BuildStamp.cmake
  DEPENDS ${game_stamp_inputs} ${CMAKE_SOURCE_DIR}/cmake/BuildStamp.cmake
  COMMENT "Stamping the build's date and time"
  VERBATIM)
target_sources(game_os PRIVATE ${game_stamp})
target_include_directories(game_os PRIVATE ${CMAKE_BINARY_DIR}/generated)

# Engine core: log, containers, strings, files, archives, XML, save stream.
# The running transformations sit beside them but draw through the scene
# layer's blit parameters, so they belong to that layer.
game_layer(game_core
  DIRS engine/core engine/core/xmldata engine/main/Logger platform/resource
  EXCLUDE "/engine/core/OTransformation(Manager)?\\.cpp$"
  DEPS game_os PkgConfig::TINYXML PkgConfig::MINIZIP ZLIB::ZLIB)

# Engine platform layer: window, pictures, batches, images, text, video.
game_layer(game_platform
  DIRS platform platform/gl platform/d3d platform/image platform/text platform/video platform/input
  DEPS game_d3d game_core game_os PNG::PNG JPEG::JPEG OpenGL::GL PkgConfig::FREETYPE
       PkgConfig::OGG PkgConfig::THEORA)

# The particle kit: .ptk effect files, emitters and their drawing through a
# device the program hands in. Its graphics adaptor (common/) belongs to the
# scene layer.
game_layer(game_particles
  DIRS _sdk/particles
  DEPS game_platform game_core PkgConfig::TINYXML)

# The Direct3D-like device over OpenGL: runtime, device, its null and GL
# backends.
game_layer(game_d3d
  DIRS _sdk/d3d _sdk/d3d/null _sdk/d3d/gl
  DEPS PkgConfig::SDL2 OpenGL::GL)

# The sound kit: sources, sounds and the mixer over SDL2_mixer, Ogg Vorbis
# through libvorbisfile.
game_layer(game_soundkit
  DIRS _sdk/soundkit
  DEPS game_core PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::VORBISFILE)

# Scene and media layer: everything of engine/ that the core does not keep
# (engine object, images, scenes, models, resources, sound, video, effects,
# widgets), the layered bitmap fonts, which draw through its images, and the
# particle kit's graphics device over its pictures and batches.
game_layer(game_scene
  DIRS _sdk/Pellor _sdk/particles/common
  RECURSIVE_DIRS engine
  EXCLUDE "/engine/core/[^/]+$" "/engine/core/xmldata/" "/engine/main/Logger/"
  FILES engine/core/OTransformation.cpp engine/core/OTransformationManager.cpp
  DEPS game_particles game_platform game_soundkit game_core game_os)

# The Lua kit: a thin wrapper over Lua 5.1 for the script systems.
game_layer(game_luakit
  DIRS _sdk/luakit
  DEPS PkgConfig::LUA)

# The game: worlds, game play, GUI, scripts, menus, over the engine layers.
game_layer(game_logic
  RECURSIVE_DIRS game
  DEPS game_scene game_luakit)
