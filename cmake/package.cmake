# `cpack -G DEB` in the build directory makes tandrel_<version>_<arch>.deb from
# the install rules, with the library dependencies computed by dpkg-shlibdeps
# (Debian's dpkg-dev). The version is that of project().

set(CPACK_PACKAGE_NAME tandrel)
set(CPACK_PACKAGE_VENDOR "Tandrel developers")
set(CPACK_PACKAGE_CONTACT "Tandrel developers <tandrel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cut a file into numbered pieces and paste them back")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tandrel moves a file that is too big for one removable disk from one computer\n"
    "to another, and splits and rejoins files in a directory. It cuts a file into\n"
    "up to 99 numbered piece files, each a 15-byte header and a stretch of the\n"
    "file: across a series of USB sticks or other removable disks, each piece as\n"
    "large as that disk's free space, or into one directory by a piece size or a\n"
    "number of pieces. Paste reads them back in order until the piece flagged\n"
    "last. Run without arguments it is an interactive dialogue on an 80x25 text\n"
    "screen; the commands cut, paste, list and verify serve scripts.")
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
