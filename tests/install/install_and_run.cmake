# Installs the build into a fresh prefix and starts the installed game headless from another folder:
# the game must find its assets from its own place, and the package's files must all be there.
#   cmake -DBUILD=<build dir> -DWORK=<scratch dir> -P install_and_run.cmake
file(REMOVE_RECURSE ${WORK})
set(PREFIX ${WORK}/prefix)
file(MAKE_DIRECTORY ${WORK}/elsewhere ${WORK}/data)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE rc
                OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

foreach(f bin/emberleap share/emberleap/assets/settings/build.json share/emberleap/assets/sprites/atlas.png
          share/emberleap/assets/icon.png share/applications/emberleap.desktop
          share/icons/hicolor/16x16/apps/emberleap.png share/icons/hicolor/256x256/apps/emberleap.png
          share/man/man6/emberleap.6 share/doc/emberleap/LICENSE share/doc/emberleap/README.md)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()

# From another folder, with no asset override: the installed assets must be found.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=EMBERLEAP_ASSETS
                        ${PREFIX}/bin/emberleap --headless --frames 10 --data-dir ${WORK}/data
                WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${PREFIX}/bin/emberleap --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^emberleap [0-9]")
  message(FATAL_ERROR "--version printed \"${version}\"")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/emberleap.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
endif()
file(REMOVE_RECURSE ${WORK})
