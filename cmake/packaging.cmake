# Installation layout and packages: the game, its menu entry and launcher, icons, AppStream data, manual page, .deb and .tar.gz.
include(GNUInstallDirs)

# The reverse-DNS id of the game in AppStream; the menu entry, icon and executable are all called "tessaly".
set(TESSALY_APP_ID "io.github.tessaly.Tessaly")
set(tessaly_pkg_src "${CMAKE_SOURCE_DIR}/packaging")
set(tessaly_pkg_out "${CMAKE_BINARY_DIR}/packaging")

# The game and the launcher that the menu entry runs. The launcher starts the game from its own directory, so
# both must stay in the same one.
install(TARGETS tessaly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS "${tessaly_pkg_src}/tessaly-launcher" DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES "${tessaly_pkg_src}/tessaly.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${tessaly_pkg_src}/${TESSALY_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon is drawn once as SVG; menus that cannot scale SVG get PNGs rendered from it at build time.
find_program(TESSALY_RSVG_CONVERT rsvg-convert REQUIRED
             DOC "rsvg-convert (Debian: librsvg2-bin), renders the icon to PNG")
set(tessaly_icon_svg "${tessaly_pkg_src}/tessaly.svg")
set(tessaly_icon_pngs "")
foreach(size 48 64 128 256)
  set(png "${tessaly_pkg_out}/icons/${size}x${size}/tessaly.png")
  add_custom_command(
    OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${tessaly_pkg_out}/icons/${size}x${size}"
    COMMAND "${TESSALY_RSVG_CONVERT}" --width=${size} --height=${size} --output "${png}" "${tessaly_icon_svg}"
    DEPENDS "${tessaly_icon_svg}"
    COMMENT "Rendering the ${size} px icon")
  list(APPEND tessaly_icon_pngs "${png}")
  install(FILES "${png}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(tessaly_icons ALL DEPENDS ${tessaly_icon_pngs})
install(FILES "${tessaly_icon_svg}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages in section 6 (games); the launcher's page points at the game's.
configure_file("${tessaly_pkg_src}/tessaly.6.in" "${tessaly_pkg_out}/tessaly.6" @ONLY)
install(FILES "${tessaly_pkg_out}/tessaly.6" "${tessaly_pkg_src}/tessaly-launcher.6"
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Copyright and licences of the game and of the font embedded in it, where Debian looks for them.
install(FILES "${tessaly_pkg_src}/copyright" DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessaly)

# Packages: "cpack" in the build directory makes a .deb and a .tar.gz of the install tree above.
set(CPACK_PACKAGE_NAME tessaly)
set(CPACK_PACKAGE_VENDOR "The Tessaly developers")
set(CPACK_PACKAGE_CONTACT "The Tessaly developers <maintainers@tessaly.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game of placing pieces and clearing rectangles")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Tessaly is a puzzle game played with the mouse. Place small pieces on a\n"
       "board of square cells; whenever placed cells fill a rectangle of 3x3, 3x2,\n"
       "2x3 or 2x2 cells, it clears and scores. Modes: Standard, Survival, Custom\n"
       "and two-player Hotseat.")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "TGZ")
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/" "/fuzz/corpus-")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (Debian: dpkg-dev) reads the executable's needed libraries and turns them into Depends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
