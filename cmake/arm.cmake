# The cross build. Its steps are commands of the one build graph, so a test that needs an ARM image
# depends on exactly the sources that go into it.

# The compiler writes its dependency files relative to the top of the build tree.
cmake_policy(SET CMP0116 OLD)

find_program(ARM_GCC arm-none-eabi-gcc REQUIRED)
find_program(ARM_LD arm-none-eabi-ld REQUIRED)
find_program(ARM_OBJCOPY arm-none-eabi-objcopy REQUIRED)

# What a linked image takes of the toolchain's own libraries: the maths, the C library and the
# compiler's helpers, as link arguments.
execute_process(COMMAND ${ARM_GCC} -mcpu=arm7tdmi -print-libgcc-file-name
                OUTPUT_VARIABLE arm_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${ARM_GCC} -mcpu=arm7tdmi -print-file-name=libc.a
                OUTPUT_VARIABLE arm_libc OUTPUT_STRIP_TRAILING_WHITESPACE)
cmake_path(GET arm_libgcc PARENT_PATH arm_libgcc_folder)
cmake_path(GET arm_libc PARENT_PATH arm_libc_folder)
set(ARM_LIBRARIES -L${arm_libc_folder} -L${arm_libgcc_folder} -lm -lc -lgcc)

# Address 0 is the boot loader's entry, not a null pointer.
set(ARM_FLAGS -mcpu=arm7tdmi -marm -Os -ffreestanding -fno-strict-aliasing
    -fno-delete-null-pointer-checks --param=min-pagesize=0 ${ORVEK_WARNINGS})
set(ARM_CXX_FLAGS -std=gnu++20 -fno-exceptions -fno-rtti -fno-threadsafe-statics
    -fno-unwind-tables -fno-use-cxa-atexit)

# orvek_arm_objects(OUT NAME name SOURCES files [FLAGS flags])
# Compiles C++, C and assembler sources for the panels and sets OUT to the list of objects. NAME
# keeps apart several builds of the same sources in one folder.
function(orvek_arm_objects out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME" "SOURCES;FLAGS")
  set(objects)
  foreach(source ${arg_SOURCES})
    cmake_path(ABSOLUTE_PATH source NORMALIZE)
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
    set(object ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}/${path}.o)
    cmake_path(GET object PARENT_PATH folder)
    file(MAKE_DIRECTORY ${folder})
    file(RELATIVE_PATH target ${PROJECT_BINARY_DIR} ${object})

    set(flags ${ARM_FLAGS})
    if(source MATCHES "\\.cpp$")
      list(APPEND flags ${ARM_CXX_FLAGS})
    endif()
    add_custom_command(OUTPUT ${object} DEPENDS ${source} DEPFILE ${target}.d
      COMMAND ${ORVEK_CCACHE} ${ARM_GCC} ${flags} ${arg_FLAGS} -I${PROJECT_SOURCE_DIR}
              -MMD -MF ${target}.d -c ${source} -o ${target}
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR} COMMENT "Compiling ${path} for ${arg_NAME}" VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  set(${out} ${objects} PARENT_SCOPE)
endfunction()

# orvek_arm_test_programs(TARGET [ADDRESS address])
# Assembles each programs/*.s of the current folder, linked at the address (default 0), into a raw
# binary and an ELF file that the tests of TARGET find in the folder named by ORVEK_TEST_PROGRAMS.
function(orvek_arm_test_programs target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ADDRESS" "")
  if(NOT arg_ADDRESS)
    set(arg_ADDRESS 0)
  endif()
  set(programs ${CMAKE_CURRENT_BINARY_DIR}/programs)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/programs/*.s)
  file(MAKE_DIRECTORY ${programs})
  set(binaries)
  foreach(source ${sources})
    cmake_path(GET source STEM name)
    add_custom_command(OUTPUT ${programs}/${name}.bin DEPENDS ${source}
      COMMAND ${ARM_GCC} -mcpu=arm7tdmi -marm -nostdlib -Wl,-Ttext=${arg_ADDRESS}
              -Wl,--build-id=none -o ${programs}/${name}.elf ${source}
      COMMAND ${ARM_OBJCOPY} -O binary ${programs}/${name}.elf ${programs}/${name}.bin
      COMMENT "Assembling ${name}" VERBATIM)
    list(APPEND binaries ${programs}/${name}.bin)
  endforeach()
  add_custom_target(${target}_programs DEPENDS ${binaries})
  add_dependencies(${target} ${target}_programs)
  target_compile_definitions(${target} PRIVATE ORVEK_TEST_PROGRAMS="${programs}")
endfunction()

# orvek_arm_prelink(OUTPUT object OBJECTS objects... [OWN_SECTIONS])
# Links objects into one, as the firmware build's linker scripts take them: each function's and
# datum's own section folded into its kind's, each kind ending on a word, and no unwind tables.
# With OWN_SECTIONS each keeps its section, for an image whose link drops what nothing reaches.
function(orvek_arm_prelink)
  cmake_parse_arguments(PARSE_ARGV 0 arg "OWN_SECTIONS" "OUTPUT" "OBJECTS")
  set(script ${PROJECT_SOURCE_DIR}/cmake/arm_prelink.ld)
  set(layout -T ${script})
  if(arg_OWN_SECTIONS)
    set(layout)
  endif()
  cmake_path(GET arg_OUTPUT PARENT_PATH folder)
  cmake_path(GET arg_OUTPUT FILENAME name)
  add_custom_command(OUTPUT ${arg_OUTPUT} DEPENDS ${arg_OBJECTS} ${script}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${ARM_LD} -r --force-group-allocation ${layout} -o ${arg_OUTPUT} ${arg_OBJECTS}
    COMMENT "Linking ${name}" VERBATIM)
endfunction()

# orvek_model_object(folder name objects...)
# One object of a model folder: the objects pre-linked into one, added to `shipped_objects`.
function(orvek_model_object folder name)
  orvek_arm_prelink(OUTPUT ${folder}/${name} OBJECTS ${ARGN})
  set(shipped_objects ${shipped_objects} ${folder}/${name} PARENT_SCOPE)
endfunction()

# orvek_build_objects(folder stem build)
# A build's three objects in a model folder, named from `stem`: "one" of the caller's `one`
# objects, "two" of its `two`, "three" of its `shared` and the build's own.
function(orvek_build_objects folder stem build)
  orvek_model_object(${folder} ${stem}one.o ${one})
  orvek_model_object(${folder} ${stem}two.o ${two})
  orvek_model_object(${folder} ${stem}three.o ${shared} ${${build}})
  set(shipped_objects ${shipped_objects} PARENT_SCOPE)
endfunction()
