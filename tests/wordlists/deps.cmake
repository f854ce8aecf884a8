# The network tests run a real HTTP server on loopback (cpp-httplib, Debian's shared build).
find_package(PkgConfig REQUIRED)
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(${TEST_TARGET} PRIVATE PkgConfig::CPPHTTPLIB)
