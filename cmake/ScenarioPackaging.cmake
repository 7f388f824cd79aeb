# What an installation holds, and the packages made of it:
#   cpack -G DEB (Linux): both programs, their man pages made from their
#     --help by help2man, the author tool's bash completion and the docs,
#     with the libraries they link computed by dpkg-shlibdeps;
#   cpack -G ZIP (the Windows cross build): both programs, the docs and a README.
# The programs install themselves (app/, tools/).

set(CPACK_PACKAGE_NAME scenario-builder)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Scenario builder developers <scenario-builder@localhost>")
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}_${PROJECT_VERSION})

if(WIN32)
  # A folder to unpack anywhere: the programs in bin, the README at the top.
  set(doc_dir docs)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt DESTINATION . RENAME README.txt)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_windows-x86_64)
else()
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/import.md DESTINATION ${doc_dir})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/scenario_tool.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME scenario_tool)

  # Man pages from the programs' own --help and --version, made with each build.
  find_program(HELP2MAN help2man)
  if(HELP2MAN)
    set(man_pages)
    foreach(program scenario_builder scenario_tool)
      # Compressed as Debian keeps man pages: gzip -9n, without a name or a time in it.
      set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
      add_custom_command(OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
        COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1 --output=${page} $<TARGET_FILE:${program}>
        COMMAND gzip -9nf ${page}
        DEPENDS ${program}
        COMMENT "Making the man page of ${program}")
      list(APPEND man_pages ${page}.gz)
      install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()
    add_custom_target(man_pages ALL DEPENDS ${man_pages})
  else()
    message(STATUS "help2man not found: no man pages (scripts/install_deps.sh installs it)")
  endif()

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Loaded only when a route sheet is drawn, so invisible to dpkg-shlibdeps:
  # without cairo the tool does everything else.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcairo2")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
endif()

install(FILES ${PROJECT_SOURCE_DIR}/docs/line_source.md ${PROJECT_SOURCE_DIR}/docs/train_source.md
  ${PROJECT_SOURCE_DIR}/docs/route_sheet.png DESTINATION ${doc_dir})

include(CPack)
