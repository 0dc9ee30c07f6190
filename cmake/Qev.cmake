# Helpers shared by every folder.

# qev_expose_headers(<name> <scope> DIRS <dir>...)
# The headers of a target are seen only by targets that link it: each target gets an include
# root of its own in the build tree that holds links to its headers under their source paths
# ("gui/model/bars/Bar.h"). An include of a header whose target is not linked fails to compile.
function(qev_expose_headers name scope)
  cmake_parse_arguments(A "" "" "DIRS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${root})
  foreach(d ${A_DIRS})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h)
    foreach(h ${headers})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${h})
      get_filename_component(folder ${root}/${rel} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${h} ${root}/${rel} SYMBOLIC)
    endforeach()
  endforeach()
  file(MAKE_DIRECTORY ${root})
  target_include_directories(${name} ${scope} ${root})
endfunction()

# qev_library(<name> <STATIC|OBJECT|INTERFACE> DIRS <dir>... LIBS <lib>...)
# Collects the .cpp files of the given folders (not their sub-folders). LIBS are the targets it
# builds on; their headers are visible to it and to whatever links it.
function(qev_library name kind)
  cmake_parse_arguments(A "" "" "DIRS;LIBS" ${ARGN})
  if(kind STREQUAL "INTERFACE")
    add_library(${name} INTERFACE)
    qev_expose_headers(${name} INTERFACE DIRS ${A_DIRS})
    target_link_libraries(${name} INTERFACE ${A_LIBS})
    return()
  endif()
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h)
    list(APPEND srcs ${s})
  endforeach()
  add_library(${name} ${kind} ${srcs})
  qev_expose_headers(${name} PUBLIC DIRS ${A_DIRS})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# qev_plugin(<name> SOURCES <file>... LIBS <lib>... [EXPORTS <symbol>...])
# A library the host loads by path: <name>.so in the System folder, no "lib" prefix. With
# EXPORTS, its dynamic symbol table holds those names and nothing else (the C++ library's
# templates and type information included).
function(qev_plugin name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;EXPORTS" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${QEV_SYSTEM_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  if(A_EXPORTS)
    list(JOIN A_EXPORTS "; " names)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
    file(WRITE ${script} "{ global: ${names}; local: *; };\n")
    target_link_options(${name} PRIVATE -Wl,--version-script=${script})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${script})
  endif()
  # Every symbol resolved at link time; under the sanitizers their run time comes from the
  # program that loads the plug-in.
  if(NOT QEV_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,-z,defs)
  endif()
endfunction()

# qev_test(<name> SOURCES <file>... LIBS <lib>...)
# One GoogleTest program; every test runs offscreen with its own HOME.
function(qev_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} qev_test_support)
  target_compile_definitions(${name} PRIVATE
    QEV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QEV_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QEV_BIN_DIR="${QEV_BIN_DIR}"
    QEV_PROGRAM_NAME="${QEV_PROGRAM_NAME}"
    QEV_SYSTEM_DIR="${QEV_SYSTEM_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, in name order.
function(qev_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
