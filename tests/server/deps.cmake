# The server tests talk to the server with cpp-httplib's client (Debian's shared build), the
# way an independent client would; the server itself does not use it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(${TEST_TARGET} PRIVATE PkgConfig::CPPHTTPLIB)
