# Installing Kalmedo (`cmake --install <build> --prefix P`) and its Debian package (`cpack -G DEB`).
#
# The installed layout keeps what the program expects, the program folder with Dlls/ beside it:
#   P/lib/kalmedo/bin/Kalmedo              the program (AppDir), with the mark instalace.ini
#   P/lib/kalmedo/Dlls/lib*.so             its run-time libraries
#   P/bin/kalmedo                          the launcher
#   P/share/kalmedo/Napoveda/kalmedo.pdf   the help document
#   P/share/applications, P/share/icons/hicolor, P/share/metainfo
#   P/share/man/man1/kalmedo.1.gz          the manual page
#   P/share/doc/kalmedo/copyright, changelog.gz
# The mark makes the installed program work in the user's data folder (core/DatovaSlozka.h).

find_package(Qt6 REQUIRED COMPONENTS Svg)

set(KALMEDO_APP_ID cz.brenvik.Kalmedo)
set(KALMEDO_DATUM_VYDANI 2026-12-15)
# The same day as the changelog writes it (RFC 2822); kept in step with the line above.
set(KALMEDO_DATUM_ZMENY "Tue, 15 Dec 2026 12:00:00 +0000")
set(KALMEDO_INST_PROGRAM lib/kalmedo/bin)
set(KALMEDO_INST_DLLS lib/kalmedo/Dlls)
set(KALMEDO_INST_NAPOVEDA share/kalmedo/Napoveda)
set(KALMEDO_IKONY_VELIKOSTI 16 22 24 32 48 64 128 256)
set(KALMEDO_SHARE_ZDROJ ${CMAKE_CURRENT_LIST_DIR}/../share)
set(KALMEDO_SHARE_SESTAVA ${CMAKE_BINARY_DIR}/share)

# --- the program, its libraries, the launcher and the help --------------------------------------
install(TARGETS Kalmedo RUNTIME DESTINATION ${KALMEDO_INST_PROGRAM})
install(TARGETS msgkit cfgstore newcheck safebox LIBRARY DESTINATION ${KALMEDO_INST_DLLS})
install(PROGRAMS ${KALMEDO_SHARE_ZDROJ}/kalmedo DESTINATION bin)
install(FILES ${KALMEDO_NAPOVEDA_PDF} DESTINATION ${KALMEDO_INST_NAPOVEDA})

file(RELATIVE_PATH KALMEDO_NAPOVEDA_RELATIVNE /P/${KALMEDO_INST_PROGRAM} /P/${KALMEDO_INST_NAPOVEDA}/kalmedo.pdf)
configure_file(${KALMEDO_SHARE_ZDROJ}/instalace.ini.in ${KALMEDO_SHARE_SESTAVA}/instalace.ini @ONLY)
install(FILES ${KALMEDO_SHARE_SESTAVA}/instalace.ini DESTINATION ${KALMEDO_INST_PROGRAM})

# --- manual page, copyright, changelog -----------------------------------------------------------
set(KALMEDO_SPRAVCE "Brenvik <kalmedo@brenvik.cz>" CACHE STRING "Maintainer of the Debian package (name <address>)")
find_program(KALMEDO_GZIP gzip REQUIRED)
set(KALMEDO_DOKUMENTY)
foreach(dokument kalmedo.1 changelog)
  set(zdroj ${KALMEDO_SHARE_ZDROJ}/${dokument})
  if(dokument STREQUAL changelog)
    set(zdroj ${KALMEDO_SHARE_ZDROJ}/changelog.in)
  endif()
  configure_file(${zdroj} ${KALMEDO_SHARE_SESTAVA}/${dokument} @ONLY)
  # -n: no name or time stamp in the archive, so the same text always gives the same bytes.
  add_custom_command(
    OUTPUT ${KALMEDO_SHARE_SESTAVA}/${dokument}.gz
    COMMAND ${KALMEDO_GZIP} -9nkf ${KALMEDO_SHARE_SESTAVA}/${dokument}
    DEPENDS ${KALMEDO_SHARE_SESTAVA}/${dokument}
    COMMENT "Compressing ${dokument}"
    VERBATIM)
  list(APPEND KALMEDO_DOKUMENTY ${KALMEDO_SHARE_SESTAVA}/${dokument}.gz)
endforeach()
add_custom_target(dokumenty ALL DEPENDS ${KALMEDO_DOKUMENTY})
configure_file(${KALMEDO_SHARE_ZDROJ}/copyright.in ${KALMEDO_SHARE_SESTAVA}/copyright @ONLY)
install(FILES ${KALMEDO_SHARE_SESTAVA}/kalmedo.1.gz DESTINATION share/man/man1)
install(FILES ${KALMEDO_SHARE_SESTAVA}/copyright ${KALMEDO_SHARE_SESTAVA}/changelog.gz DESTINATION share/doc/kalmedo)

# --- desktop entry, metainfo, icons -------------------------------------------------------------
# The desktop entry names the launcher by its full path, known only when installing (--prefix).
install(CODE "
  set(KALMEDO_SPOUSTEC \"\${CMAKE_INSTALL_PREFIX}/bin/kalmedo\")
  if(KALMEDO_SPOUSTEC MATCHES \" \")
    set(KALMEDO_SPOUSTEC \"\\\"\${KALMEDO_SPOUSTEC}\\\"\")
  endif()
  set(cil \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/${KALMEDO_APP_ID}.desktop\")
  message(STATUS \"Installing: \${cil}\")
  configure_file(\"${KALMEDO_SHARE_ZDROJ}/${KALMEDO_APP_ID}.desktop.in\" \"\${cil}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${cil}\")")

configure_file(${KALMEDO_SHARE_ZDROJ}/${KALMEDO_APP_ID}.metainfo.xml.in
               ${KALMEDO_SHARE_SESTAVA}/${KALMEDO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${KALMEDO_SHARE_SESTAVA}/${KALMEDO_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The PNG sizes of the hicolor theme are rendered from the scalable icon when building.
add_executable(GenerujIkony ${KALMEDO_SHARE_ZDROJ}/GenerujIkony.cpp)
target_link_libraries(GenerujIkony PRIVATE Qt6::Gui Qt6::Svg kalmedo_warnings)
set_target_properties(GenerujIkony PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALMEDO_SHARE_SESTAVA})
set(KALMEDO_IKONY_PNG)
foreach(velikost IN LISTS KALMEDO_IKONY_VELIKOSTI)
  set(png ${KALMEDO_SHARE_SESTAVA}/icons/${velikost}x${velikost}/${KALMEDO_APP_ID}.png)
  list(APPEND KALMEDO_IKONY_PNG ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${velikost}x${velikost}/apps)
endforeach()
add_custom_command(
  OUTPUT ${KALMEDO_IKONY_PNG}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:GenerujIkony>
          ${KALMEDO_SHARE_ZDROJ}/${KALMEDO_APP_ID}.svg ${KALMEDO_SHARE_SESTAVA}/icons ${KALMEDO_IKONY_VELIKOSTI}
  DEPENDS GenerujIkony ${KALMEDO_SHARE_ZDROJ}/${KALMEDO_APP_ID}.svg
  COMMENT "Rendering the program icon"
  VERBATIM)
add_custom_target(ikony ALL DEPENDS ${KALMEDO_IKONY_PNG})
install(FILES ${KALMEDO_SHARE_ZDROJ}/${KALMEDO_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)

# --- Debian package -----------------------------------------------------------------------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalmedo)
set(CPACK_PACKAGE_VENDOR Brenvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KALMEDO_SPRAVCE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/balicek)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KALMEDO_SPRAVCE})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "processing of measured values / Zpracování naměřených hodnot")
# CPack puts the summary before this text.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kalmedo keeps the results of repeated tests of persons in a local Firebird
database (embedded engine, no server needed), imports report pages (HTML in
zip archives, Czech or Slovak) and shows how each measured value develops
over time against the normal range of its test item, in grids and a line
chart. The user interface is in Czech.

Kalmedo uchovává výsledky opakovaných testů osob v místní databázi Firebird
(vestavěný databázový stroj, bez serveru), načítá stránky s výsledky (HTML
v archivech zip, česky nebo slovensky) a ukazuje vývoj každé naměřené
hodnoty v čase vůči normě její položky, v tabulkách a ve spojnicovém grafu.")
# Libraries the program links come from dpkg-shlibdeps; what it loads at run time is named here:
# the Firebird driver of Qt SQL, the embedded Firebird engine and Qt's platform plug-ins.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-ibase, firebird3.0-server-core, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pdf-viewer")
include(CPack)
