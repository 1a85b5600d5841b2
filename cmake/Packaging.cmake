# The Debian packages scripts/package makes with CPack from the install
# rules (cmake/Install.cmake): varnex (the program, its module, the desktop
# entry) and varnex-demo-server (the demo server). varnex's Depends are
# computed by dpkg-shlibdeps from the libraries it links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TARNWICK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL varnex demo_server)
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE varnex)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_VARNEX_PACKAGE_NAME varnex)
set(CPACK_DEBIAN_VARNEX_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_VARNEX_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_VARNEX_PACKAGE_RECOMMENDS "hicolor-icon-theme, xdg-utils")
set(CPACK_DEBIAN_VARNEX_PACKAGE_SUGGESTS "chromium, krb5-user, varnex-demo-server")
set(CPACK_DEBIAN_VARNEX_DESCRIPTION
    "PDF reader and editor for SharePoint document libraries
varnex opens PDF documents from SharePoint libraries through its Tarnwick
module: it checks a document out, saves it back, checks it in as a minor
or major version, edits the library's columns of the document and shows
its version history. It signs in with Kerberos, NTLM, a password or the
site's own sign-in page.
.
It shows its windows on a desktop and is driven from a terminal or a
script as well. The desktop entry opens PDF files and http and https
addresses of SharePoint documents.")

set(CPACK_DEBIAN_DEMO_SERVER_PACKAGE_NAME varnex-demo-server)
set(CPACK_DEBIAN_DEMO_SERVER_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DEMO_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_DEMO_SERVER_PACKAGE_DEPENDS "python3 (>= 3.11)")
set(CPACK_DEBIAN_DEMO_SERVER_PACKAGE_SUGGESTS "varnex, python3-gssapi")
set(CPACK_DEBIAN_DEMO_SERVER_DESCRIPTION
    "local SharePoint demo server for trying varnex
varnex-demo-server answers the SharePoint protocols that varnex speaks, on
the loopback interface, with a demo site: document libraries with versions,
required check-out and columns of every kind, lookup lists, people, a term
set and generated PDF documents. It is for trying varnex without a server.
.
Negotiate sign-in needs python3-gssapi.")

include(CPack)
