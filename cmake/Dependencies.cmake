# Every library comes from a Debian package listed in scripts/deps.txt.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(AUBIO REQUIRED IMPORTED_TARGET aubio)
pkg_check_modules(EBUR128 REQUIRED IMPORTED_TARGET libebur128)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# Debian builds cpp-httplib as a shared library; its .pc carries the feature defines its ABI depends on.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
if(PH_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
find_path(STB_INCLUDE_DIR stb_truetype.h PATHS /usr/include/stb REQUIRED)

# One interface target for everything third-party; included as system headers so our -Werror does not
# judge their code.
add_library(ph_third_party INTERFACE)
target_include_directories(ph_third_party SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR} ${STB_INCLUDE_DIR})
target_link_libraries(ph_third_party INTERFACE
  PkgConfig::SDL2 PkgConfig::SNDFILE PkgConfig::AUBIO PkgConfig::LIBZIP PkgConfig::LIBCURL
  PkgConfig::SQLITE3 PkgConfig::HTTPLIB PkgConfig::GLESV2 PkgConfig::EGL nlohmann_json::nlohmann_json glm::glm Threads::Threads)
target_compile_definitions(ph_third_party INTERFACE GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL)
