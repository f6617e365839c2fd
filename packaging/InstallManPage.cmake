# Run by the install for one manual page: configured for the prefix the page is
# installed under (the data folder it names must be the installed one), compressed at
# the highest level without a time stamp, and installed into the manual's section 6.
# Set by the caller: TAZZLE_PAGE_IN, TAZZLE_PAGE_OUT, TAZZLE_INSTALL_DATADIR,
# TAZZLE_MAN_DIR, TAZZLE_RELEASE_DATE, PROJECT_VERSION.
cmake_path(ABSOLUTE_PATH TAZZLE_INSTALL_DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           NORMALIZE OUTPUT_VARIABLE TAZZLE_INSTALL_FULL_DATADIR)
cmake_path(ABSOLUTE_PATH TAZZLE_MAN_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
           OUTPUT_VARIABLE man_dir)
configure_file("${TAZZLE_PAGE_IN}" "${TAZZLE_PAGE_OUT}" @ONLY)
execute_process(COMMAND gzip -9 -n -c "${TAZZLE_PAGE_OUT}" OUTPUT_FILE "${TAZZLE_PAGE_OUT}.gz"
                COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL "${TAZZLE_PAGE_OUT}.gz" DESTINATION "${man_dir}")
