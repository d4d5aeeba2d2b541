# What makes a cold build fit a small machine: a fast linker, line tables instead of full
# debug information, Qt's headers parsed once per set of Qt modules instead of in every
# file (parsing them was most of the time of a typical file), and libraries compiled as a
# few combined files.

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

# A library compiled as a few combined files instead of one per source file: most of the
# time of a small file goes to headers and templates that every file of the library
# repeats. Files of one library then share a scope, so two of them cannot define the same
# name in an anonymous namespace; a file that must keep its own is marked
# SKIP_UNITY_BUILD_INCLUSION.
option(QUORVEL_UNITY "Compile each library as a few combined files" ON)
set(QUORVEL_UNITY_BATCH 8 CACHE STRING "Source files per combined file of a library")

# A header that does not match a file's flags would be read as text again; CMake adds
# -Winvalid-pch, so that shows as a warning.
option(QUORVEL_PCH "Precompile the Qt and standard headers most files include" ON)

# Headers precompiled for a target, by the Qt modules it compiles against: the standard
# ones for all, and those of each module it has.
set(QUORVEL_PCH_STD <algorithm> <functional> <memory> <optional> <variant> <vector>)
set(QUORVEL_PCH_Core
  <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QList> <QString> <QStringList>
  <QTemporaryDir> <QVariant>)
set(QUORVEL_PCH_Sql <QSqlDatabase> <QSqlError> <QSqlQuery>)
set(QUORVEL_PCH_Widgets
  <QApplication> <QComboBox> <QDialog> <QFormLayout> <QGroupBox> <QHeaderView> <QLabel>
  <QLineEdit> <QPlainTextEdit> <QPushButton> <QTreeWidget> <QVBoxLayout>)
set(QUORVEL_PCH_Test <QSignalSpy> <QTest>)
# Compiling a header costs as much as a few files; a set of modules that fewer files than
# this compile against goes without one.
set(QUORVEL_PCH_MIN_FILES 6 CACHE STRING
  "Files that must share a set of Qt modules before it gets a precompiled header")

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
    # Only the targets that are modules count: each defines its QT_<MODULE>_LIB. Qt's
    # helper targets in between (Qt6::Platform) define none and would match no kind. A
    # module found only in a subfolder (Network) is not visible here, and counts.
    if(item MATCHES "^Qt6?::(.+)$")
      set(module ${CMAKE_MATCH_1})
      set(defines QT_MODULE_LIB)
      if(TARGET ${item})
        get_target_property(defines ${item} INTERFACE_COMPILE_DEFINITIONS)
      endif()
      if(defines MATCHES "QT_[A-Z_]+_LIB")
        list(APPEND modules ${module})
      endif()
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

# The set of modules a precompiled header is made for, as one name (Core_Sql_Widgets):
# each module defines a macro of its own (QT_SQL_LIB), and a header compiled without a
# macro the target defines is refused, so a header serves one set exactly.
function(quorvel_pch_set target out)
  quorvel_qt_modules(${target} modules)
  list(REMOVE_DUPLICATES modules)
  list(SORT modules)
  list(JOIN modules _ name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# The files of TARGET the compiler runs on, counting a combined file once.
function(quorvel_compiled_files target out)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
  list(LENGTH sources count)
  get_target_property(unity ${target} UNITY_BUILD)
  if(unity AND count GREATER 0)
    get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
    if(batch GREATER 0)
      math(EXPR count "(${count} + ${batch} - 1) / ${batch}")
    endif()
  endif()
  set(${out} ${count} PARENT_SCOPE)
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

# Called once all targets exist, so that a new library is combined without a line of its
# own. Programs and tests stay one file per program.
function(quorvel_unity_libraries)
  if(NOT QUORVEL_UNITY)
    return()
  endif()
  quorvel_all_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUORVEL_UNITY_BATCH})
    endif()
  endforeach()
endfunction()

# Test programs and their helpers are compiled, run once and thrown away: -O1 takes a
# fifth less time to compile than -O2 and still inlines the templates and containers the
# tests lean on. The program, tools, libraries under test and benchmarks keep -O2.
option(QUORVEL_LIGHT_TESTS "Compile the tests at -O1 in a RelWithDebInfo build" ON)

function(quorvel_is_test_code target out)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${dir})
  if(relative MATCHES "^tests(/|$)")
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

function(quorvel_light_optimization target)
  if(QUORVEL_LIGHT_TESTS)
    # After the configuration's -O2, so this one counts.
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1>)
  endif()
endfunction()

# Called once all targets exist, after the precompiled headers are chosen (a target with
# options of its own would not share one).
function(quorvel_light_tests)
  quorvel_all_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    quorvel_is_test_code(${target} is_test)
    if(is_test AND type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
      quorvel_light_optimization(${target})
    endif()
  endforeach()
endfunction()

# Targets that can share a precompiled header: our own, built with the common options (a
# fuzzer's instrumentation would refuse a header compiled without it).
function(quorvel_pch_candidates out)
  quorvel_all_targets(${PROJECT_SOURCE_DIR} targets)
  get_directory_property(common_options DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
  set(candidates "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       AND NOT imported AND options STREQUAL common_options)
      list(APPEND candidates ${target})
    endif()
  endforeach()
  set(${out} ${candidates} PARENT_SCOPE)
endfunction()

# One small target per set of Qt modules compiles its header; every other target with that
# set reuses it. Called once all targets exist, so that a new library or test gets its
# header without a line of its own.
function(quorvel_precompile_headers)
  if(NOT QUORVEL_PCH OR NOT TARGET Qt6::Core)
    return()
  endif()
  quorvel_pch_candidates(targets)
  set(sets "")
  foreach(target IN LISTS targets)
    quorvel_pch_set(${target} set)
    # The archive format has no Qt to share.
    if(NOT set MATCHES "Core")
      continue()
    endif()
    quorvel_compiled_files(${target} count)
    if(NOT DEFINED files_${set})
      set(files_${set} 0)
    endif()
    math(EXPR files_${set} "${files_${set}} + ${count}")
    list(APPEND targets_${set} ${target})
    list(APPEND sets ${set})
  endforeach()
  list(REMOVE_DUPLICATES sets)
  # Without these, ccache refuses every file that uses a precompiled header.
  set(ccache_env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)
  set(donor_source ${PROJECT_BINARY_DIR}/pch/donor.cpp)
  # Written only when it changes, so that configuring again compiles nothing again.
  file(CONFIGURE OUTPUT ${donor_source} CONTENT "")
  # Shown at configure time, so that a header that serves no target stands out.
  set(summary "")
  foreach(set IN LISTS sets)
    list(LENGTH targets_${set} count)
    list(APPEND summary "${set}: ${count} targets, ${files_${set}} files")
    if(files_${set} LESS QUORVEL_PCH_MIN_FILES)
      string(APPEND summary " (none)")
      continue()
    endif()
    string(REPLACE _ ";" modules ${set})
    # A module found only in a subfolder (Network) is found again for the header here.
    find_package(Qt6 REQUIRED COMPONENTS ${modules})
    set(headers ${QUORVEL_PCH_STD})
    foreach(module IN LISTS modules)
      list(APPEND headers ${QUORVEL_PCH_${module}})
    endforeach()
    string(TOLOWER quorvel_pch_${set} donor)
    add_library(${donor} OBJECT ${donor_source})
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF)
    list(TRANSFORM modules PREPEND Qt6:: OUTPUT_VARIABLE qt)
    target_link_libraries(${donor} PRIVATE ${qt})
    target_precompile_headers(${donor} PRIVATE ${headers})
    # A header made for test programs only is made at their lighter optimization: one
    # compiled at -O2 can carry -O2 into the files that load it.
    set(all_tests ON)
    foreach(target IN LISTS targets_${set})
      quorvel_is_test_code(${target} is_test)
      if(NOT is_test)
        set(all_tests OFF)
      endif()
    endforeach()
    if(all_tests)
      quorvel_light_optimization(${donor})
    endif()
    foreach(target IN LISTS donor targets_${set})
      if(set MATCHES "Test")
        # Qt's test library defines each test's own folders, which would make every
        # test's header its own; the tests find their files through QUORVEL_SOURCE_DIR.
        target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
      endif()
      if(NOT target STREQUAL donor)
        target_precompile_headers(${target} REUSE_FROM ${donor})
        quorvel_skip_pch_for_empty_moc_output(${target})
      endif()
      get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
      if(launcher MATCHES "ccache")
        set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
          ${CMAKE_COMMAND} -E env ${ccache_env} ${launcher})
      endif()
    endforeach()
  endforeach()
  list(JOIN summary "; " summary)
  message(STATUS "Precompiled headers by Qt modules: ${summary}")
endfunction()
