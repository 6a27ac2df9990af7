# One static library per core subsystem folder, so each folder builds and tests on its own.
function(nimbrel_core_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  # Recursive: a folder may keep a part in a subfolder (reminders/languages).
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/core/${name}/*.cpp ${PROJECT_SOURCE_DIR}/src/core/${name}/*.h)
  set(has_cpp ${sources})
  list(FILTER has_cpp INCLUDE REGEX "[.]cpp$")
  if(has_cpp)
    add_library(core_${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    # A folder that holds only headers so far.
    add_library(core_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(core_${name} ${scope} ${PROJECT_SOURCE_DIR}/src/core ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(core_${name} ${scope} Qt6::Core ICU::uc ICU::i18n ${ARG_DEPENDS})
endfunction()

# Tests of one folder of tests/ become one GoogleTest executable.
function(nimbrel_test_folder folder)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" target "test_${folder}")
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE test_support ${ARG_LIBS})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TZ=Asia/Shanghai;QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;${ARG_ENV}")
endfunction()
