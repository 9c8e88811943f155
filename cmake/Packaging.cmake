# The Debian package that `cpack -G DEB` makes from the install rules.
set(CPACK_PACKAGE_NAME tallimo)
set(CPACK_PACKAGE_VENDOR "Tallimo developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TALLIMO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator of the returns of multiple bets")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TALLIMO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TALLIMO_SITE_ADDRESS})
# The lines under the summary; CPack puts the summary first and starts each line with a space.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tallimo works out the returns of multiple bets: up to eight selections with
their starting prices, results and each-way terms, a stake per bet, and every
single, double, treble and 4- to 8-fold that they allow, with the totals of
each bet type, in a report that can be saved as an RTF document.
.
The package holds the calculator window, tallimo, and tallimo-cli, which
settles slips written as JSON without windows.")
# The libraries come from dpkg-shlibdeps. The window also needs Qt's platform plugins,
# which no library names: libqt6gui6 only recommends them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The fonts the windows ask for first, and the opener of the links.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)

include(CPack)
