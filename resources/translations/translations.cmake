# The app's translations: Qt .ts sources compiled by lrelease and embedded in core_format as
# :/translations/nimbrel_<name>.qm. Included from the format library's CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
set(nimbrel_ts_files)
foreach(name da de en es fr it ja ko nb nl pt sv zh-Hans zh-Hant)
  list(APPEND nimbrel_ts_files ${CMAKE_CURRENT_LIST_DIR}/nimbrel_${name}.ts)
endforeach()
qt_add_translations(core_format TS_FILES ${nimbrel_ts_files} RESOURCE_PREFIX /translations)
