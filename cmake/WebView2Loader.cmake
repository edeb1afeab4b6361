# The WebView2 loader that the Windows packages ship beside the program. Its files are
# checked against third_party/webview2-loader/SHA256SUMS here, at configure time, so that a
# changed or damaged copy stops the build instead of reaching a package.
set(VIMLO_WEBVIEW2_LOADER_DIR "${CMAKE_SOURCE_DIR}/third_party/webview2-loader")
set(VIMLO_WEBVIEW2_LOADER "${VIMLO_WEBVIEW2_LOADER_DIR}/WebView2Loader.dll")
set(VIMLO_WEBVIEW2_LOADER_LICENSE "${VIMLO_WEBVIEW2_LOADER_DIR}/LICENSE.txt")

file(STRINGS "${VIMLO_WEBVIEW2_LOADER_DIR}/SHA256SUMS" sums)
if(NOT sums)
    message(FATAL_ERROR "no checksums in ${VIMLO_WEBVIEW2_LOADER_DIR}/SHA256SUMS")
endif()
foreach(line IN LISTS sums)
    if(NOT line MATCHES "^([0-9a-f]+)  (.+)$")
        message(FATAL_ERROR "unreadable line in ${VIMLO_WEBVIEW2_LOADER_DIR}/SHA256SUMS: ${line}")
    endif()
    set(expected "${CMAKE_MATCH_1}")
    set(file "${VIMLO_WEBVIEW2_LOADER_DIR}/${CMAKE_MATCH_2}")
    file(SHA256 "${file}" actual)
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR "${file} has sha256 ${actual}, not ${expected} as SHA256SUMS says")
    endif()
endforeach()
# Re-check whenever a file or the sums change.
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${VIMLO_WEBVIEW2_LOADER_DIR}/SHA256SUMS" "${VIMLO_WEBVIEW2_LOADER}"
             "${VIMLO_WEBVIEW2_LOADER_LICENSE}")
