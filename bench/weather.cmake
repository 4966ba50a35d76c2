# The weather bench makes its picture archive with our packer and BMP writer.
target_link_libraries(nuv_bench PRIVATE nuv_arcpack nuv_bmpwriter)
