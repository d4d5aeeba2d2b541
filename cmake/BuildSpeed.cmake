# What makes a cold build fit a small machine: a fast linker, line tables instead of full
# debug information, and Qt's headers parsed once per kind of target instead of in every
# file (parsing them was most of the time of a typical file).

# Linking dozens of test programs against the same static libraries: mold or lld take a
# fraction of the time of the default linker.
set(QUORVEL_LINKER "" CACHE STRING
  "Linker for -fuse-ld= (empty: mold, else lld, else the compiler's default)")
function(quorvel_choose_linker)
  include(CheckLinkerFlag)
  set(candidates ${QUORVEL_LINKER})
  if(NOT candidates)
    set(candidates mold lld)
  endif()
  foreach(linker IN LISTS candidates)
    check_linker_flag(CXX -fuse-ld=${linker} QUORVEL_LINKER_${linker}_WORKS)
    if(QUORVEL_LINKER_${linker}_WORKS)
      add_link_options(-fuse-ld=${linker})
      return()
    endif()
  endforeach()
  if(QUORVEL_LINKER)
    message(FATAL_ERROR "QUORVEL_LINKER=${QUORVEL_LINKER} does not link")
  endif()
endfunction()
quorvel_choose_linker()

# Line tables keep backtraces and breakpoints by line at a tenth of the object size; a
# Debug build keeps full debug information.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

# A header that does not match a file's flags would be read as text again; CMake adds
# -Winvalid-pch, so that shows as a warning.
option(QUORVEL_PCH "Precompile the Qt and standard headers most files include" ON)

# Headers precompiled for each kind of target, by the Qt modules it compiles against.
set(QUORVEL_PCH_CORE
  <algorithm> <functional> <memory> <optional> <variant> <vector>
  <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QList> <QString> <QStringList> <QVariant>
  <QSqlDatabase> <QSqlError> <QSqlQuery>)
set(QUORVEL_PCH_WIDGETS ${QUORVEL_PCH_CORE}
  <QApplication> <QComboBox> <QDialog> <QFormLayout> <QGroupBox> <QHeaderView> <QLabel>
  <QLineEdit> <QPlainTextEdit> <QPushButton> <QTreeWidget> <QVBoxLayout>)
set(QUORVEL_PCH_TESTS ${QUORVEL_PCH_WIDGETS} <QSignalSpy> <QTemporaryDir> <QTest>)
set(QUORVEL_PCH_CORE_QT Core Sql)
set(QUORVEL_PCH_WIDGETS_QT Core Gui Widgets Sql)
set(QUORVEL_PCH_TESTS_QT Core Gui Widgets Sql Test)

# The Qt modules whose compile flags reach TARGET: its own links, and the public links of
# the libraries it links (a static library's private links only take part in linking).
function(quorvel_qt_modules target out)
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(seen "")
  set(modules "")
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<|^::@" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(item MATCHES "^Qt6?::(.+)$")
      list(APPEND modules ${CMAKE_MATCH_1})
    endif()
    if(TARGET ${item})
      get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
      if(interface)
        list(APPEND queue ${interface})
      endif()
    endif()
  endwhile()
  set(${out} ${modules} PARENT_SCOPE)
endfunction()

# The kind of precompiled header a target can use: the one whose modules are exactly its
# own. Each module defines a macro of its own (QT_NETWORK_LIB), and a header compiled
# without a macro the target defines is refused, so a target with a module no kind has
# (Network, Concurrent) compiles without one.
function(quorvel_pch_kind target out)
  quorvel_qt_modules(${target} modules)
  set(${out} "" PARENT_SCOPE)
  foreach(kind TESTS WIDGETS CORE)
    set(missing ${QUORVEL_PCH_${kind}_QT})
    list(REMOVE_ITEM missing ${modules})
    set(extra ${modules})
    list(REMOVE_ITEM extra ${QUORVEL_PCH_${kind}_QT})
    if(NOT missing AND NOT extra)
      set(${out} ${kind} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# AUTOMOC compiles the moc output of a target's headers in one file, empty when no header
# declares a Qt object (tests keep theirs in the test file); loading a precompiled header
# costs more than that file, so it goes without one.
function(quorvel_skip_pch_for_empty_moc_output target)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
    string(REGEX REPLACE "\\.[^./]*$" ".h" header ${path})
    if(EXISTS ${header})
      file(STRINGS ${header} declares REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
      if(declares)
        return()
      endif()
    endif()
  endforeach()
  get_target_property(autogen ${target} AUTOGEN_BUILD_DIR)
  if(NOT autogen)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(autogen ${binary_dir}/${target}_autogen)
  endif()
  set_source_files_properties(${autogen}/mocs_compilation.cpp TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(quorvel_all_targets dir out)
  get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    quorvel_all_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# One small target per kind compiles its header; every other target of that kind reuses
# it. Called once all targets exist, so that a new library or test gets its header without
# a line of its own.
function(quorvel_precompile_headers)
  if(NOT QUORVEL_PCH OR NOT TARGET Qt6::Core)
    return()
  endif()
  quorvel_all_targets(${PROJECT_SOURCE_DIR} targets)
  get_directory_property(common_options DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
  # Without these, ccache refuses every file that uses a precompiled header.
  set(ccache_env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)
  set(donor_source ${PROJECT_BINARY_DIR}/pch/donor.cpp)
  file(WRITE ${donor_source} "")
  foreach(kind CORE WIDGETS TESTS)
    string(TOLOWER ${kind} name)
    set(donor quorvel_pch_${name})
    add_library(${donor} OBJECT ${donor_source})
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF)
    list(TRANSFORM QUORVEL_PCH_${kind}_QT PREPEND Qt6:: OUTPUT_VARIABLE qt)
    target_link_libraries(${donor} PRIVATE ${qt})
    target_precompile_headers(${donor} PRIVATE ${QUORVEL_PCH_${kind}})
    list(APPEND targets ${donor})
  endforeach()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR imported)
      continue()
    endif()
    # A target compiled with options of its own (a fuzzer's instrumentation) cannot use a
    # header compiled without them.
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(NOT options STREQUAL common_options)
      continue()
    endif()
    quorvel_pch_kind(${target} kind)
    if(NOT kind)
      continue()
    endif()
    if(kind STREQUAL "TESTS")
      # Qt's test library defines each test's own folders, which would make every test's
      # header its own; the tests find their files through QUORVEL_SOURCE_DIR instead.
      target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
    endif()
    string(TOLOWER ${kind} name)
    if(NOT target STREQUAL "quorvel_pch_${name}")
      target_precompile_headers(${target} REUSE_FROM quorvel_pch_${name})
      quorvel_skip_pch_for_empty_moc_output(${target})
    endif()
    get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
    if(launcher MATCHES "ccache")
      set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env ${ccache_env} ${launcher})
    endif()
  endforeach()
endfunction()
