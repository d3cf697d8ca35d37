# Third-party libraries, all from Debian packages (scripts/setup.sh installs them).

# Boost is used for its header-only libraries (dynamic bitsets, graphs).
find_package(Boost 1.74 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(GLEW REQUIRED)
find_package(SDL REQUIRED)

# AngelScript ships neither a pkg-config nor a CMake package file.
find_path(ANGELSCRIPT_INCLUDE_DIR angelscript.h PATH_SUFFIXES angelscript REQUIRED)
find_library(ANGELSCRIPT_LIBRARY angelscript REQUIRED)
find_library(ANGELSCRIPT_ADDON_LIBRARY angelscript-addon REQUIRED)
add_library(korv_angelscript INTERFACE)
target_include_directories(korv_angelscript INTERFACE ${ANGELSCRIPT_INCLUDE_DIR})
target_link_libraries(korv_angelscript INTERFACE ${ANGELSCRIPT_ADDON_LIBRARY} ${ANGELSCRIPT_LIBRARY})
# Debian builds AngelScript inside a namespace; the add-ons only link with this defined.
target_compile_definitions(korv_angelscript INTERFACE AS_DEBIAN_LIB)

find_path(LODEPNG_INCLUDE_DIR lodepng.h REQUIRED)
find_library(LODEPNG_LIBRARY lodepng REQUIRED)
add_library(korv_lodepng INTERFACE)
target_include_directories(korv_lodepng INTERFACE ${LODEPNG_INCLUDE_DIR})
target_link_libraries(korv_lodepng INTERFACE ${LODEPNG_LIBRARY})

find_path(SDL_MIXER_INCLUDE_DIR SDL_mixer.h PATH_SUFFIXES SDL REQUIRED)
find_library(SDL_MIXER_LIBRARY SDL_mixer REQUIRED)
add_library(korv_sdl INTERFACE)
target_include_directories(korv_sdl INTERFACE ${SDL_INCLUDE_DIR} ${SDL_MIXER_INCLUDE_DIR})
target_link_libraries(korv_sdl INTERFACE ${SDL_LIBRARY} ${SDL_MIXER_LIBRARY})

# The text renderer rasterises its fonts with FreeType from faces that fontconfig finds.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

add_library(korv_gl INTERFACE)
target_link_libraries(korv_gl INTERFACE OpenGL::GL OpenGL::GLU)
