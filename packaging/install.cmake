# Where `cmake --install` puts the program and what a desktop needs to show it: the desktop
# entry, the icons in the hicolor theme, the AppStream metadata, the man page and the licence.
# The Windows build installs flat: the program looks for the WebView2 loader DLL in its own
# folder, where the zip is unpacked or the installer puts it. The stand-in loader of the Wine
# tests is a test target and never installed.
include(GNUInstallDirs)
set(VIMLO_PACKAGING_DIR "${CMAKE_CURRENT_LIST_DIR}")

if(WIN32)
    include(WebView2Loader)
    file(READ "${VIMLO_WEBVIEW2_LOADER_LICENSE}" WEBVIEW2_LOADER_LICENSE)
    configure_file("${VIMLO_PACKAGING_DIR}/windows-notices.txt"
                   "${CMAKE_BINARY_DIR}/packaging/third-party-notices.txt" @ONLY)
    configure_file("${VIMLO_PACKAGING_DIR}/README-windows.txt"
                   "${CMAKE_BINARY_DIR}/packaging/README-windows.txt" @ONLY)
    install(TARGETS zorvel-vimlo RUNTIME DESTINATION .)
    install(FILES "${VIMLO_WEBVIEW2_LOADER}" DESTINATION .)
    install(FILES "${CMAKE_BINARY_DIR}/packaging/README-windows.txt" DESTINATION .)
    install(FILES "${VIMLO_PACKAGING_DIR}/copyright" DESTINATION . RENAME copyright.txt)
    install(FILES "${CMAKE_BINARY_DIR}/packaging/third-party-notices.txt" DESTINATION .)
    # The names of the files above, which the installer records and the uninstaller removes.
    get_filename_component(loader_name "${VIMLO_WEBVIEW2_LOADER}" NAME)
    set(VIMLO_WINDOWS_PACKAGE_FILES zorvel-vimlo.exe "${loader_name}" README-windows.txt
                                    copyright.txt third-party-notices.txt)
    return()
endif()

set(app_id com.zorvel.vimlo)
install(TARGETS zorvel-vimlo RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${VIMLO_PACKAGING_DIR}/${app_id}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${VIMLO_PACKAGING_DIR}/${app_id}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 16 24 32 48 64 128 256)
    install(FILES "${CMAKE_SOURCE_DIR}/icons/${size}x${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME "${app_id}.png")
endforeach()
# The 256-pixel drawing of the 128 size, for screens scaled by two.
install(FILES "${CMAKE_SOURCE_DIR}/icons/128x128@2x.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128@2/apps"
        RENAME "${app_id}.png")
# The artwork itself, for any other size a desktop asks for.
install(FILES "${CMAKE_SOURCE_DIR}/icons/icon.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${app_id}.svg")

# Man pages and the Debian changelog are installed compressed, without a time stamp in the
# gzip header, so that the same sources give the same package.
find_program(GZIP gzip REQUIRED)
set(compressed_dir "${CMAKE_BINARY_DIR}/packaging")
function(vimlo_compressed_copy source name out)
    set(plain "${compressed_dir}/${name}")
    add_custom_command(OUTPUT "${plain}.gz"
        COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${plain}"
        COMMAND "${GZIP}" -9nf "${plain}"
        DEPENDS "${source}"
        VERBATIM)
    set(${out} "${plain}.gz" PARENT_SCOPE)
endfunction()
vimlo_compressed_copy("${VIMLO_PACKAGING_DIR}/zorvel-vimlo.1" zorvel-vimlo.1 man_page)
vimlo_compressed_copy("${VIMLO_PACKAGING_DIR}/changelog" changelog.Debian debian_changelog)
add_custom_target(vimlo_compressed_docs ALL DEPENDS "${man_page}" "${debian_changelog}")

install(FILES "${man_page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
set(doc_dir "${CMAKE_INSTALL_DATADIR}/doc/zorvel-vimlo")
install(FILES "${VIMLO_PACKAGING_DIR}/copyright" DESTINATION "${doc_dir}")
if(VIMLO_BUNDLE_TYPE STREQUAL "deb")
    install(FILES "${debian_changelog}" DESTINATION "${doc_dir}")
endif()
