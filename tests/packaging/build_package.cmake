# cmake -DCPACK=... -DBINARY_DIR=... -DPACKAGE_DIR=... -DROOT=... -P build_package.cmake
# Builds the Debian packages of the build tree and unpacks them all into ROOT, as dpkg
# would put them under /.
file(REMOVE_RECURSE ${PACKAGE_DIR} ${ROOT})
execute_process(COMMAND ${CPACK} -G DEB --config ${BINARY_DIR}/CPackConfig.cmake
                WORKING_DIRECTORY ${BINARY_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status})")
endif()
file(GLOB debs ${PACKAGE_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "expected three packages in ${PACKAGE_DIR}, found: ${debs}")
endif()
foreach(deb ${debs})
  execute_process(COMMAND dpkg-deb -x ${deb} ${ROOT} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x ${deb} failed (${status})")
  endif()
endforeach()
