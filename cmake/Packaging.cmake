# The Linux installation and its Debian package:
#   cmake --build build --target package    -> build/zorv-updater_<version>_amd64.deb
# The program goes to /usr/bin with its desktop entry, icons and man page; the
# command-line tool zorv goes beside it with its man page and bash completion;
# the logger's udev rule goes to udev's system rules folder.
include(GNUInstallDirs)

set(ZORV_PACKAGE_NAME zorv-updater)
set(ZORV_LINUX_DIR ${PROJECT_SOURCE_DIR}/packaging/linux)
set(ZORV_UDEV_RULES_DIR /lib/udev/rules.d CACHE PATH "udev's system rules folder")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Relocations read-only before the program starts (Debian's hardening).
target_link_options(zorv_updater PRIVATE -Wl,-z,relro -Wl,-z,now)
install(TARGETS zorv_updater RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The command-line tool, when this tree builds it.
if(TARGET zorv)
  target_link_options(zorv PRIVATE -Wl,-z,relro -Wl,-z,now)
  install(TARGETS zorv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${ZORV_LINUX_DIR}/zorv-updater.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# AppStream: software centres show the program and offer it for the logger.
configure_file(${ZORV_LINUX_DIR}/zorv-updater.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/com.example.zorv_updater.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/com.example.zorv_updater.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES ${ZORV_LINUX_DIR}/icons/zorv-updater-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zorv-updater.png)
endforeach()
install(FILES ${ZORV_LINUX_DIR}/icons/zorv-updater.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${ZORV_LINUX_DIR}/70-zorv-logger.rules DESTINATION ${ZORV_UDEV_RULES_DIR})

# Documents Debian asks for: copyright, changelog and man page, compressed
# reproducibly (gzip -n: no name, no time stamp).
set(ZORV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${ZORV_PACKAGE_NAME})
configure_file(${ZORV_LINUX_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
configure_file(${ZORV_LINUX_DIR}/zorv_updater.1.in ${PROJECT_BINARY_DIR}/packaging/zorv_updater.1 @ONLY)
configure_file(${ZORV_LINUX_DIR}/zorv.1.in ${PROJECT_BINARY_DIR}/packaging/zorv.1 @ONLY)
find_program(ZORV_GZIP gzip REQUIRED)
foreach(doc changelog zorv_updater.1 zorv.1)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/${doc}.gz
    COMMAND ${ZORV_GZIP} -9nc ${PROJECT_BINARY_DIR}/packaging/${doc} > ${PROJECT_BINARY_DIR}/packaging/${doc}.gz
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/${doc} VERBATIM)
endforeach()
add_custom_target(zorv_package_docs ALL
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${PROJECT_BINARY_DIR}/packaging/zorv_updater.1.gz
          ${PROJECT_BINARY_DIR}/packaging/zorv.1.gz)
install(FILES ${ZORV_LINUX_DIR}/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${ZORV_DOC_DIR})
install(FILES ${PROJECT_BINARY_DIR}/packaging/zorv_updater.1.gz ${PROJECT_BINARY_DIR}/packaging/zorv.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The command-line tool's bash completion, loaded by bash-completion when
# "zorv" is first completed. Its folder is the one bash-completion's
# pkg-config file names, taken relative to that file's prefix so that it
# lands under this installation's prefix; without the file, the usual one.
set(zorv_completions_dir ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_get_variable(zorv_bc_completions bash-completion completionsdir)
  pkg_get_variable(zorv_bc_prefix bash-completion prefix)
  if(zorv_bc_completions AND zorv_bc_prefix)
    cmake_path(IS_PREFIX zorv_bc_prefix "${zorv_bc_completions}" NORMALIZE zorv_bc_below_prefix)
    if(zorv_bc_below_prefix)
      cmake_path(RELATIVE_PATH zorv_bc_completions BASE_DIRECTORY "${zorv_bc_prefix}"
                 OUTPUT_VARIABLE zorv_completions_dir)
    else()
      set(zorv_completions_dir "${zorv_bc_completions}")
    endif()
  endif()
endif()
set(ZORV_BASH_COMPLETION_DIR "${zorv_completions_dir}" CACHE STRING
    "bash-completion's completions folder, relative to the installation prefix unless absolute")
install(FILES ${ZORV_LINUX_DIR}/zorv.bash-completion DESTINATION ${ZORV_BASH_COMPLETION_DIR} RENAME zorv)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ZORV_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "ZORV Updater developers <zorv-updater@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "set up and read out ZORV acceleration data loggers")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[ZORV QRD Updater talks to the ZORV battery-powered data loggers, which
record three-axis acceleration and temperature, over their FTDI USB serial
port. It shows and changes the logger's recording settings, starts or
schedules a recording, downloads it as a listing, saves and loads CSV
files, graphs the data, shows live readings and updates the logger's
firmware.

Its command-line tool, zorv, lists the loggers, changes their settings,
starts, schedules and downloads recordings and updates the firmware from
a terminal or a script, for one logger or for all plugged in at once.

Its udev rule binds the logger to the kernel's ftdi_sio driver and lets
the logged-in user open the logger's port.]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not found by shlibdeps: the X11/Wayland platform
# plugins, Qt's own Japanese texts (its dialogs and buttons in the Japanese
# windows) and the SQLite driver of the recording archive.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, libqt6sql6-sqlite")
# The window's Japanese texts need a Japanese font; a lab's shared archive
# needs Qt's PostgreSQL driver.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic, libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${ZORV_LINUX_DIR}/postinst ${ZORV_LINUX_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
