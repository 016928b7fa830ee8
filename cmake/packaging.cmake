# Install rules and packages. The version in project() names both packages and is the one
# the manual page and the program show.

set(CPACK_PACKAGE_NAME placetab)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "the placetab developers <placetab-developers@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the placetab developers <placetab-developers@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "offset, rotate, convert, select and count rows of TAB-separated point tables")
set(CPACK_STRIP_FILES ON)

if(MINGW)
  # The texts of the zip in the Windows form, CR LF line ends, for Notepad and cmd: the
  # README written for its users, the batch job and the example tables.
  set(windows_texts)
  foreach(pair "doc/README-windows.txt:README.txt" "LICENSE:LICENSE.txt" "examples/job.bat:job.bat"
               "examples/points.txt:points.txt" "examples/points.csv:points.csv"
               "examples/positions.csv:positions.csv" "doc/kelvo.h:kelvo.h"
               "doc/kelvo.def:kelvo.def")
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 name)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/zip/${name}
      COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/${source}
              -DOUT=${CMAKE_BINARY_DIR}/zip/${name} -P ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
      DEPENDS ${CMAKE_SOURCE_DIR}/${source} ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake)
    list(APPEND windows_texts ${CMAKE_BINARY_DIR}/zip/${name})
  endforeach()
  # The README for Japanese users, in the code page of their consoles and Notepad's.
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/zip/README-ja.txt
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/doc/README-ja.txt
            -DOUT=${CMAKE_BINARY_DIR}/zip/README-ja.txt -DSHIFT_JIS=ON
            -P ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/doc/README-ja.txt ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake)
  list(APPEND windows_texts ${CMAKE_BINARY_DIR}/zip/README-ja.txt)
  add_custom_target(windows_texts ALL DEPENDS ${windows_texts})

  install(TARGETS placetab placetab_fieldlib RUNTIME DESTINATION .)
  install(FILES ${windows_texts} DESTINATION .)
  # For C programs that call KELVO.DLL: an import library of its six fixed operations.
  find_program(MINGW_DLLTOOL i686-w64-mingw32-dlltool)
  if(MINGW_DLLTOOL)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/zip/libkelvo.a
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/zip
      COMMAND ${MINGW_DLLTOOL} -d ${CMAKE_SOURCE_DIR}/doc/kelvo.def -l ${CMAKE_BINARY_DIR}/zip/libkelvo.a
      DEPENDS ${CMAKE_SOURCE_DIR}/doc/kelvo.def)
    add_custom_target(kelvo_import_library ALL DEPENDS ${CMAKE_BINARY_DIR}/zip/libkelvo.a)
    install(FILES ${CMAKE_BINARY_DIR}/zip/libkelvo.a DESTINATION .)
  endif()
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
  # SEE ALSO names where this copy's README and examples are: the prefix is known only as
  # the page is installed (cmake --install --prefix, or the package's /usr).
  install(CODE "
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    if(CPACK_PACKAGING_INSTALL_PREFIX)
      set(prefix \"\${CPACK_PACKAGING_INSTALL_PREFIX}\")
    endif()
    file(READ \"${CMAKE_BINARY_DIR}/placetab.1\" page)
    string(REPLACE \"the source tree (README.md and examples/)\"
           \"\${prefix}/${CMAKE_INSTALL_DOCDIR}\" page \"\${page}\")
    file(WRITE \"${CMAKE_BINARY_DIR}/installed/placetab.1\" \"\${page}\")
  ")
  install(FILES ${CMAKE_BINARY_DIR}/installed/placetab.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The README's pictures, where its links point.
  install(FILES doc/points.svg doc/turned.svg doc/kinds.svg DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc)
  # Debian's place for the licence of a package.
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
  install(FILES examples/points.txt examples/points.csv examples/positions.csv examples/job.bat
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
  # The example script runs as installed.
  install(PROGRAMS examples/offset_folder.sh DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
  install(DIRECTORY examples/cad DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # The program is linked whole (static): it depends on no other package.
endif()

include(CPack)
