# cmake -DDIST=<folder> -DFILES=<files> -DDATA=<files> -P AssembleProgramFolder.cmake
# Makes <folder>/Albrix anew (nothing of an earlier build stays behind) and zips it.
set(folder ${DIST}/Albrix)
file(REMOVE_RECURSE ${folder})
file(REMOVE ${DIST}/Albrix.zip)
file(MAKE_DIRECTORY ${folder}/data)
file(COPY ${FILES} DESTINATION ${folder})
file(COPY ${DATA} DESTINATION ${folder}/data)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf Albrix.zip --format=zip Albrix
                WORKING_DIRECTORY ${DIST} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not make ${DIST}/Albrix.zip")
endif()
