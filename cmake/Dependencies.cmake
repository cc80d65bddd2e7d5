# Every dependency comes from Debian's packages; nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

# Recast/Detour ship neither a CMake config nor a pkg-config file on Debian 12.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)

add_library(bellhop_glm INTERFACE)
target_link_libraries(bellhop_glm INTERFACE glm::glm)
target_compile_definitions(bellhop_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
add_library(bellhop::glm ALIAS bellhop_glm)

add_library(bellhop_libs INTERFACE)
target_include_directories(bellhop_libs SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(bellhop_libs INTERFACE
  SQLite::SQLite3 nlohmann_json::nlohmann_json spdlog::spdlog CLI11::CLI11 box2d::box2d
  ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB} Threads::Threads)
add_library(bellhop::libs ALIAS bellhop_libs)

add_library(bellhop_window_libs INTERFACE)
target_include_directories(bellhop_window_libs SYSTEM INTERFACE ${STB_INCLUDE_DIR})
target_link_libraries(bellhop_window_libs INTERFACE PkgConfig::IMGUI PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::EPOXY
  PkgConfig::FONTCONFIG)
add_library(bellhop::window_libs ALIAS bellhop_window_libs)
