# Included by scripts/bench right after the top-level project(): the benchmark programs are
# declared at the end of the top-level file, once the host's libraries exist. A deferred call
# reads its arguments when it runs, so the path is kept in a variable.
set(VIMLO_BENCH_FILE "${CMAKE_CURRENT_LIST_DIR}/CMakeLists.txt")
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL include "${VIMLO_BENCH_FILE}")
