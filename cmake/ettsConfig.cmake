# find_package(etts): the imported target etts::etts, libetts.so with the
# directory of etts.h.
include("${CMAKE_CURRENT_LIST_DIR}/ettsTargets.cmake")
