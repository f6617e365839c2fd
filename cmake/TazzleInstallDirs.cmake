# Where an installed game puts its files (GNU install directories under the prefix).
#
# Under /usr, the distribution's own prefix, the game follows Debian's policy for games:
# the programs in games/ and the data in share/games/tazzlewick, the static data of
# /usr/games as the file system hierarchy places it. Under any other prefix
# (/usr/local, ~/.local) they go in bin/ and share/tazzlewick, where the user's PATH and
# desktop look. Both are cache settings, so a packager may choose otherwise.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(TAZZLE_DEBIAN_LAYOUT ON)
  set(CMAKE_INSTALL_BINDIR games CACHE PATH "User executables (games)")
  set(tazzle_data_default share/games/tazzlewick)
else()
  set(TAZZLE_DEBIAN_LAYOUT OFF)
  set(tazzle_data_default share/tazzlewick)
endif()
include(GNUInstallDirs)
set(TAZZLE_INSTALL_DATADIR ${tazzle_data_default}
    CACHE PATH "The game's data tree, relative to the prefix")

cmake_path(ABSOLUTE_PATH TAZZLE_INSTALL_DATADIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
           NORMALIZE OUTPUT_VARIABLE TAZZLE_INSTALL_FULL_DATADIR)

# The installed game finds its data from its own folder, so that the installed tree
# can move as a whole: the data folder as seen from the folder of the programs.
file(RELATIVE_PATH TAZZLE_DATA_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${TAZZLE_INSTALL_FULL_DATADIR})

# tazzle_install_program(TARGET COMPONENT): the program into the programs' folder, in the
# package the component makes. A stripped install (cmake --install --strip, or the
# packages) also drops the compiler's notes, as Debian strips its programs.
function(tazzle_install_program target component)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT ${component})
endfunction()
