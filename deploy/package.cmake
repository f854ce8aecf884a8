# The Debian package of hushgrove-server (CPack's DEB generator; `cpack -G DEB` in the build
# folder): the binary in /usr/bin, its seed lists, default config, the staged web root and the
# built packs under /usr/share/hushgrove, the systemd unit, and /etc/hushgrove/server.env (kept
# on upgrades). Its postinst makes the "hushgrove" system user and, on first install, a config
# with an access code and key of the machine's own. The web root and packs are taken from where
# the build put them when the package is made; either may be missing (a package without them).
set(HUSHGROVE_PACKAGE_WEB_ROOT "${CMAKE_SOURCE_DIR}/build/web-root" CACHE PATH
    "The staged web app the package installs (stage.py --out)")
set(HUSHGROVE_PACKAGE_PACKS "${CMAKE_BINARY_DIR}/packs" CACHE PATH
    "The built narration packs the package installs")

install(TARGETS hushgrove-server RUNTIME DESTINATION bin COMPONENT server)
install(FILES ${CMAKE_SOURCE_DIR}/content/community/seed.json
              ${CMAKE_SOURCE_DIR}/server/config.default.json
        DESTINATION share/hushgrove COMPONENT server)
# The words "lists add" warns about, beside the seed where it looks for them.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/wordlists/excluded/ DESTINATION share/hushgrove/excluded
        COMPONENT server OPTIONAL FILES_MATCHING PATTERN "*.txt")
install(DIRECTORY ${HUSHGROVE_PACKAGE_WEB_ROOT}/ DESTINATION share/hushgrove/web-root
        COMPONENT server OPTIONAL)
install(DIRECTORY ${HUSHGROVE_PACKAGE_PACKS}/ DESTINATION share/hushgrove/packs
        COMPONENT server OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/deploy/systemd/hushgrove-server@.service
        DESTINATION /lib/systemd/system COMPONENT server)
install(FILES ${CMAKE_SOURCE_DIR}/deploy/systemd/hushgrove-server.env.example
        DESTINATION /etc/hushgrove RENAME server.env PERMISSIONS OWNER_READ OWNER_WRITE
        COMPONENT server)
install(FILES ${CMAKE_SOURCE_DIR}/deploy/logrotate/hushgrove-server
        DESTINATION /etc/logrotate.d COMPONENT server)
# The nginx site and its filler, and the rolling restart, for the steps of the README.
install(FILES ${CMAKE_SOURCE_DIR}/deploy/nginx/hushgrove.conf
        DESTINATION share/hushgrove/deploy/nginx COMPONENT server)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/deploy/render-site.sh ${CMAKE_SOURCE_DIR}/deploy/rolling-restart.sh
        DESTINATION share/hushgrove/deploy COMPONENT server)

file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles
     "/etc/hushgrove/server.env\n/etc/logrotate.d/hushgrove-server\n")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hushgrove-server)
set(CPACK_PACKAGE_VERSION ${HUSHGROVE_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "Hushgrove hosting <hosting@hushgrove.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Hushgrove's server: the web app, community word lists and narration packs")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "nginx, libnginx-mod-http-brotli-static, postgresql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/deploy/debian/postinst ${CMAKE_SOURCE_DIR}/deploy/debian/postrm
    ${CMAKE_BINARY_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
