# The zoom benchmarks compare against pixman's transformed composite.
if(NOT TARGET PkgConfig::PIXMAN)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
endif()
target_link_libraries(nuv_bench PRIVATE PkgConfig::PIXMAN)
