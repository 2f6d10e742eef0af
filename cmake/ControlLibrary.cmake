# Control libraries and the type libraries of controls built on the framework in
# controls/base/activex.
find_program(ALBRIX_WIDL NAMES i686-w64-mingw32-widl widl REQUIRED)
find_path(ALBRIX_WINE_DLL_DIR stdole2.tlb
  PATHS /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/wine/i386-windows
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(ALBRIX_CONTROL_FRAMEWORK_DIR ${CMAKE_CURRENT_LIST_DIR}/../controls/base/activex)

# albrix_type_library(<library>.idl [TOOLBOX <picture>] RC <variable> [MODULE <target>])
# widl compiles the IDL (converted to GBK first, so Chinese help strings read back right
# under code page 936) into the dual interface header, the GUID definitions and the type
# library. Defines <library>_idl, a static library with the header and GUIDs, and sets
# <variable> to a resource script that embeds the type library as TYPELIB 1 (and the
# toolbox picture that scripts/toolbox_bitmap.py draws for TOOLBOX as bitmap 30000): add
# it to the sources of the module or program that holds the controls. MODULE names that
# module or program for the tests that read every type library of the build.
function(albrix_type_library idl_file)
  cmake_parse_arguments(C "" "TOOLBOX;RC;MODULE" "" ${ARGN})
  get_filename_component(idl ${idl_file} ABSOLUTE)
  if(C_MODULE)
    set_property(GLOBAL APPEND PROPERTY ALBRIX_TYPE_LIBRARIES "${C_MODULE}|${idl}")
  endif()
  get_filename_component(lib ${idl_file} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR})
  add_custom_command(
    OUTPUT ${out}/${lib}.h ${out}/${lib}_i.c ${out}/${lib}.tlb
    COMMAND iconv -f UTF-8 -t GBK ${idl} > ${out}/${lib}.idl
    COMMAND ${ALBRIX_WIDL} --win32 -I ${ALBRIX_DEPS_DIR}/mingw-idl -L ${ALBRIX_WINE_DLL_DIR}
            -h -H ${out}/${lib}.h -u -U ${out}/${lib}_i.c -t -T ${out}/${lib}.tlb ${out}/${lib}.idl
    # widl writes an optional by-reference argument's default value into the C++ header,
    # where a pointer cannot take it.
    COMMAND sed -i -E "s/(\\*[A-Za-z_][A-Za-z0-9_]*) = -?[0-9]+([,)])/\\1\\2/" ${out}/${lib}.h
    DEPENDS ${idl}
    COMMENT "Compiling ${lib}.idl"
    VERBATIM)
  set(rc ${out}/${lib}_library.rc)
  # The script is written again whenever the type library is: programs of other folders that
  # embed it then compile their resources again too (a source's dependencies are per folder).
  add_library(${lib}_idl STATIC ${out}/${lib}_i.c ${out}/${lib}.h ${rc})
  target_include_directories(${lib}_idl PUBLIC ${out})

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
  file(GENERATE OUTPUT ${rc}.in CONTENT "${rc_text}")
  add_custom_command(OUTPUT ${rc} COMMAND ${CMAKE_COMMAND} -E copy ${rc}.in ${rc}
                     DEPENDS ${rc}.in ${out}/${lib}.tlb ${toolbox} VERBATIM)
  set(${C_RC} ${rc} PARENT_SCOPE)
endfunction()

# albrix_control_library(<file name> IDL <library>.idl SOURCES ... [RESOURCES ...] [TOOLBOX <picture>])
# Builds one self-registering control library <file name>.ocx with the four exports; it is
# part of the program folder the build assembles (see albrix_ship).
function(albrix_control_library name)
  cmake_parse_arguments(C "" "IDL;TOOLBOX" "SOURCES;RESOURCES" ${ARGN})
  get_filename_component(lib ${C_IDL} NAME_WE)
  albrix_type_library(${C_IDL} TOOLBOX ${C_TOOLBOX} RC rc MODULE ${name})
  albrix_ship(${name})
  add_library(${name} MODULE ${C_SOURCES} ${C_RESOURCES} ${rc}
              ${ALBRIX_CONTROL_FRAMEWORK_DIR}/DllExports.cpp ${ALBRIX_CONTROL_FRAMEWORK_DIR}/Exports.def)
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".ocx")
  target_link_libraries(${name} PRIVATE ${lib}_idl controlframework)
  set_property(GLOBAL APPEND PROPERTY ALBRIX_CONTROL_LIBRARIES ${name})
endfunction()

# Makes <target> wait for every control library of the build, also those defined after it.
function(albrix_after_control_libraries target)
  # A deferred call reads its arguments when it runs: the target's name goes in as text.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _albrix_add_control_dependencies [[${target}]])")
endfunction()

function(_albrix_add_control_dependencies target)
  get_property(libraries GLOBAL PROPERTY ALBRIX_CONTROL_LIBRARIES)
  add_dependencies(${target} ${libraries})
endfunction()

# albrix_ship(<target>...): the targets' files go into the program folder a user gets.
function(albrix_ship)
  set_property(GLOBAL APPEND PROPERTY ALBRIX_SHIPPED_TARGETS ${ARGN})
endfunction()

# Written once every target exists: "typelibraries.txt" beside the test programs lists each
# module that carries a type library with the IDL it came from, a tab between them.
function(albrix_write_type_library_list)
  get_property(entries GLOBAL PROPERTY ALBRIX_TYPE_LIBRARIES)
  set(text "")
  set(modules)
  foreach(entry ${entries})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 module)
    list(GET parts 1 idl)
    string(APPEND text "$<TARGET_FILE:${module}>\t${idl}\n")
    list(APPEND modules ${module})
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/bin/typelibraries.txt CONTENT "${text}")
  # Tests that read them all depend on this target.
  add_custom_target(type_libraries DEPENDS ${modules})
endfunction()
