# The blend benchmarks run beside pixman's composites and SDL2's blended blit.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::PIXMAN)
  pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
endif()
if(NOT TARGET PkgConfig::SDL2)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()
target_link_libraries(nuv_bench PRIVATE PkgConfig::PIXMAN PkgConfig::SDL2)
