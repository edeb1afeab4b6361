# Packages: a .deb for Debian 12 (scripts/package) and, from the Windows build, a zip and a
# per-user installer.
set(CPACK_PACKAGE_NAME zorvel-vimlo)
# The publisher, as the program's own version block names its company.
set(CPACK_PACKAGE_VENDOR "Zorvel Vimlo")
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
    set(CPACK_GENERATOR ZIP NSIS)
    # The program is stripped when it is linked (src/CMakeLists.txt): mingw-w64's strip
    # would write the time into it, and the zip's and the installer's copies would differ.
    set(CPACK_STRIP_FILES OFF)
    # Each generator's file name is set at packaging time (windows-packages.cmake).
    set(CPACK_VIMLO_FILE_NAME "zorvel-vimlo-${PROJECT_VERSION}-windows-x86_64")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_VIMLO_FILE_NAME}")
    set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/windows-packages.cmake")
    # The installer is made from packaging/nsis/NSIS.template.in, not CPack's own.
    set(CPACK_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/nsis")
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "Zorvel Vimlo")
    set(CPACK_VIMLO_ICON "${CMAKE_SOURCE_DIR}/icons/icon.ico")
    set(CPACK_VIMLO_SIDE_BITMAP "${CMAKE_SOURCE_DIR}/icons/installer-side.bmp")
    set(CPACK_VIMLO_FILE_VERSION "${PROJECT_VERSION}.0")
    set(CPACK_VIMLO_APP_USER_MODEL_ID "${VIMLO_APP_USER_MODEL_ID}")
    # The uninstall entry's links for "about" and "help" lead to the service.
    set(CPACK_VIMLO_SERVICE_URL "https://${VIMLO_SERVICE_HOST}/")
    set(CPACK_VIMLO_NSIS_SHIPPED_FILES "")
    foreach(name IN LISTS VIMLO_WINDOWS_PACKAGE_FILES)
        # No $ or ": CPack writes the value into its configuration file as it is.
        string(APPEND CPACK_VIMLO_NSIS_SHIPPED_FILES "  !insertmacro SHIPPED_FILE '${name}'\n")
    endforeach()
    # The packaged program is signed after it is staged and before it is packed.
    set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/sign-staged-program.cmake")
    set(CPACK_VIMLO_SIGN_SCRIPT "${CMAKE_SOURCE_DIR}/scripts/sign-windows")

    # Code signing (Authenticode). The certificate, key and time-stamping service may also be
    # given as environment variables of the same names when packing, which take precedence.
    # A key's password is never a build setting: it comes from the environment only
    # (VIMLO_SIGN_PASSWORD), so that it is not stored in the cache.
    set(VIMLO_SIGN_CERT "" CACHE FILEPATH
        "PEM code-signing certificate (and its chain) that signs the Windows packages; empty: unsigned")
    set(VIMLO_SIGN_KEY "" CACHE FILEPATH "PEM private key of VIMLO_SIGN_CERT")
    set(VIMLO_SIGN_TIMESTAMP_URL "" CACHE STRING
        "RFC 3161 time-stamping service for the signatures; empty: not time-stamped")
    set(CPACK_VIMLO_SIGN_CERT "${VIMLO_SIGN_CERT}")
    set(CPACK_VIMLO_SIGN_KEY "${VIMLO_SIGN_KEY}")
    set(CPACK_VIMLO_SIGN_TIMESTAMP_URL "${VIMLO_SIGN_TIMESTAMP_URL}")
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
    set(CPACK_DEBIAN_PACKAGE_SECTION web)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The libraries come from the binary itself (dpkg-shlibdeps); the engine brings its
    # sandbox along. The start page is Persian: a font with its letters is recommended.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core | fonts-farsiweb, hunspell-en-us")
endif()

include(CPack)
