# The embed-content tool runs at build time, so it is always built for the build machine.
if(CMAKE_CROSSCOMPILING)
    include(ExternalProject)
    set(embed_tool_dir "${CMAKE_BINARY_DIR}/host-tools/embed-content")
    ExternalProject_Add(embed_content_host
        SOURCE_DIR "${CMAKE_SOURCE_DIR}/tools/embed-content"
        BINARY_DIR "${embed_tool_dir}"
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS "${embed_tool_dir}/embed-content")
    set(VIMLO_EMBED_TOOL "${embed_tool_dir}/embed-content")
    set(VIMLO_EMBED_TOOL_TARGET embed_content_host)
else()
    add_subdirectory("${CMAKE_SOURCE_DIR}/tools/embed-content" "${CMAKE_BINARY_DIR}/tools/embed-content")
    set(VIMLO_EMBED_TOOL "$<TARGET_FILE:embed-content>")
    set(VIMLO_EMBED_TOOL_TARGET embed-content)
endif()

# A file that changes whenever FILES, the list of a folder's files, changes: embedding
# depends on it, so a file taken out of the folder is taken out of the program too.
function(vimlo_file_list_stamp stamp files)
    string(REPLACE ";" "\n" listing "${files}")
    file(CONFIGURE OUTPUT "${stamp}" CONTENT "${listing}\n")
endfunction()

# A static library holding `compiledContent()`: every file of FOLDER, Brotli-compressed,
# with "@SERVICE_HOST@" replaced by the configured service host.
function(vimlo_add_content_library target folder)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${folder}/*")
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
    vimlo_file_list_stamp("${base}.files" "${files}")
    add_custom_command(OUTPUT "${base}.cpp"
        COMMAND "${VIMLO_EMBED_TOOL}" --mode content --input "${folder}" --output "${base}"
                --function compiledContent --define "SERVICE_HOST=${VIMLO_SERVICE_HOST}"
        DEPENDS ${files} "${base}.files" ${VIMLO_EMBED_TOOL_TARGET}
        COMMENT "Compressing ${folder} into the content store"
        VERBATIM)
    add_library(${target} STATIC "${base}.cpp")
    target_link_libraries(${target} PUBLIC vimlo_content)
endfunction()

# A static library and header "<target>.h" declaring one std::string_view per file of FOLDER.
function(vimlo_add_text_library target folder)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${folder}/*")
    set(base "${CMAKE_CURRENT_BINARY_DIR}/generated/${target}")
    vimlo_file_list_stamp("${base}.files" "${files}")
    add_custom_command(OUTPUT "${base}.cpp" "${base}.h"
        COMMAND "${VIMLO_EMBED_TOOL}" --mode text --input "${folder}" --output "${base}"
        DEPENDS ${files} "${base}.files" ${VIMLO_EMBED_TOOL_TARGET}
        COMMENT "Embedding ${folder}"
        VERBATIM)
    add_library(${target} STATIC "${base}.cpp")
    target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_BINARY_DIR}/generated")
endfunction()
