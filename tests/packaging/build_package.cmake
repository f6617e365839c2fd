# cmake -DCPACK=... -DBINARY_DIR=... -DPACKAGE_DIR=... -DROOT=... -P build_package.cmake
# Builds the Debian package of the build tree and unpacks it into ROOT, as dpkg would
# put it under /.
file(REMOVE_RECURSE ${PACKAGE_DIR} ${ROOT})
execute_process(COMMAND ${CPACK} -G DEB --config ${BINARY_DIR}/CPackConfig.cmake
                WORKING_DIRECTORY ${BINARY_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status})")
endif()
file(GLOB debs ${PACKAGE_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${PACKAGE_DIR}, found: ${debs}")
endif()
execute_process(COMMAND dpkg-deb -x ${debs} ${ROOT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x ${debs} failed (${status})")
endif()
