# What `cmake --install` puts under the prefix (and DESTDIR): the program, its
# manual page, the README, and the bash completion where bash-completion
# looks for it. Every destination is relative to the prefix, so that
# `cmake --install build --prefix DIR` moves all of them.

include(GNUInstallDirs)

install(TARGETS tandrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual carries the version of project(), the one version of the program.
configure_file(${PROJECT_SOURCE_DIR}/man/tandrel.1.in ${PROJECT_BINARY_DIR}/man/tandrel.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/man/tandrel.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# bash-completion loads completions on demand from its completionsdir, a file
# per command. Its pkg-config file names that directory below its own prefix;
# the same directory below our prefix is where the completion goes.
set(completionsdir ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
    pkg_get_variable(bash_completionsdir bash-completion completionsdir)
    pkg_get_variable(bash_completion_prefix bash-completion prefix)
    string(LENGTH "${bash_completion_prefix}/" prefix_length)
    string(SUBSTRING "${bash_completionsdir}" 0 ${prefix_length} head)
    if(bash_completion_prefix AND head STREQUAL "${bash_completion_prefix}/")
        string(SUBSTRING "${bash_completionsdir}" ${prefix_length} -1 completionsdir)
    endif()
endif()
set(TANDREL_BASH_COMPLETION_DIR ${completionsdir} CACHE STRING
    "Where the bash completion is installed, relative to the install prefix")
install(FILES ${PROJECT_SOURCE_DIR}/completion/tandrel.bash
        DESTINATION ${TANDREL_BASH_COMPLETION_DIR} RENAME tandrel)
