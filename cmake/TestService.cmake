# Points a test or demo build at the loopback HTTPS test service: a throwaway certificate
# for 127.0.0.1 and a free port, made once per build tree and compiled into the program.
find_program(OPENSSL openssl REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(service_dir "${CMAKE_BINARY_DIR}/test-service")
if(NOT EXISTS "${service_dir}/cert.pem")
    file(MAKE_DIRECTORY "${service_dir}")
    execute_process(
        COMMAND "${OPENSSL}" req -x509 -newkey rsa:2048 -nodes -sha256 -days 3650
                -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1
                -keyout "${service_dir}/key.pem" -out "${service_dir}/cert.pem"
        RESULT_VARIABLE openssl_result OUTPUT_QUIET ERROR_QUIET)
    if(NOT openssl_result EQUAL 0)
        message(FATAL_ERROR "could not make the test service certificate")
    endif()
endif()

if(NOT VIMLO_TEST_SERVICE_PORT)
    execute_process(
        COMMAND "${Python3_EXECUTABLE}" -c
                "import socket; s = socket.socket(); s.bind(('127.0.0.1', 0)); print(s.getsockname()[1])"
        OUTPUT_VARIABLE free_port OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(VIMLO_TEST_SERVICE_PORT "${free_port}" CACHE STRING "Port of the loopback test service")
endif()

set(VIMLO_SERVICE_HOST "127.0.0.1:${VIMLO_TEST_SERVICE_PORT}" CACHE STRING "" FORCE)
set(VIMLO_TRUSTED_TEST_CERT "${service_dir}/cert.pem" CACHE FILEPATH "" FORCE)
file(WRITE "${service_dir}/service.env"
     "VIMLO_TEST_SERVICE_PORT=${VIMLO_TEST_SERVICE_PORT}\n"
     "VIMLO_TEST_SERVICE_CERT=${service_dir}/cert.pem\n"
     "VIMLO_TEST_SERVICE_KEY=${service_dir}/key.pem\n")
