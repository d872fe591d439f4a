# Toolchain file for a cross build with Debian's cross compilers, run under
# qemu-user (tools/test-cross.sh makes the sysroot and drives it):
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/DebianCross.cmake -DETTS_CROSS_ARCH=armhf \
#         -DETTS_CROSS_SYSROOT=<folder> ...
# ETTS_CROSS_ARCH is a Debian architecture (armhf, arm64, i386); ETTS_CROSS_SYSROOT
# is a folder into which the target's -dev packages (and their libraries)
# were unpacked with dpkg -x, the target's libc6 among them.  Headers and
# link-time C library are the cross compiler's own (/usr/<triplet>, from
# Debian's libc6-dev-<arch>-cross).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ETTS_CROSS_ARCH ETTS_CROSS_SYSROOT)
if(ETTS_CROSS_ARCH STREQUAL "armhf")
  set(triplet arm-linux-gnueabihf)
  set(CMAKE_SYSTEM_PROCESSOR armv7l)
  set(qemu qemu-arm)
  set(loader ld-linux-armhf.so.3)
elseif(ETTS_CROSS_ARCH STREQUAL "arm64")
  set(triplet aarch64-linux-gnu)
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(qemu qemu-aarch64)
  set(loader ld-linux-aarch64.so.1)
elseif(ETTS_CROSS_ARCH STREQUAL "i386")
  set(triplet i686-linux-gnu)
  set(multiarch i386-linux-gnu)
  set(CMAKE_SYSTEM_PROCESSOR i686)
  set(qemu qemu-i386)
  set(loader ld-linux.so.2)
else()
  message(FATAL_ERROR "ETTS_CROSS_ARCH must be armhf, arm64 or i386, not '${ETTS_CROSS_ARCH}'")
endif()
# Debian's folder of the architecture's libraries: the compiler's name for
# it, but for 32-bit x86.
if(NOT multiarch)
  set(multiarch ${triplet})
endif()
if(NOT IS_DIRECTORY "${ETTS_CROSS_SYSROOT}")
  message(FATAL_ERROR "ETTS_CROSS_SYSROOT '${ETTS_CROSS_SYSROOT}' is not a folder")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${multiarch})
set(CMAKE_FIND_ROOT_PATH ${ETTS_CROSS_SYSROOT} /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(lib ${ETTS_CROSS_SYSROOT}/usr/lib/${multiarch})
# Where the packages keep their libraries: /usr/lib, /lib (zlib, expat) and
# Debian's place for liblog.
set(libdirs ${lib} ${ETTS_CROSS_SYSROOT}/lib/${multiarch} ${lib}/android)
list(JOIN libdirs ":" libpath)
# The packages' headers: multiarch ones (zconf.h, expat_config.h) first.
set(CMAKE_C_FLAGS_INIT "-isystem ${ETTS_CROSS_SYSROOT}/usr/include/${multiarch} -isystem ${ETTS_CROSS_SYSROOT}/usr/include")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
# The programs run on the sysroot's C library (Debian's libc6 for the
# target, with its iconv modules), and name its loader by its path on this
# machine: qemu then needs no -L, which would also send the programs' own
# open("/...") into the sysroot.  -rpath-link finds the libraries' own
# dependencies (liblog's libstdc++, say) at link time; libstdc++ at run time
# is the cross compiler's.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${libpath}")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,--dynamic-linker=${ETTS_CROSS_SYSROOT}/lib/${multiarch}/${loader} ${CMAKE_SHARED_LINKER_FLAGS_INIT}")
# liblog's RUNPATH names Debian's place for it on the target, which is not
# this machine's: the emulated programs are told the sysroot's.  The C
# library's iconv modules are in the sysroot too, but GCONV_PATH would also
# reach the programs of this machine that an emulated one starts (the graph
# printer's iconv): only a program that calls iconv itself gets it
# (ETTS_CROSS_ICONV_EMULATOR, for tests/).
find_program(ETTS_QEMU ${qemu} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ETTS_QEMU} -E LD_LIBRARY_PATH=${libpath}:/usr/${triplet}/lib)
set(ETTS_CROSS_ICONV_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR} -E GCONV_PATH=${lib}/gconv)
# The same command for scripts (test-cross.sh runs the driver with it).
set(ETTS_CROSS_EMULATOR "${CMAKE_CROSSCOMPILING_EMULATOR}" CACHE INTERNAL "")
