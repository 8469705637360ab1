# cavoro_area(NAME [LIBS lib...]) builds src/NAME/*.cpp into the static library cavoro_NAME.
# Every area sees src/ as its include root, so headers are included as "area/file.h".
function(cavoro_area name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(cavoro_${name} STATIC ${srcs})
  target_include_directories(cavoro_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(cavoro_${name} PRIVATE -Wall -Wextra)
  target_link_libraries(cavoro_${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_LIBS})
  if(NOT name STREQUAL "common")
    target_link_libraries(cavoro_${name} PUBLIC cavoro_common)
  endif()
endfunction()

# cavoro_tests(AREA) builds tests/AREA/*_test.cpp into one GoogleTest program run by CTest.
function(cavoro_tests area)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${area} ${srcs})
  target_include_directories(test_${area} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_${area} PRIVATE cavoro_all cavoro_testkit cavoro_testmain GTest::gtest GTest::gmock Qt6::Test)
  add_test(NAME ${area} COMMAND test_${area})
  set_tests_properties(${area} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CAVORO_SOURCE=${CMAKE_SOURCE_DIR}"
    TIMEOUT 900)
endfunction()
