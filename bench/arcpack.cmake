# The archive benchmarks build their archives with our packer.
target_link_libraries(nuv_bench PRIVATE nuv_arcpack)
