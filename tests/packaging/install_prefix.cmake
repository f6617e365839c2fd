# cmake -DBINARY_DIR=... -DPREFIX=... -DDATADIR=... -P install_prefix.cmake
# Installs the game's and the tools' components under PREFIX, as cmake --install
# --prefix does for one user, and checks that the manual pages name the data folder of
# that prefix, not the one the tree was configured for.
file(REMOVE_RECURSE ${PREFIX})
foreach(component game tools)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${PREFIX}
                          --component ${component}
                  OUTPUT_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install --component ${component} failed (${status})")
  endif()
endforeach()
foreach(page tazzlewick tazzle-levelc tazzlewick-runner)
  set(file ${PREFIX}/share/man/man6/${page}.6.gz)
  execute_process(COMMAND gzip -dc ${file} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${file}: not installed, or not gzip (${status})")
  endif()
  string(FIND "${text}" "${PREFIX}/${DATADIR}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${page}.6 does not name ${PREFIX}/${DATADIR}")
  endif()
  string(FIND "${text}" "@" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${page}.6 keeps a variable that was not filled in")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
