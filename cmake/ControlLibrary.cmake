# albrix_control_library(<file name> IDL <library>.idl SOURCES ... [RESOURCES ...] [TOOLBOX <picture>])
# Builds one control library <file name>.ocx on the control framework: widl compiles the
# IDL (converted to GBK first, so Chinese help strings read back right under code page
# 936) into the dual interface header, the GUID definitions and the type library, which
# is embedded as resource TYPELIB 1; TOOLBOX names the toolbox picture that
# scripts/toolbox_bitmap.py draws, embedded as bitmap 30000.
# Also defines <library>_idl, a static library with the generated header and GUIDs, for
# tests and hosts that call the controls through their interfaces.
find_program(ALBRIX_WIDL NAMES i686-w64-mingw32-widl widl REQUIRED)
find_path(ALBRIX_WINE_DLL_DIR stdole2.tlb
  PATHS /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/wine/i386-windows
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(ALBRIX_CONTROL_FRAMEWORK_DIR ${CMAKE_CURRENT_LIST_DIR}/../controls/base/activex)

function(albrix_control_library name)
  cmake_parse_arguments(C "" "IDL;TOOLBOX" "SOURCES;RESOURCES" ${ARGN})
  get_filename_component(idl ${C_IDL} ABSOLUTE)
  get_filename_component(lib ${C_IDL} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR})
  add_custom_command(
    OUTPUT ${out}/${lib}.h ${out}/${lib}_i.c ${out}/${lib}.tlb
    COMMAND iconv -f UTF-8 -t GBK ${idl} > ${out}/${lib}.idl
    COMMAND ${ALBRIX_WIDL} --win32 -I ${ALBRIX_DEPS_DIR}/mingw-idl -L ${ALBRIX_WINE_DLL_DIR}
            -h -H ${out}/${lib}.h -u -U ${out}/${lib}_i.c -t -T ${out}/${lib}.tlb ${out}/${lib}.idl
    DEPENDS ${idl}
    COMMENT "Compiling ${lib}.idl"
    VERBATIM)

  add_library(${lib}_idl STATIC ${out}/${lib}_i.c ${out}/${lib}.h)
  target_include_directories(${lib}_idl PUBLIC ${out})

  set(rc ${out}/${lib}_library.rc)
  set(rc_text "1 TYPELIB \"${out}/${lib}.tlb\"\n")
  if(C_TOOLBOX)
    set(toolbox ${out}/toolbox.bmp)
    add_custom_command(
      OUTPUT ${toolbox}
      COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/toolbox_bitmap.py ${C_TOOLBOX} ${toolbox}
      DEPENDS ${CMAKE_SOURCE_DIR}/scripts/toolbox_bitmap.py
      VERBATIM)
    string(APPEND rc_text "30000 BITMAP \"${toolbox}\"\n")
  endif()
  file(GENERATE OUTPUT ${rc} CONTENT "${rc_text}")
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${out}/${lib}.tlb;${toolbox}")

  add_library(${name} MODULE ${C_SOURCES} ${C_RESOURCES} ${rc}
              ${ALBRIX_CONTROL_FRAMEWORK_DIR}/DllExports.cpp ${ALBRIX_CONTROL_FRAMEWORK_DIR}/Exports.def)
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".ocx")
  target_link_libraries(${name} PRIVATE ${lib}_idl controlframework)
endfunction()
