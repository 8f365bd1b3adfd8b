# Helpers that every area's CMakeLists.txt uses.

set(YCB_PCH_CORE <QtCore/QString> <QtCore/QVariant> <QtCore/QList> <QtCore/QHash> <QtCore/QDateTime>
    <QtCore/QByteArray> <QtCore/QStringList> <vector> <string> <memory> <functional>)
# The widget headers most windows include, parsed once here instead of once a unity batch.
set(YCB_PCH_WIDGETS ${YCB_PCH_CORE} <QtWidgets/QWidget> <QtWidgets/QDialog> <QtGui/QPainter>
    <QtCore/QDate> <QtCore/QDir> <QtCore/QEvent> <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QJsonArray>
    <QtCore/QJsonDocument> <QtCore/QJsonObject> <QtCore/QJsonValue> <QtCore/QMap> <QtCore/QPointer>
    <QtCore/QRegularExpression> <QtCore/QSet> <QtCore/QTimer> <QtCore/QAbstractTableModel>
    <QtGui/QAction> <QtGui/QCloseEvent> <QtGui/QColor> <QtGui/QFont> <QtGui/QKeyEvent> <QtGui/QMouseEvent>
    <QtWidgets/QApplication> <QtWidgets/QButtonGroup> <QtWidgets/QCheckBox> <QtWidgets/QComboBox>
    <QtWidgets/QDateEdit> <QtWidgets/QFormLayout> <QtWidgets/QFrame> <QtWidgets/QGridLayout>
    <QtWidgets/QGroupBox> <QtWidgets/QHBoxLayout> <QtWidgets/QHeaderView> <QtWidgets/QLabel>
    <QtWidgets/QLineEdit> <QtWidgets/QMenu> <QtWidgets/QMessageBox> <QtWidgets/QPlainTextEdit>
    <QtWidgets/QPushButton> <QtWidgets/QRadioButton> <QtWidgets/QStyledItemDelegate> <QtWidgets/QTabWidget>
    <QtWidgets/QTableView> <QtWidgets/QTableWidget> <QtWidgets/QToolBar> <QtWidgets/QToolButton>
    <QtWidgets/QTreeWidget> <QtWidgets/QVBoxLayout>)

# The default build keeps line tables only and compiles the tests unoptimised: full debug info
# and -O2 cost the tests' large sources about 40 % of their compile time, and -O1 still a third
# more than -O0 (the code under test is the libraries', built at -O2). A Debug build has it all.
set(YCB_DEBUG_INFO -g1 CACHE STRING "Debug-info flag of RelWithDebInfo builds (empty: CMake's own)")
# The tests' own sources go without: their line tables cost some 15 % of their compile time, and
# gtest names the file and line of every failure itself.
set(YCB_TEST_DEBUG_INFO -g0 CACHE STRING "Debug-info flag of test sources in RelWithDebInfo builds (empty: as the libraries)")
set(YCB_TEST_OPT -O0 CACHE STRING "Optimisation flag of test sources in RelWithDebInfo builds (empty: as the libraries)")
# Windows and dialogs spend their time waiting on the user and the server: -O0 compiles them in
# a third of the time -O1 takes. Those whose windows are timed under bench/ (reports and long
# lists, the till, the selection and import dialogs: marked MEASURED) are -O0 here too: the
# figures come from a Release build, and at -O1 these libraries alone cost some 4 CPU-minutes of
# every clean build of the tests. -DYCB_MEASURED_OPT=-O1 keeps them quicker in a build timed
# as it is. The grid (FAST) and all libraries without widgets (the server, the wire, the data
# sets) keep -O2.
set(YCB_UI_OPT -O0 CACHE STRING "Optimisation flag of widget libraries in RelWithDebInfo builds (empty: as the others)")
set(YCB_MEASURED_OPT ${YCB_UI_OPT} CACHE STRING "Optimisation flag of MEASURED widget libraries in RelWithDebInfo builds (empty: as the others)")
function(ycb_flags name)
  cmake_parse_arguments(A "TEST;UI;MEASURED" "" "" ${ARGN})
  if(A_TEST AND YCB_TEST_DEBUG_INFO)
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:${YCB_TEST_DEBUG_INFO}>)
  elseif(YCB_DEBUG_INFO)
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:${YCB_DEBUG_INFO}>)
  endif()
  if(A_TEST AND YCB_TEST_OPT)
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:${YCB_TEST_OPT}>)
  elseif(A_UI AND YCB_UI_OPT)
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:${YCB_UI_OPT}>)
  elseif(A_MEASURED AND YCB_MEASURED_OPT)
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:${YCB_MEASURED_OPT}>)
  endif()
endfunction()

# New account sets of the tests come from a template kept here (server/schema wipes it when it
# is rebuilt).
set(YCB_SET_TEMPLATE_DIR ${CMAKE_BINARY_DIR}/set-template)

# Two precompiled headers for the whole tree, reused by every target: one per target cost a
# compile of its own and some 150 MB of disk each.
add_library(ycb_pch_core STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(ycb_pch_core PUBLIC Qt6::Core)
target_precompile_headers(ycb_pch_core PRIVATE ${YCB_PCH_CORE})
ycb_flags(ycb_pch_core)
set_target_properties(ycb_pch_core PROPERTIES AUTOMOC OFF)
# The widget header is compiled at the widget libraries' optimisation level: one made with the
# optimiser on refuses a source compiled without it, and the other way round. The FAST and
# MEASURED libraries get their own when the levels differ that way.
function(ycb_pch_widgets name)
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::Gui)
  target_precompile_headers(${name} PRIVATE ${YCB_PCH_WIDGETS})
  ycb_flags(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()
ycb_pch_widgets(ycb_pch_widgets UI)
set(YCB_PCH_WIDGETS_OPT ycb_pch_widgets)
if(YCB_UI_OPT STREQUAL "-O0" AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  ycb_pch_widgets(ycb_pch_widgets_opt)
  set(YCB_PCH_WIDGETS_OPT ycb_pch_widgets_opt)
endif()

# The tests' own pair: the same plus gtest, Qt Test and the widgets most tests drive, which every
# test source otherwise parses again (about 3 s a batch). Qt Test's per-directory path macros
# would make the header differ between directories, so the tests go without them (they find
# their data through YCB_TEST_SOURCE).
set(YCB_TEST_NO_PATHS -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
add_library(ycb_pch_test_core STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(ycb_pch_test_core PUBLIC Qt6::Core GTest::gtest)
target_precompile_headers(ycb_pch_test_core PRIVATE ${YCB_PCH_CORE} <gtest/gtest.h>
  <QtCore/QDate> <QtCore/QDir> <QtCore/QFile> <QtCore/QTemporaryDir>)
ycb_flags(ycb_pch_test_core TEST)
set_target_properties(ycb_pch_test_core PROPERTIES AUTOMOC OFF)
add_library(ycb_pch_test_widgets STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(ycb_pch_test_widgets PUBLIC Qt6::Widgets Qt6::Gui Qt6::Network Qt6::Test GTest::gtest)
target_compile_options(ycb_pch_test_widgets PRIVATE ${YCB_TEST_NO_PATHS})
target_precompile_headers(ycb_pch_test_widgets PRIVATE ${YCB_PCH_WIDGETS} <gtest/gtest.h> <QtTest/QTest>
  <QtCore/QDate> <QtCore/QDir> <QtCore/QFile> <QtCore/QTemporaryDir> <QtCore/QPointer> <QtCore/QTimer>
  <QtGui/QAction> <QtWidgets/QApplication> <QtWidgets/QCheckBox> <QtWidgets/QComboBox>
  <QtWidgets/QDateEdit> <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QMenu>
  <QtWidgets/QPushButton> <QtWidgets/QToolButton>)
ycb_flags(ycb_pch_test_widgets TEST)
set_target_properties(ycb_pch_test_widgets PROPERTIES AUTOMOC OFF)

# Unity builds: a library's or test's sources compiled in batches, so the heavy Qt headers are
# parsed once a batch instead of once a file.
option(YCB_UNITY "Compile each library's sources in unity batches" ON)
set(YCB_UNITY_BATCH 16 CACHE STRING "Sources per unity batch")
# Widget libraries compile unoptimised, where most of a batch's time goes to parsing the headers
# its sources share: seven batches of a query library cost half as much again as two.
set(YCB_UI_UNITY_BATCH 32 CACHE STRING "Sources per unity batch of widget libraries")
function(ycb_unity name)
  cmake_parse_arguments(A "WIDGETS" "" "" ${ARGN})
  set(_batch ${YCB_UNITY_BATCH})
  if(A_WIDGETS)
    set(_batch ${YCB_UI_UNITY_BATCH})
  endif()
  if(YCB_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${_batch})
  endif()
endfunction()

# Tests too: a binary's test sources share gtest's and Qt Test's headers. 0 puts all in one batch,
# which shows every name two of them both define.
set(YCB_TEST_UNITY_BATCH 16 CACHE STRING "Test sources per unity batch")

# moc for a target's own sources, as AUTOMOC picks them (a header listed, a header beside a
# source, a source itself) but run without the include paths: the declarations moc reads are
# in the file itself, and following every include through the Qt headers cost half a second a
# file, over 7 CPU-minutes of a clean build. The generated sources join the unity batches.
get_target_property(YCB_MOC_EXECUTABLE Qt6::moc IMPORTED_LOCATION)
function(ycb_moc name)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  get_target_property(_sources ${name} SOURCES)
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_moc)
  set(_outs)
  foreach(_src IN LISTS _sources)
    get_filename_component(_path ${_src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(_ext ${_path} LAST_EXT)
    get_filename_component(_base ${_path} NAME_WLE)
    get_filename_component(_here ${_path} DIRECTORY)
    if(_ext STREQUAL ".h")
      set(_pairs "${_path}" "moc_${_base}.cpp")
    elseif(_ext STREQUAL ".cpp")
      set(_pairs "${_here}/${_base}.h" "moc_${_base}.cpp" "${_path}" "${_base}.moc")
    else()
      continue()
    endif()
    while(_pairs)
      list(POP_FRONT _pairs _in _name)
      set(_out ${_dir}/${_name})
      if(NOT EXISTS ${_in} OR _out IN_LIST _outs)
        continue()
      endif()
      file(STRINGS ${_in} _hits REGEX "^[ \t]*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)")
      if(NOT _hits)
        continue()
      endif()
      add_custom_command(OUTPUT ${_out}
        COMMAND ${YCB_MOC_EXECUTABLE} -o ${_out} ${_in}
        DEPENDS ${_in} ${YCB_MOC_EXECUTABLE}
        COMMENT "moc ${_name}" VERBATIM)
      list(APPEND _outs ${_out})
    endwhile()
  endforeach()
  if(_outs)
    target_sources(${name} PRIVATE ${_outs})
    target_include_directories(${name} PRIVATE ${_dir})
  endif()
endfunction()

# ycb_library(<name> [WIDGETS [FAST|MEASURED]] [NO_UNITY] SOURCES ... [DEPS ...])
function(ycb_library name)
  cmake_parse_arguments(A "WIDGETS;FAST;MEASURED;NO_UNITY" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(A_WIDGETS AND (A_FAST OR (A_MEASURED AND NOT YCB_MEASURED_OPT STREQUAL YCB_UI_OPT)))
    target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::Gui)
    target_precompile_headers(${name} REUSE_FROM ${YCB_PCH_WIDGETS_OPT})
  elseif(A_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::Gui)
    target_precompile_headers(${name} REUSE_FROM ycb_pch_widgets)
  else()
    target_link_libraries(${name} PUBLIC Qt6::Core)
    target_precompile_headers(${name} REUSE_FROM ycb_pch_core)
  endif()
  if(NOT A_NO_UNITY AND A_WIDGETS)
    ycb_unity(${name} WIDGETS)
  elseif(NOT A_NO_UNITY)
    ycb_unity(${name})
  endif()
  if(A_WIDGETS AND A_MEASURED)
    ycb_flags(${name} MEASURED)
  elseif(A_WIDGETS AND NOT A_FAST)
    ycb_flags(${name} UI)
  else()
    ycb_flags(${name})
  endif()
  ycb_moc(${name})
endfunction()

# The GCC build of the server (scripts/test-server-gcc) checks the libraries GCC made: the tests
# it names link the test sources another build compiled (the default build, clang) instead of
# compiling their own, which check nothing about the compiler. Those objects must hold nothing
# of the build they came from: a test reads its build's paths from the environment CTest sets.
set(YCB_LINK_TESTS_FROM "" CACHE PATH "Build folder whose compiled test sources the tests in YCB_LINK_TESTS link")
set(YCB_LINK_TESTS "" CACHE STRING "Tests that link the test sources compiled in YCB_LINK_TESTS_FROM")
function(ycb_check_linked_test name)
  get_target_property(_defs ${name} COMPILE_DEFINITIONS)
  if(_defs MATCHES "TARGET_FILE|${CMAKE_BINARY_DIR}")
    message(FATAL_ERROR "${name} links test sources compiled elsewhere, which cannot hold this build's paths (${_defs})")
  endif()
endfunction()

# ycb_test(<name> [GUI] [NUBO_SERVER] SOURCES ... [DEPS ...]): one GoogleTest binary, one CTest
# entry. GUI tests get a QApplication and run under the offscreen platform; NUBO_SERVER ones
# find the build's nubo-server in YCB_NUBO_SERVER.
function(ycb_test name)
  cmake_parse_arguments(A "GUI;NUBO_SERVER" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(YCB_LINK_TESTS_FROM AND name IN_LIST YCB_LINK_TESTS)
    file(RELATIVE_PATH _rel ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    set(_dir ${YCB_LINK_TESTS_FROM}/${_rel}/CMakeFiles/${name}.dir)
    file(GLOB_RECURSE _objects CONFIGURE_DEPENDS ${_dir}/*.o)
    if(NOT _objects)
      message(FATAL_ERROR "${name}: no compiled test sources in ${_dir}")
    endif()
    add_executable(${name} ${_objects})
    set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
    if(A_GUI)
      target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Network Qt6::Test)
    endif()
    cmake_language(EVAL CODE "cmake_language(DEFER CALL ycb_check_linked_test [[${name}]])")
  elseif(A_GUI)
    add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/main_gui.cpp)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Network Qt6::Test)
    target_compile_options(${name} PRIVATE ${YCB_TEST_NO_PATHS})
    target_precompile_headers(${name} REUSE_FROM ycb_pch_test_widgets)
  else()
    add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/main_core.cpp)
    target_precompile_headers(${name} REUSE_FROM ycb_pch_test_core)
  endif()
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock Qt6::Core)
  ycb_flags(${name} TEST)
  ycb_moc(${name})
  if(YCB_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${YCB_TEST_UNITY_BATCH})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set(_env QT_QPA_PLATFORM=offscreen YCB_TEST_SOURCE=${PROJECT_SOURCE_DIR} YCB_PASSWORD_ITERATIONS=1000
    YCB_SET_TEMPLATE_DIR=${YCB_SET_TEMPLATE_DIR})
  if(A_NUBO_SERVER)
    add_dependencies(${name} nubo-server)
    list(APPEND _env YCB_NUBO_SERVER=$<TARGET_FILE:nubo-server>)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT} ENVIRONMENT "${_env}")
endfunction()

# ycb_bench(<name> SOURCES ... [DEPS ...]): a Google Benchmark binary, run on demand.
function(ycb_bench name)
  if(NOT YCB_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  # Built on demand (`scripts/build --target bench`, or one binary by name), not by the tests.
  add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark Qt6::Core)
  ycb_flags(${name})
  if(NOT TARGET bench)
    add_custom_target(bench)
  endif()
  add_dependencies(bench ${name})
endfunction()
