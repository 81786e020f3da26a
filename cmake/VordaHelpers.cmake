# Helpers shared by every folder's CMakeLists.txt.

# The build configuration header: the pass phrase as UTF-8 bytes (turned into
# Windows-1252 by the cipher), never written in a source file.
function(vorda_generate_build_config)
  string(HEX "${VORDA_PASSPHRASE}" hex)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  set(VORDA_PASSPHRASE_BYTES "${bytes}")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/vorda_build_config.h.in"
                 "${CMAKE_BINARY_DIR}/generated/vorda_build_config.h" @ONLY)
endfunction()

# vorda_exponer_cabeceras(<target> <PUBLIC|INTERFACE> <headers...>)
# The target's include folder build/include/<target>/ holds links to these headers only,
# under their paths from the source root ("foundation/UCodepage.h"). With the generated
# folder it is the only include path the target passes on: a library sees its own headers
# and those of the libraries it links, never the whole tree.
function(vorda_exponer_cabeceras target scope)
  set(dir "${CMAKE_BINARY_DIR}/include/${target}")
  file(REMOVE_RECURSE "${dir}")
  foreach(h IN LISTS ARGN)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${h}")
    get_filename_component(sub "${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}/${sub}")
    file(CREATE_LINK "${h}" "${dir}/${rel}" SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY "${dir}")
  target_include_directories(${target} ${scope} "${dir}" "${CMAKE_BINARY_DIR}/generated")
endfunction()

# vorda_library(<name> [DEPS <targets...>])
# Builds a static library from the *.cpp of the calling folder (an interface target while
# the folder has none). Its headers (*.h, *.inc) are exposed through vorda_exponer_cabeceras.
function(vorda_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB hdrs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.inc")
  file(GLOB qrcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  if(srcs)
    add_library(${name} STATIC ${srcs} ${hdrs} ${qrcs})
    vorda_exponer_cabeceras(${name} PUBLIC ${hdrs})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    vorda_exponer_cabeceras(${name} INTERFACE ${hdrs})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Under VORDA_SANITIZE the tests leave out the leaks of system libraries (cmake/lsan.supp).
set(VORDA_SANITIZER_ENV)
if(VORDA_SANITIZE)
  set(VORDA_SANITIZER_ENV "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp;")
endif()

# vorda_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable; its cases are registered with ctest one by one and run
# under the offscreen platform.
function(vorda_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(${name} PRIVATE vorda_test_main ${ARG_LIBS})
  # The environment goes through `cmake -E env`: gtest_discover_tests (CMake 3.25) splits a
  # list-valued ENVIRONMENT property, so only its first entry would reach the test.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;QT_QPA_PLATFORM=offscreen;VORDA_PROGRAM_DIR=${VORDA_PROGRAM_DIR};VORDA_SOURCE_DIR=${CMAKE_SOURCE_DIR};VORDA_BINARY_DIR=${CMAKE_BINARY_DIR};${VORDA_SANITIZER_ENV}--")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

# vorda_add_x11_test(<name> SOURCES <files...> LIBS <targets...>)
# As vorda_add_test, but each case runs on a private Xvfb server (xvfb-run -a, a free display
# of its own, so cases run in parallel) under the xcb platform, through
# tests/support/run-x11.sh; tests/support/X11.h sends real X key and mouse events (xdotool)
# and grabs the screen. Without xvfb-run or xdotool the cases skip and say what is missing.
function(vorda_add_x11_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(${name} PRIVATE vorda_test_main vorda_test_x11 ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;VORDA_PROGRAM_DIR=${VORDA_PROGRAM_DIR};VORDA_SOURCE_DIR=${CMAKE_SOURCE_DIR};VORDA_BINARY_DIR=${CMAKE_BINARY_DIR};${VORDA_SANITIZER_ENV}--;${CMAKE_SOURCE_DIR}/tests/support/run-x11.sh")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 LABELS x11)
endfunction()

# vorda_encipher_files(<target> <plain source> <destination> [<source> <destination> ...])
# Enciphers plain data files into the program folder as part of the default build.
# Destinations are relative to the program folder.
function(vorda_encipher_files target)
  set(args ${ARGN})
  set(outs)
  list(LENGTH args n)
  while(n GREATER 1)
    list(POP_FRONT args src dst)
    set(out "${VORDA_PROGRAM_DIR}/${dst}")
    get_filename_component(outdir "${out}" DIRECTORY)
    add_custom_command(OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${outdir}"
      COMMAND vcrypt encipher "${src}" "${out}"
      DEPENDS vcrypt "${src}"
      COMMENT "Enciphering ${dst}"
      VERBATIM)
    list(APPEND outs "${out}")
    list(LENGTH args n)
  endwhile()
  add_custom_target(${target} ALL DEPENDS ${outs})
endfunction()

# vorda_copy_files(<target> <folder> <files...>)
# Copies plain data files as they are into <folder> of the program folder as part of the
# default build.
function(vorda_copy_files target carpeta)
  set(outs)
  foreach(f IN LISTS ARGN)
    get_filename_component(nombre "${f}" NAME)
    set(out "${VORDA_PROGRAM_DIR}/${carpeta}/${nombre}")
    add_custom_command(OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${VORDA_PROGRAM_DIR}/${carpeta}"
      COMMAND ${CMAKE_COMMAND} -E copy "${f}" "${out}"
      DEPENDS "${f}"
      COMMENT "Copying ${carpeta}/${nombre}"
      VERBATIM)
    list(APPEND outs "${out}")
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outs})
endfunction()
