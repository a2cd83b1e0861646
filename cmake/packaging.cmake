# Installation layout and packages.
include(GNUInstallDirs)
install(TARGETS tessaly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
