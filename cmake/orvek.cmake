# The few commands that a folder's CMakeLists.txt is made of. A folder is one target, named for its
# path (studio/model is studio_model), and holds every source below it, apart from sub-folders that
# have a CMakeLists.txt of their own. WIDGETS marks a folder that makes windows.

include(GoogleTest)

# A library compiles without waiting for the libraries it uses to be built.
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
# The programs of build/bin, build/libexec and build/tests find the shared libraries of build/lib
# relative to themselves, from any folder and for any user.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# All that an installation holds; that and the programs; the tests of the sanitizer tree.
add_custom_target(shipped)
add_custom_target(programs ALL)
add_custom_target(widget_free_tests)
add_dependencies(programs shipped)

# Adds every folder with a CMakeLists.txt in and below the given ones.
function(orvek_add_folders)
  foreach(group ${ARGN})
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${group}/CMakeLists.txt)
    foreach(list ${lists})
      cmake_path(GET list PARENT_PATH folder)
      cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE path)
      add_subdirectory(${folder} ${PROJECT_BINARY_DIR}/${path})
    endforeach()
  endforeach()
endfunction()

function(orvek_folder_name out)
  file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE / _ name ${path})
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# The C++ sources of the current folder, without main.cpp.
function(orvek_folder_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  file(GLOB_RECURSE lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CMakeLists.txt)
  list(REMOVE_ITEM lists CMakeLists.txt)
  foreach(list ${lists})
    cmake_path(GET list PARENT_PATH folder)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
  endforeach()
  list(REMOVE_ITEM sources main.cpp)
  list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(orvek_set_up target widgets)
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/tests/")
    target_link_libraries(${target} PUBLIC GTest::gmock)
    if(widgets)
      target_link_libraries(${target} PUBLIC orvek_qt_test)
      orvek_use_flavour(${target} widgets_test)
    else()
      orvek_use_flavour(${target} test)
    endif()
  elseif(widgets)
    target_link_libraries(${target} PUBLIC Qt6::Widgets)
    orvek_use_flavour(${target} widgets)
  else()
    orvek_use_flavour(${target} core)
  endif()
endfunction()

# orvek_library([WIDGETS] [SHARED] [USES targets] [PRIVATE targets])
# PRIVATE is for what the folder's headers do not show, such as Qt in widget-free code.
function(orvek_library)
  cmake_parse_arguments(PARSE_ARGV 0 arg "WIDGETS;SHARED" "" "USES;PRIVATE")
  orvek_folder_name(target)
  orvek_folder_sources(sources)
  if(NOT sources)
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${arg_USES})
    return()
  endif()

  if(arg_SHARED)
    # Only what the headers mark for export leaves the library; the static libraries that it
    # links stay inside it, so that the program's copies and its own never meet.
    add_library(${target} SHARED ${sources})
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib
                          CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  else()
    add_library(${target} STATIC ${sources})
  endif()
  target_link_libraries(${target} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATE})
  orvek_set_up(${target} ${arg_WIDGETS})
endfunction()

# orvek_program(NAME [WIDGETS] [INTERNAL] [USES targets])
# The folder's main.cpp and its library, as build/bin/NAME. An INTERNAL program only serves the
# build, for example by generating shipped files, and lands in build/libexec.
function(orvek_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WIDGETS;INTERNAL" "" "USES")
  orvek_folder_name(library)
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE $<TARGET_NAME_IF_EXISTS:${library}> ${arg_USES})
  orvek_set_up(${name} ${arg_WIDGETS})
  if(arg_INTERNAL)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/libexec)
  else()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    add_dependencies(programs ${name})
  endif()
endfunction()

# The test programs whose tests run emulated panels for tens of seconds each, and of those the
# ones whose tests drive Orvek32 beside a panel-emulator for minutes.
set(ORVEK_LONG_TESTS firmware_760_test firmware_285_test firmware_h_test firmware_fblocks_test
                     studio_build_test)
set(ORVEK_LONGEST_TESTS system_test)

# orvek_tests([WIDGETS] [USES targets] [NEEDS targets])
# The tests of tests/studio/model are the program studio_model_test, which is also their CTest
# label. NEEDS names programs and shipped files that they use when they run.
function(orvek_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "WIDGETS" "" "USES;NEEDS")
  if(arg_WIDGETS AND ORVEK_SANITIZE)
    return()
  endif()
  orvek_folder_name(folder)
  string(REGEX REPLACE "^tests_(.*)" "\\1_test" target ${folder})
  orvek_folder_sources(sources)

  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  if(arg_WIDGETS)
    target_link_libraries(${target} PRIVATE tests_main_widgets tests_support_ui)
  else()
    target_link_libraries(${target} PRIVATE tests_main)
    add_dependencies(widget_free_tests ${target})
  endif()
  target_link_libraries(${target} PRIVATE ${arg_USES} tests_support)
  orvek_set_up(${target} ${arg_WIDGETS})
  add_dependencies(${target} shipped_data shipped_help ${arg_NEEDS})
  set(environment)
  if(arg_WIDGETS)
    set(environment ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  # The programs that run emulated panels start first, the longest before the others, so that none
  # of their long tests is left to run alone at the end of a parallel run that has no timings of
  # an earlier one.
  set(cost 0)
  if(target IN_LIST ORVEK_LONGEST_TESTS)
    set(cost 200)
  elseif(target IN_LIST ORVEK_LONG_TESTS)
    set(cost 100)
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                       PROPERTIES LABELS ${target} COST ${cost} ${environment})
endfunction()

# orvek_benchmark([WIDGETS] [USES targets] [NEEDS targets])
# A program of benchmarks/NAME that prints its figures with benchmarks/figure.h.
function(orvek_benchmark)
  cmake_parse_arguments(PARSE_ARGV 0 arg "WIDGETS" "" "USES;NEEDS")
  orvek_folder_name(target)
  orvek_folder_sources(sources)
  add_executable(${target} main.cpp ${sources})
  set_target_properties(${target} PROPERTIES
                        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/benchmarks)
  target_link_libraries(${target} PRIVATE ${arg_USES} benchmark::benchmark)
  orvek_set_up(${target} ${arg_WIDGETS})
  add_dependencies(${target} shipped_data ${arg_NEEDS})
endfunction()

# Where the build puts the files of an installation.
set(ORVEK_SHIPPED ${PROJECT_BINARY_DIR}/share/orvek)
# The firmware builds of the products whose firmware the configuration program links, by the
# rows of the table that it links and simulates by: {first, last, "folder", "stem", "horizontal",
# "vertical"}. Each row matches ORVEK_PANEL_BUILD_ROW, whose groups are the four texts.
set(ORVEK_PANEL_BUILDS ${PROJECT_SOURCE_DIR}/formats/panel_builds.h)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${ORVEK_PANEL_BUILDS})
set(ORVEK_PANEL_BUILD_ROW
    "\\{[0-9]+, [0-9]+, \"([^\"]+)\", \"([^\"]+)\", \"(fw[^\"]+)\", \"([^\"]*)\"\\},")
file(STRINGS ${ORVEK_PANEL_BUILDS} ORVEK_PANEL_BUILD_ROWS REGEX "${ORVEK_PANEL_BUILD_ROW}")
# The model folders below its Tuk/Object that hold a firmware build of the 760 line, and those of
# the 285/545 line.
set(ORVEK_760_MODEL_CODES)
set(ORVEK_285_MODEL_CODES)
foreach(row ${ORVEK_PANEL_BUILD_ROWS})
  string(REGEX MATCH "${ORVEK_PANEL_BUILD_ROW}" matched "${row}")
  set(folder ${CMAKE_MATCH_1})
  if(CMAKE_MATCH_3 MATCHES "^fw760")
    list(APPEND ORVEK_760_MODEL_CODES ${folder})
  else()
    list(APPEND ORVEK_285_MODEL_CODES ${folder})
  endif()
endforeach()
list(REMOVE_DUPLICATES ORVEK_760_MODEL_CODES)
list(REMOVE_DUPLICATES ORVEK_285_MODEL_CODES)
# The model folders that hold a firmware build of the 230 line or the I/O units.
set(ORVEK_OKI_MODEL_CODES 05 10 22 50 140 140V0 230)

# orvek_ship(TARGET files...)
# Makes TARGET stand for files that custom commands of this folder write below ORVEK_SHIPPED.
function(orvek_ship target)
  add_custom_target(${target} DEPENDS ${ARGN})
  add_dependencies(shipped ${target})
endfunction()

# orvek_ship_folder(TARGET FROM source-folder TO build-folder)
function(orvek_ship_folder target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FROM;TO" "")
  set(from ${PROJECT_SOURCE_DIR}/${arg_FROM})
  file(GLOB_RECURSE names CONFIGURE_DEPENDS RELATIVE ${from} ${from}/*)
  foreach(name ${names})
    set(copy ${PROJECT_BINARY_DIR}/${arg_TO}/${name})
    add_custom_command(OUTPUT ${copy} COMMAND ${CMAKE_COMMAND} -E copy ${from}/${name} ${copy}
                       DEPENDS ${from}/${name} COMMENT "Shipping ${name}" VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  orvek_ship(${target} ${copies})
endfunction()

# orvek_embed_bytes(out FOLDER NAMESPACE)
# Turns the files of a folder into one source file in the current binary folder, whose path it
# sets in `out`: each file an array `const std::uint8_t` named after the file, holding its length
# as two bytes, high byte first, and then its bytes. Whoever compiles the source declares them.
function(orvek_embed_bytes out folder namespace)
  set(folder_path ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  cmake_path(GET folder_path FILENAME name)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/embedded_${name}.cpp)
  set(script ${PROJECT_SOURCE_DIR}/cmake/embed_bytes.cmake)
  file(GLOB files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${folder_path}/*)
  add_custom_command(OUTPUT ${source} DEPENDS ${files} ${script} VERBATIM
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder_path} -DNAMESPACE=${namespace} -DOUTPUT=${source}
            -P ${script})
  set(${out} ${source} PARENT_SCOPE)
endfunction()

# orvek_embed(FOLDER namespace::Function)
# Compiles the text files of a sub-folder into this folder's library, and defines
#   std::string_view Function(std::string_view fileName);
# which the library declares in a header of its own. An unknown name gives an empty text.
function(orvek_embed folder function)
  orvek_folder_name(target)
  set(folder_path ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/embedded_${folder}.cpp)
  set(script ${PROJECT_SOURCE_DIR}/cmake/embed.cmake)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder_path}/*)
  add_custom_command(OUTPUT ${source} DEPENDS ${files} ${script} VERBATIM
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder_path} -DFUNCTION=${function} -DOUTPUT=${source}
            -P ${script})
  target_sources(${target} PRIVATE ${source})
endfunction()
