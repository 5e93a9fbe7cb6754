include(GoogleTest)
set(TARN_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# tarn_library(NAME [DEPS targets...])
# A static library of every .cpp file in the calling folder (not its subfolders).
# A folder without sources yet gives an interface library, so dependants still link.
function(tarn_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tarn_test(NAME [DEPS targets...] [LABELS labels...])
# One test program of every .cpp file in the calling folder; each test case is a CTest test.
function(tarn_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${TARN_CMAKE_DIR}/TarnTestEnvironment.cpp)
  target_compile_definitions(${name} PRIVATE TARN_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TARN_TEST_PROGRAM_DIR="${TARN_PROGRAM_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main Threads::Threads)
  set(labels unit)
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}")
endfunction()
