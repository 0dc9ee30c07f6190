# Helpers shared by every folder.

# qev_library(<name> <STATIC|OBJECT> DIRS <dir>... LIBS <lib>...)
# Collects the .cpp files of the given folders (not their sub-folders).
function(qev_library name kind)
  cmake_parse_arguments(A "" "" "DIRS;LIBS" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h)
    list(APPEND srcs ${s})
  endforeach()
  add_library(${name} ${kind} ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# qev_plugin(<name> SOURCES <file>... LIBS <lib>...)
# A library the host loads by path: <name>.so in the System folder, no "lib" prefix.
function(qev_plugin name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${QEV_SYSTEM_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -Wl,-z,defs)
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
