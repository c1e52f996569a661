# Read by cpack for each generator. Debian packages belong under /usr, and
# the program finds its help only under the prefix it was built for, so a
# build configured for another prefix cannot make a usable package.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_KIVRANO_CONFIGURED_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR
    "This build is configured for ${CPACK_KIVRANO_CONFIGURED_PREFIX}; a Debian package needs /usr.\n"
    "Configure a build with -DCMAKE_INSTALL_PREFIX=/usr and run cpack -G DEB there.")
endif()
