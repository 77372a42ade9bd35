# The Debian package (make package): everything the install rules put under /usr, as
# build/quillmoor-replay_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmoor-replay)
# The package says the release it was built on (1.1~deb12u1 on Debian 12, 1.1~deb13u1 on
# Debian 13): each depends on its release's libraries and installs there only, so two
# files of one version must never be confused. QM_PACKAGE_VERSION is set in the top
# CMakeLists.txt from /etc/os-release.
set(CPACK_PACKAGE_VERSION ${QM_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillmoor Replay developers")
set(CPACK_PACKAGE_CONTACT "Quillmoor Replay developers <maintainers@users.noreply.c-seed-8a9c9fc3.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for recorded games of Quillmoor")
# The long description, one paragraph; cpack indents each line by one space for the
# control file, and each line stays within 80 characters with it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillmoor is a turn-based strategy game played on a grid of fields by two
teams. The viewer opens a recorded game and shows the map for any event of
it in three view modes with fog of war, the event's Czech description, time
and clock, a player panel and a field inspector, with step navigation and a
slide-show. quillmoor-dump prints a replay as JSON or checks replays for
problems.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Section misc: the package holds a viewer of recorded games and a command-line checker,
# neither of them a game, so neither belongs in /usr/games nor the package in games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The libraries come from the binaries (dpkg-shlibdeps). What the binaries cannot tell:
# the fonts the window draws with, Qt's Czech translation the viewer loads, and the two
# platform plugins without which Qt opens no window: X11's (libqt6gui6 only recommends
# it) and Wayland's, which Qt picks in a Wayland session (GNOME's and KDE's default) and
# without which it aborts there, from the menu showing nothing at all.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra, fonts-comic-neue, qt6-translations-l10n")
if(QM_BUILD_UI)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-qpa-plugins, qt6-wayland")
endif()
# The package's stored times: see cpack_project_config.cmake.
set(CPACK_QM_SOURCE_DATE_EPOCH "${QM_SOURCE_DATE_EPOCH}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_project_config.cmake)
# No source package.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
