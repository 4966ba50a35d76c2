# The effect benchmarks read the demo's masks and pattern strips from its Pict archive.
target_link_libraries(nuv_bench PRIVATE nuv_game)
target_compile_definitions(nuv_bench PRIVATE NUV_DEMO_DIR="${CMAKE_BINARY_DIR}/demo")
add_dependencies(nuv_bench demo)
