# Included by cpack once for each Windows package it makes (CPACK_PROJECT_CONFIG_FILE): the
# package's file name, and whether and how it is signed.

if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_VIMLO_FILE_NAME}-setup")
else()
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_VIMLO_FILE_NAME}")
endif()

# The environment of the packing command wins over the build settings; an empty variable
# turns signing off.
foreach(setting CERT KEY TIMESTAMP_URL)
    if(DEFINED ENV{VIMLO_SIGN_${setting}})
        set(CPACK_VIMLO_SIGN_${setting} "$ENV{VIMLO_SIGN_${setting}}")
    endif()
endforeach()

set(CPACK_VIMLO_SIGN_COMMAND "")
set(CPACK_VIMLO_NSIS_SIGNING "")
if(NOT CPACK_VIMLO_SIGN_CERT AND NOT CPACK_VIMLO_SIGN_KEY)
    message(WARNING "The Windows ${CPACK_GENERATOR} package is not signed (no VIMLO_SIGN_CERT and "
                    "VIMLO_SIGN_KEY): Windows SmartScreen will warn its users that the publisher "
                    "is unknown.")
    return()
endif()
foreach(setting CERT KEY)
    if(NOT CPACK_VIMLO_SIGN_${setting} OR NOT EXISTS "${CPACK_VIMLO_SIGN_${setting}}")
        message(FATAL_ERROR "signing needs both VIMLO_SIGN_CERT and VIMLO_SIGN_KEY as existing "
                            "files; VIMLO_SIGN_${setting} is '${CPACK_VIMLO_SIGN_${setting}}'")
    endif()
endforeach()

set(CPACK_VIMLO_SIGN_COMMAND "${CPACK_VIMLO_SIGN_SCRIPT}" --cert "${CPACK_VIMLO_SIGN_CERT}"
                             --key "${CPACK_VIMLO_SIGN_KEY}")
if(CPACK_VIMLO_SIGN_TIMESTAMP_URL)
    list(APPEND CPACK_VIMLO_SIGN_COMMAND --timestamp "${CPACK_VIMLO_SIGN_TIMESTAMP_URL}")
else()
    message(WARNING "The Windows ${CPACK_GENERATOR} package is signed without a time stamp "
                    "(no VIMLO_SIGN_TIMESTAMP_URL): its signatures end with the certificate.")
endif()
# makensis signs the installer and the uninstaller it holds, through the shell, with %1 for
# the file.
set(shell_command "")
foreach(argument IN LISTS CPACK_VIMLO_SIGN_COMMAND)
    string(APPEND shell_command "\"${argument}\" ")
endforeach()
set(CPACK_VIMLO_NSIS_SIGNING
    "!finalize `${shell_command}\"%1\"` = 0\n!uninstfinalize `${shell_command}\"%1\"` = 0")
message(STATUS "Signing the Windows ${CPACK_GENERATOR} package with ${CPACK_VIMLO_SIGN_CERT}")
