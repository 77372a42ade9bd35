# Read by cpack when it runs (CPACK_PROJECT_CONFIG_FILE). The DEB generator sets every
# time stored in the package, of the files and of the archive members, to
# SOURCE_DATE_EPOCH when that is in its environment; without one given, the time of the
# last commit as configured (CPACK_QM_SOURCE_DATE_EPOCH) is put there, so that two builds
# of one commit give the same .deb.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_QM_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_QM_SOURCE_DATE_EPOCH}")
endif()
