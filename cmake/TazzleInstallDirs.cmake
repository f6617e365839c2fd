# Where an installed game puts its files (GNU install directories under the prefix).
include(GNUInstallDirs)

# The data tree: ${prefix}/share/tazzlewick.
set(TAZZLE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/tazzlewick)
# The installed game finds its data from its own folder, so that the installed tree
# can move as a whole: the data folder as seen from the folder of the programs.
file(RELATIVE_PATH TAZZLE_DATA_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/tazzlewick)
