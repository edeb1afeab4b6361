# Packages: a .deb for Debian 12 (scripts/package) and, from the Windows build, a zip.
set(CPACK_PACKAGE_NAME zorvel-vimlo)
set(CPACK_PACKAGE_VENDOR "Zorvel Vimlo developers")
set(CPACK_PACKAGE_CONTACT "Zorvel Vimlo developers <dev@zorvel-vimlo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop client for the Zorvel Vimlo service")
# Lines under 80 columns, as Debian's package descriptions are shown in terminals.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Zorvel Vimlo opens the Zorvel Vimlo web service in a window of its own.\n"
    "While it checks that the service answers, it shows a small start page in\n"
    "Persian; once the service is reachable, the window shows the service's web\n"
    "application. When the service cannot be reached, the start page says so\n"
    "and offers a button to try again.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Packages go to a folder of their own, not among the build's files.
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/packages")

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME "zorvel-vimlo-${PROJECT_VERSION}-windows-x86_64")
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
    set(CPACK_DEBIAN_PACKAGE_SECTION web)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The libraries come from the binary itself (dpkg-shlibdeps); the engine brings its
    # sandbox along. The start page is Persian: a font with its letters is recommended.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core | fonts-farsiweb")
endif()

include(CPack)
