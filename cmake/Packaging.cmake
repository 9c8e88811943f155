# The Debian packages that `cpack -G DEB` makes from the install rules, one for each install
# component:
#   tallimo      (component "window") the calculator window, its manual page, its user guide
#                and its desktop files: the desktop entry, the AppStream metainfo and the icons;
#   tallimo-cli  (component "cli") tallimo-cli and its manual page, without Qt, for servers
#                and scripts.
# Neither depends on the other. Each holds its licence and changelog in its own folder of
# /usr/share/doc, as Debian wants.
set(CPACK_PACKAGE_NAME tallimo)
set(CPACK_PACKAGE_VENDOR "Tallimo developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TALLIMO_PACKAGE_MAINTAINER})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(TALLIMO_BUILD_GUI)
    list(PREPEND CPACK_COMPONENTS_ALL window)
endif()
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME tallimo)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME tallimo-cli)
set(CPACK_DEBIAN_PACKAGE_SOURCE tallimo)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TALLIMO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TALLIMO_SITE_ADDRESS})

# Each description's first line is its summary; CPack starts each line after it with a space.
set(about "Tallimo works out the returns of multiple bets: up to eight selections with
their starting prices, results and each-way terms, a stake per bet, and every
single, double, treble and 4- to 8-fold that they allow, with the totals of
each bet type.")
set(CPACK_DEBIAN_WINDOW_DESCRIPTION "calculator of the returns of multiple bets
${about}
.
This package holds the calculator window, tallimo, whose report can be saved
as an RTF document, with its settlement panel for named bets, Rule 4, dead
heats, each-way terms and a comparison of bets, and a user guide that needs no
network. The same calculation without windows is in tallimo-cli.")
set(CPACK_DEBIAN_CLI_DESCRIPTION "returns of multiple bets from JSON slips, without windows
${about}
.
This package holds tallimo-cli, which settles slips written as JSON, one at a
time or many as JSON Lines on several threads, and prints the report as text,
JSON or RTF. It needs no window system.")

# The libraries come from dpkg-shlibdeps. The window also needs Qt's platform plugins,
# which no library names: libqt6gui6 only recommends them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The fonts the windows ask for first, and the opener of the links.
# tallimo-cli's package holds the rule profiles that the settlement panel's Rules list offers.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "fonts-dejavu-core, xdg-utils, tallimo-cli")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)

include(CPack)
