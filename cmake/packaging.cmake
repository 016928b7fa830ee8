# Install rules and packages. The version in project() names both packages and is the one
# the manual page and the program show.

set(CPACK_PACKAGE_NAME placetab)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "placetab maintainers <placetab@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "offset, rotate, convert, select and count rows of TAB-separated point tables")
set(CPACK_STRIP_FILES ON)

if(MINGW)
  # README.txt in the Windows form, CR LF line ends, for Notepad.
  set(readme_txt ${CMAKE_BINARY_DIR}/README.txt)
  add_custom_command(OUTPUT ${readme_txt}
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/README.md -DOUT=${readme_txt}
            -P ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake)
  set(job_bat ${CMAKE_BINARY_DIR}/job.bat)
  add_custom_command(OUTPUT ${job_bat}
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/examples/job.bat -DOUT=${job_bat}
            -P ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/examples/job.bat ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake)
  add_custom_target(windows_texts ALL DEPENDS ${readme_txt} ${job_bat})

  install(TARGETS placetab placetab_fieldlib RUNTIME DESTINATION .)
  install(FILES ${readme_txt} ${job_bat} ${CMAKE_SOURCE_DIR}/examples/points.txt
                ${CMAKE_SOURCE_DIR}/examples/points.csv
          DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME placetab-${PROJECT_VERSION}-win32)
else()
  include(GNUInstallDirs)
  # The manual page carries the project's version.
  file(READ ${CMAKE_SOURCE_DIR}/doc/placetab.1 man_page)
  string(REGEX REPLACE "\"placetab [0-9.]+\"" "\"placetab ${PROJECT_VERSION}\"" man_page
         "${man_page}")
  file(WRITE ${CMAKE_BINARY_DIR}/placetab.1 "${man_page}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/doc/placetab.1)

  install(TARGETS placetab RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_BINARY_DIR}/placetab.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES examples/points.txt examples/points.csv examples/job.bat
                examples/offset_folder.sh
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # The program is linked whole (static): it depends on no other package.
endif()

include(CPack)
