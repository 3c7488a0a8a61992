# Flags, the compiler cache and the precompiled headers of everything that runs on the PC.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# -Wrestrict is off because GCC 12 raises it falsely inside std::string.
set(ORVEK_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-restrict)

# With paths made relative, several checkouts share one cache.
set(ORVEK_CCACHE env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ccache)
set(CMAKE_C_COMPILER_LAUNCHER ${ORVEK_CCACHE})
set(CMAKE_CXX_COMPILER_LAUNCHER ${ORVEK_CCACHE})

include_directories(${PROJECT_SOURCE_DIR})
add_compile_options(${ORVEK_WARNINGS} -fPIC -fno-semantic-interposition)
add_link_options(-fuse-ld=mold)

if(ORVEK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -g1
                      -fno-omit-frame-pointer -Wno-maybe-uninitialized -Wno-array-bounds
                      -Wno-stringop-overflow -D_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
  set(core_optimisation -O1)
else()
  set(core_optimisation -O2)
endif()

set(standard_headers <algorithm> <array> <chrono> <cstdint> <cstring> <filesystem> <functional>
    <map> <memory> <optional> <set> <span> <string> <string_view> <variant> <vector>)
set(widget_headers <QAction> <QApplication> <QBoxLayout> <QButtonGroup> <QCheckBox> <QComboBox>
    <QDialog> <QDialogButtonBox> <QFormLayout> <QGroupBox> <QHeaderView> <QKeyEvent> <QLabel>
    <QLineEdit> <QListWidget> <QMainWindow> <QMenu> <QPainter> <QPushButton> <QRadioButton>
    <QSpinBox> <QTableWidget> <QTimer> <QToolButton> <QTreeWidget>)
set(test_headers <gtest/gtest.h> <gmock/gmock.h>)

# A flavour is an optimisation level and the header that is precompiled for it. Windows and tests
# are optimised less, because they spend their time elsewhere and compile much faster so.
function(orvek_define_flavour name optimisation)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "HEADERS;USES")
  set(source ${PROJECT_BINARY_DIR}/flavour.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "")
  add_library(flavour_${name} OBJECT EXCLUDE_FROM_ALL ${source})
  target_compile_options(flavour_${name} PRIVATE ${optimisation})
  target_precompile_headers(flavour_${name} PRIVATE ${standard_headers} ${arg_HEADERS})
  target_link_libraries(flavour_${name} PRIVATE ${arg_USES})
endfunction()

function(orvek_use_flavour target name)
  get_target_property(options flavour_${name} COMPILE_OPTIONS)
  list(FILTER options INCLUDE REGEX "^-O")
  target_compile_options(${target} PRIVATE ${options})
  target_precompile_headers(${target} REUSE_FROM flavour_${name})
endfunction()

orvek_define_flavour(core ${core_optimisation})
orvek_define_flavour(widgets -O1 HEADERS ${widget_headers} USES Qt6::Widgets)
orvek_define_flavour(test -O0 HEADERS ${test_headers} USES GTest::gmock)
# QtTest without the definitions that name each folder, which would make every folder's tests
# refuse the precompiled header.
add_library(orvek_qt_test INTERFACE)
target_link_libraries(orvek_qt_test INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Widgets)
target_include_directories(orvek_qt_test SYSTEM INTERFACE
                           $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(orvek_qt_test INTERFACE QT_TESTLIB_LIB)

orvek_define_flavour(widgets_test -O0 HEADERS ${test_headers} ${widget_headers} <QTest>
                     USES GTest::gmock orvek_qt_test)
