# The sound benchmarks synthesise and encode their music with our own tool library.
target_link_libraries(nuv_bench PRIVATE nuv_sound nuv_soundgen)
