# The program's layers, lowest first (scripts/check-layers.py reads the same declarations):
#   cavoro_common            data layer and value types (src/common)
#   cavoro_ui                shared UI pieces (src/common/ui)
#   cavoro_<area>_arquivos   an area's data-file declarations (src/<area>/arquivos.*), on common only
#   cavoro_<area>            the area's forms and rules, on the areas it names
#   cavoro_shell             loader, sign-in, main window, menus (an area naming every other)
#
# cavoro_area(NAME [AREAS area...] [ARQUIVOS area...] [LIBS lib...]) builds src/NAME/*.cpp.
#   AREAS     the areas whose forms or rules NAME uses (their files' declarations come along)
#   ARQUIVOS  other areas whose data-file declarations only NAME reads
#   LIBS      outside libraries
# Headers are included from src/ as "area/file.h" ("common/ui/forms.h" for the shared UI).
function(cavoro_area name)
  cmake_parse_arguments(ARG "" "" "AREAS;ARQUIVOS;LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(name STREQUAL "common" OR name STREQUAL "ui")
    add_library(cavoro_${name} STATIC ${srcs})
    target_include_directories(cavoro_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(cavoro_${name} PRIVATE -Wall -Wextra)
    target_link_libraries(cavoro_${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_LIBS})
    if(name STREQUAL "ui")
      target_link_libraries(cavoro_ui PUBLIC cavoro_common)
    endif()
    return()
  endif()

  # The data-file declarations: a library of their own, on the data layer only.
  set(arq ${CMAKE_CURRENT_SOURCE_DIR}/arquivos.cpp ${CMAKE_CURRENT_SOURCE_DIR}/arquivos.h)
  list(REMOVE_ITEM srcs ${arq})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/arquivos.cpp)
    add_library(cavoro_${name}_arquivos STATIC ${arq})
    target_compile_options(cavoro_${name}_arquivos PRIVATE -Wall -Wextra)
    target_link_libraries(cavoro_${name}_arquivos PUBLIC cavoro_common)
  else()
    add_library(cavoro_${name}_arquivos INTERFACE)
    target_link_libraries(cavoro_${name}_arquivos INTERFACE cavoro_common)
  endif()

  set(deps cavoro_ui cavoro_${name}_arquivos)
  foreach(a IN LISTS ARG_AREAS)
    list(APPEND deps cavoro_${a})
  endforeach()
  foreach(a IN LISTS ARG_ARQUIVOS)
    list(APPEND deps cavoro_${a}_arquivos)
  endforeach()
  if(srcs)
    add_library(cavoro_${name} STATIC ${srcs})
    target_compile_options(cavoro_${name} PRIVATE -Wall -Wextra)
    target_link_libraries(cavoro_${name} PUBLIC ${deps} ${ARG_LIBS})
  else()
    # An area that so far only declares its files.
    add_library(cavoro_${name} INTERFACE)
    target_link_libraries(cavoro_${name} INTERFACE ${deps} ${ARG_LIBS})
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
  target_link_libraries(test_${area} PRIVATE cavoro_testkit cavoro_testmain GTest::gtest GTest::gmock Qt6::Test)
  add_test(NAME ${area} COMMAND test_${area})
  set_tests_properties(${area} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CAVORO_SOURCE=${CMAKE_SOURCE_DIR}"
    TIMEOUT 900)
endfunction()
