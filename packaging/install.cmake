# Install rules and the Debian package (CPack). Included by host/CMakeLists.txt.
#
# Everything installs relative to "/": the application in one folder
# (opt/<package>) that the updater can swap as a whole, and the desktop
# integration under usr/. Stage with `cmake --install <build> --prefix /
# ` and DESTDIR, or build the package with `cpack`.

set(LUMORA_PACKAGING_DIR "${LUMORA_REPO_DIR}/packaging")
set(LUMORA_APP_DIR "opt/${LUMORA_PRODUCT_packageName}")
set(LUMORA_ID "${LUMORA_PRODUCT_identifier}")
set(gen "${CMAKE_BINARY_DIR}/packaging")

# Debian's contact fields take no comma in a name ("Quillfern, Inc." reads as two).
string(REPLACE "," "" LUMORA_MAINTAINER_NAME "${LUMORA_PRODUCT_authors}")
set(LUMORA_MAINTAINER "${LUMORA_MAINTAINER_NAME} <${LUMORA_PRODUCT_supportEmail}>")

# Dates honour SOURCE_DATE_EPOCH, so a release can be rebuilt byte for byte.
string(TIMESTAMP LUMORA_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP LUMORA_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${LUMORA_PACKAGING_DIR}/com.quillfern.lumora.desktop.in" "${gen}/${LUMORA_ID}.desktop" @ONLY)
configure_file("${LUMORA_PACKAGING_DIR}/com.quillfern.lumora.metainfo.xml.in" "${gen}/${LUMORA_ID}.metainfo.xml" @ONLY)
configure_file("${LUMORA_PACKAGING_DIR}/debian/changelog.in" "${gen}/changelog" @ONLY)
# The marker names what installed the folder; the updater only needs it to exist.
file(WRITE "${gen}/install-marker" "${LUMORA_ID} ${LUMORA_PRODUCT_version}\n")
# The launcher on PATH; the updater follows it back to the install folder.
file(CREATE_LINK "/${LUMORA_APP_DIR}/bin/lumora" "${gen}/${LUMORA_PRODUCT_packageName}" SYMBOLIC)
add_custom_command(
  OUTPUT "${gen}/changelog.gz" "${gen}/lumora.1.gz"
  COMMAND gzip -9 -n -c "${gen}/changelog" > "${gen}/changelog.gz"
  COMMAND gzip -9 -n -c "${LUMORA_PACKAGING_DIR}/debian/lumora.1" > "${gen}/lumora.1.gz"
  DEPENDS "${gen}/changelog" "${LUMORA_PACKAGING_DIR}/debian/lumora.1"
  VERBATIM)
add_custom_target(lumora_package_files ALL DEPENDS "${gen}/changelog.gz" "${gen}/lumora.1.gz")

install(TARGETS lumora RUNTIME DESTINATION "${LUMORA_APP_DIR}/bin")
install(TARGETS lumora-verse RUNTIME DESTINATION "${LUMORA_APP_DIR}/bin")
install(FILES "${gen}/install-marker" DESTINATION "${LUMORA_APP_DIR}" RENAME .lumora-install)
install(FILES "${gen}/${LUMORA_PRODUCT_packageName}" DESTINATION usr/bin)
install(FILES "${gen}/lumora.1.gz" DESTINATION usr/share/man/man1 RENAME "${LUMORA_PRODUCT_packageName}.1.gz")
install(FILES "${gen}/${LUMORA_ID}.desktop" DESTINATION usr/share/applications)
install(FILES "${gen}/${LUMORA_ID}.metainfo.xml" DESTINATION usr/share/metainfo)
install(FILES "${LUMORA_PACKAGING_DIR}/com.quillfern.lumora.xml" DESTINATION usr/share/mime/packages
        RENAME "${LUMORA_ID}.xml")
install(DIRECTORY "${LUMORA_PACKAGING_DIR}/icons/hicolor" DESTINATION usr/share/icons)
install(FILES "${LUMORA_PACKAGING_DIR}/icons/com.quillfern.lumora.svg"
        DESTINATION usr/share/icons/hicolor/scalable/apps RENAME "${LUMORA_ID}.svg")
install(FILES "${LUMORA_PACKAGING_DIR}/icons/application-x-lumora-verse.svg"
        DESTINATION usr/share/icons/hicolor/scalable/mimetypes)
install(FILES "${LUMORA_PACKAGING_DIR}/debian/copyright" "${gen}/changelog.gz"
        DESTINATION "usr/share/doc/${LUMORA_PRODUCT_packageName}")
install(FILES "${LUMORA_PACKAGING_DIR}/debian/lintian-overrides"
        DESTINATION usr/share/lintian/overrides RENAME "${LUMORA_PRODUCT_packageName}")

# --- Debian package -----------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${LUMORA_PRODUCT_packageName}")
set(CPACK_PACKAGE_VERSION "${LUMORA_PRODUCT_version}")
set(CPACK_PACKAGE_VENDOR "${LUMORA_PRODUCT_authors}")
set(CPACK_PACKAGE_CONTACT "${LUMORA_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMORA_PRODUCT_docsHost}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The keyring keeps the calendar feed address; gio opens links and folders.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring, libglib2.0-bin")
# CPack indents the lines after the first itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "lay out your thoughts in space
Lumora is a local-first desktop application for laying out thoughts in
space: universes of globes, cubes, cards, signs, icons and elements on a
space canvas, with a drafting window, a Today window fed by your calendar,
a presenter for cubes of cards, 3D mind maps, .verse files and PDF export.
Everything stays on your machine.")
include(CPack)
