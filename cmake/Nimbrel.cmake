# One static library per folder of src/core, named core_<name> with the alias Nimbrel::<name>.
# SOURCES lists every file of the folder; DEPENDS the libraries below it that it uses.
function(nimbrel_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(core_${name} STATIC ${ARG_SOURCES})
  add_library(Nimbrel::${name} ALIAS core_${name})
  target_include_directories(core_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/core ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(core_${name} PUBLIC Qt6::Core ICU::uc ICU::i18n ${ARG_DEPENDS})
endfunction()

# The tests of one folder of tests/ as one GoogleTest executable, test_<folder with _>.
function(nimbrel_test_folder folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "nimbrel_test_folder(${folder}): list its SOURCES")
  endif()
  string(REPLACE "/" "_" target "test_${folder}")
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/)
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE test_support ${ARG_LIBS})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TZ=Asia/Shanghai;QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;${ARG_ENV}")
endfunction()
