# Brotli, JSON and GoogleTest for the native build and for the mingw-w64 cross build.

if(CMAKE_CROSSCOMPILING)
    # Debian ships no mingw Brotli: the decoder is built from Debian's source package,
    # which scripts/setup fetches into .deps/brotli.
    set(VIMLO_BROTLI_SOURCE "${CMAKE_SOURCE_DIR}/.deps/brotli" CACHE PATH "Brotli source tree")
    if(NOT EXISTS "${VIMLO_BROTLI_SOURCE}/c/dec/decode.c")
        message(FATAL_ERROR "Brotli sources not found in ${VIMLO_BROTLI_SOURCE}; run scripts/setup")
    endif()
    file(GLOB brotli_sources "${VIMLO_BROTLI_SOURCE}/c/common/*.c" "${VIMLO_BROTLI_SOURCE}/c/dec/*.c")
    add_library(brotlidec STATIC ${brotli_sources})
    target_include_directories(brotlidec SYSTEM PUBLIC "${VIMLO_BROTLI_SOURCE}/c/include")
    target_compile_options(brotlidec PRIVATE -w)
    add_library(Vimlo::BrotliDecoder ALIAS brotlidec)

    # nlohmann-json is header-only; expose just its folder so the cross compiler does not
    # see the host's other headers.
    set(json_include "${CMAKE_BINARY_DIR}/third-party/include")
    file(MAKE_DIRECTORY "${json_include}")
    file(CREATE_LINK /usr/include/nlohmann "${json_include}/nlohmann" SYMBOLIC)
    add_library(vimlo_json INTERFACE)
    target_include_directories(vimlo_json SYSTEM INTERFACE "${json_include}")
    add_library(Vimlo::Json ALIAS vimlo_json)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(BROTLIDEC REQUIRED IMPORTED_TARGET libbrotlidec)
    pkg_check_modules(BROTLIENC REQUIRED IMPORTED_TARGET libbrotlienc)
    add_library(Vimlo::BrotliDecoder ALIAS PkgConfig::BROTLIDEC)
    find_package(nlohmann_json 3 REQUIRED)
    add_library(Vimlo::Json ALIAS nlohmann_json::nlohmann_json)
endif()

if(VIMLO_BUILD_TESTS)
    # GoogleTest from Debian's sources, so the same version serves both builds.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
endif()
