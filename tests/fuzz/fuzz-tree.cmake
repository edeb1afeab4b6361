# Included by the linux-fuzz preset right after the top-level project(): the fuzz targets
# are declared at the end of the top-level file, once the libraries they link exist.
enable_testing()
# A deferred call reads its arguments when it runs, so the path is kept in a variable.
set(VIMLO_FUZZ_TARGETS_FILE "${CMAKE_CURRENT_LIST_DIR}/CMakeLists.txt")
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL include "${VIMLO_FUZZ_TARGETS_FILE}")
