# Helpers shared by the folders' CMakeLists.

# The sources of a folder, found anew when files are added.
function(nuv_sources out)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Pixel kernels and other per-frame code stay optimised in Debug builds:
# an unoptimised blit misses the frame budget.
function(nuv_optimise_sources)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-O2")
endfunction()
