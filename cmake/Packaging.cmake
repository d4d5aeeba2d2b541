# The Debian package (`scripts/package`): the program and every tool in /usr/bin with a
# manual page made from its --help, the desktop entry and icon, the AppStream data, the PDF
# manual, the demo register and the nightly backup's systemd user units.
# Tools are found, not listed: every program made below tools/ is packaged.
if(NOT QUORVEL_GUI)
  return()
endif()
include(GNUInstallDirs)

set(QUORVEL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/quorvel)
set(QUORVEL_PACKAGE_DIR ${PROJECT_BINARY_DIR}/packaging)
# The program finds its manual and demo register beside itself (build tree) or in
# ../share/quorvel (installed): the build puts them beside the program.
get_target_property(program_dir quorvel BINARY_DIR)

quorvel_all_targets(${PROJECT_SOURCE_DIR}/tools tool_targets)
set(QUORVEL_PROGRAMS quorvel)
foreach(target IN LISTS tool_targets)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    list(APPEND QUORVEL_PROGRAMS ${target})
  endif()
endforeach()
install(TARGETS ${QUORVEL_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# What the package check expects to find, one program a line.
list(JOIN QUORVEL_PROGRAMS "\n" programs_text)
file(WRITE ${QUORVEL_PACKAGE_DIR}/programs.txt "${programs_text}\n")

# A program's one-line summary: the opening comment of its main.cpp, up to the first full
# stop, without the "name ...:" it starts with.
function(quorvel_program_summary target out)
  set(summary "a program of the Quorvel maintenance system")
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  list(FILTER sources INCLUDE REGEX "(^|/)main\\.cpp$")
  if(sources)
    file(STRINGS ${dir}/${sources} lines LIMIT_COUNT 6)
    set(text "")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^// ")
        break()
      endif()
      string(SUBSTRING "${line}" 3 -1 line)
      string(APPEND text " ${line}")
    endforeach()
    if(text MATCHES "^ [^:]*: ([^.]*)")
      set(summary "${CMAKE_MATCH_1}")
      string(REGEX REPLACE "[,;]$" "" summary "${summary}")
    endif()
  endif()
  set(${out} "${summary}" PARENT_SCOPE)
endfunction()

# Manual pages, made again whenever a program (and so its --help) changes.
set(man_pages)
foreach(program IN LISTS QUORVEL_PROGRAMS)
  if(program STREQUAL "quorvel")
    set(summary "planned maintenance for a ship's equipment")
  else()
    quorvel_program_summary(${program} summary)
  endif()
  set(page ${QUORVEL_PACKAGE_DIR}/man/${program}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program}
            "-DSUMMARY=${summary}" -DVERSION=${PROJECT_VERSION} -DOUTPUT=${page}
            -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS ${program} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Manual page of ${program}"
    VERBATIM)
  list(APPEND man_pages ${page})
endforeach()
add_custom_target(quorvel_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The PDF manual, beside the program so that Help finds it in the build tree too.
add_subdirectory(docs/pdf)
file(GLOB manual_images CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/images/*.png)
set(manual_pdf ${program_dir}/QuorvelManual.pdf)
add_custom_command(OUTPUT ${manual_pdf}
  COMMAND quorvel-manual-pdf ${PROJECT_SOURCE_DIR}/docs/manual.md ${manual_pdf}
  DEPENDS quorvel-manual-pdf ${PROJECT_SOURCE_DIR}/docs/manual.md ${manual_images}
  COMMENT "The PDF manual")
# The demo register --demo starts from, made by the register generator with a fixed seed,
# with a crew so that the sign-in and the chief engineer's windows show something.
set(demo_register ${program_dir}/demo/Quorvel.db)
add_custom_command(OUTPUT ${demo_register}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${demo_register}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${program_dir}/demo
  COMMAND quorvel-generate --components 300 --seed 7 --crew ${demo_register}
  DEPENDS quorvel-generate
  COMMENT "The demo register")
add_custom_target(quorvel_manual ALL DEPENDS ${manual_pdf})
add_custom_target(quorvel_demo_register ALL DEPENDS ${demo_register})
install(FILES ${manual_pdf} DESTINATION ${QUORVEL_SHARE_DIR})
install(FILES ${demo_register} DESTINATION ${QUORVEL_SHARE_DIR}/demo)

# Menu entry, icon and AppStream data.
install(FILES packaging/quorvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/quorvel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(packaging/quorvel.metainfo.xml ${QUORVEL_PACKAGE_DIR}/example.quorvel.Quorvel.metainfo.xml
  @ONLY)
install(FILES ${QUORVEL_PACKAGE_DIR}/example.quorvel.Quorvel.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
find_program(QUORVEL_RSVG_CONVERT rsvg-convert)
if(QUORVEL_RSVG_CONVERT)
  set(icons)
  foreach(size 16 32 48 64 128 256)
    set(icon ${QUORVEL_PACKAGE_DIR}/icons/${size}x${size}/quorvel.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_PACKAGE_DIR}/icons/${size}x${size}
      COMMAND ${QUORVEL_RSVG_CONVERT} -w ${size} -h ${size} -o ${icon}
              ${PROJECT_SOURCE_DIR}/packaging/quorvel.svg
      DEPENDS ${PROJECT_SOURCE_DIR}/packaging/quorvel.svg)
    list(APPEND icons ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(quorvel_icons ALL DEPENDS ${icons})
else()
  message(STATUS "rsvg-convert not found (librsvg2-bin): the package gets no PNG icons")
endif()

# Nightly backups: installed, left disabled until the user enables the timer. The unit
# names the program where the package puts it.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(QUORVEL_BACKUP_PROGRAM ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quorvel-backup)
configure_file(packaging/quorvel-backup.service.in ${QUORVEL_PACKAGE_DIR}/quorvel-backup.service
  @ONLY)
install(FILES ${QUORVEL_PACKAGE_DIR}/quorvel-backup.service packaging/quorvel-backup.timer
  DESTINATION lib/systemd/user)

# Documents of the package.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quorvel)
add_custom_command(OUTPUT ${QUORVEL_PACKAGE_DIR}/changelog.gz
  COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${PROJECT_SOURCE_DIR}/packaging/changelog
          ${QUORVEL_PACKAGE_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(quorvel_package_docs ALL DEPENDS ${QUORVEL_PACKAGE_DIR}/changelog.gz)
install(FILES ${QUORVEL_PACKAGE_DIR}/changelog.gz packaging/copyright packaging/README.office
  DESTINATION ${doc_dir})

# The package needs the programs and the files above, not the tests and benchmarks that
# `all` holds: scripts/package builds first, and cpack then only installs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorvel support <support@quorvel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "planned maintenance for a ship's equipment")
# CPack puts the summary first and indents each of these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvel keeps the register of a vessel's equipment: components, the jobs that
keep them running, running hours, spare parts and suppliers. It shows what is
due, plans a job's next time when it is signed out, prints job orders and
reports, backs the register up every night and sends its changes to the office.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.quorvel.example/)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plugins, so dpkg-shlibdeps cannot see them: the SQLite driver and the X11
# platform; the desktop's opener shows the manual.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
include(CPack)

# The test run (scripts/test) makes the package and checks it, and takes the screenshots
# into the build folder, so that a window the script cannot open fails there.
add_test(NAME package
  COMMAND sh -c "rm -f package/*.deb && '${CMAKE_CPACK_COMMAND}' -G DEB --config CPackConfig.cmake >/dev/null && '${PROJECT_SOURCE_DIR}/scripts/package' --check"
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
add_test(NAME screenshots
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/screenshots ${PROJECT_BINARY_DIR}/screenshots)
set_tests_properties(package screenshots PROPERTIES
  ENVIRONMENT QUORVEL_BUILD_DIR=${PROJECT_BINARY_DIR} TIMEOUT 600)
# The two longest tests start first: started last, as they are declared, they would run
# alone on one core at the end of a first run, which has no timings of earlier runs.
set_tests_properties(package PROPERTIES COST 1000)
set_tests_properties(screenshots PROPERTIES COST 500)
