# The program folder a user gets, apart from the build's own bin/ (which also holds the
# test programs): dist/Albrix/ with the shipped programs and control libraries (albrix_ship)
# and data/ with the sample catalogue (albrix_ship_data), and dist/Albrix.zip of it.

# albrix_ship_data(<target> <file>...): files made by <target> that go into data/.
function(albrix_ship_data target)
  set_property(GLOBAL APPEND PROPERTY ALBRIX_SHIPPED_DATA ${ARGN})
  set_property(GLOBAL APPEND PROPERTY ALBRIX_SHIPPED_DATA_TARGETS ${target})
endfunction()

# Called once every target exists.
function(albrix_assemble_program_folder)
  get_property(targets GLOBAL PROPERTY ALBRIX_SHIPPED_TARGETS)
  get_property(data GLOBAL PROPERTY ALBRIX_SHIPPED_DATA)
  get_property(data_targets GLOBAL PROPERTY ALBRIX_SHIPPED_DATA_TARGETS)
  set(files)
  foreach(target ${targets})
    list(APPEND files $<TARGET_FILE:${target}>)
  endforeach()
  set(dist ${CMAKE_BINARY_DIR}/dist)
  add_custom_command(OUTPUT ${dist}/Albrix.zip
    COMMAND ${CMAKE_COMMAND} -DDIST=${dist} "-DFILES=${files}" "-DDATA=${data}"
            -P ${CMAKE_SOURCE_DIR}/cmake/AssembleProgramFolder.cmake
    DEPENDS ${targets} ${data_targets} ${data} ${CMAKE_SOURCE_DIR}/cmake/AssembleProgramFolder.cmake
    COMMENT "Assembling the program folder dist/Albrix and dist/Albrix.zip"
    VERBATIM)
  add_custom_target(program_folder ALL DEPENDS ${dist}/Albrix.zip)
endfunction()
