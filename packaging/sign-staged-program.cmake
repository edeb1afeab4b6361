# Run by cpack after it has staged the Windows files and before it packs them: signs the
# program when signing is set up (windows-packages.cmake). The WebView2 loader keeps the
# signature of its maker and is never signed again.
if(NOT CPACK_VIMLO_SIGN_COMMAND)
    return()
endif()
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_DIRECTORY}/*.exe")
if(NOT programs)
    message(FATAL_ERROR "no program to sign under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
execute_process(COMMAND ${CPACK_VIMLO_SIGN_COMMAND} ${programs} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "signing ${programs} failed (${status})")
endif()
