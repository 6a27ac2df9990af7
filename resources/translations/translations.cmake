# The app's translations: Qt .ts sources compiled by lrelease and embedded in core_format as
# :/translations/nimbrel_<name>.qm. Included from src/CMakeLists.txt after core_format exists.
find_program(NIMBREL_LRELEASE NAMES lrelease lrelease-qt6
             HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" /usr/lib/qt6/bin REQUIRED)
file(GLOB nimbrel_ts_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.ts)
set(nimbrel_qm_dir ${CMAKE_CURRENT_BINARY_DIR}/translations)
set(nimbrel_qm_files)
foreach(ts ${nimbrel_ts_files})
  get_filename_component(name ${ts} NAME_WE)
  set(qm ${nimbrel_qm_dir}/${name}.qm)
  add_custom_command(OUTPUT ${qm}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${nimbrel_qm_dir}
                     COMMAND ${NIMBREL_LRELEASE} -silent ${ts} -qm ${qm}
                     DEPENDS ${ts} VERBATIM)
  list(APPEND nimbrel_qm_files ${qm})
endforeach()
qt_add_resources(core_format nimbrel_translations PREFIX /translations BASE ${nimbrel_qm_dir}
                 FILES ${nimbrel_qm_files})
