include(GoogleTest)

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

# The shared entry point of the test programs sets QT_QPA_PLATFORM=offscreen, TZ=Europe/Vienna,
# TARN_SOURCE_DIR and TARN_PROGRAM_DIR unless the caller set them. A test program that defines
# its own main() keeps it.
function(tarn_add_test_main)
  if(TARGET tarn_test_main)
    return()
  endif()
  add_library(tarn_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(tarn_test_main PUBLIC GTest::gtest)
  target_compile_definitions(tarn_test_main PRIVATE
    TARN_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TARN_PROGRAM_DIR="${TARN_PROGRAM_DIR}")
endfunction()

# tarn_test(NAME [DEPS targets...] [LABELS labels...])
# One test program of every .cpp file in the calling folder; each test case is a CTest test.
function(tarn_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  tarn_add_test_main()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tarn_test_main GTest::gmock Threads::Threads)
  set(labels unit)
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}")
endfunction()
