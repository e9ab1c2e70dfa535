# Installs the build into a fresh prefix and starts the installed game headless from another folder:
# the game must find its assets from its own place, and the package's files must all be there.
#   cmake -DBUILD=<build dir> -DSOURCE=<source dir> -DWORK=<scratch dir> [-DMAX_BYTES=N] -P install_and_run.cmake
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
          share/man/man6/emberleap.6 share/doc/emberleap/LICENSE share/doc/emberleap/README.md
          share/doc/emberleap/THIRD-PARTY.txt share/metainfo/org.example.emberleap.metainfo.xml)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()

# Nothing of the build tree: no CMake files, and no file naming the build or source folder (a package
# built in one place and installed in another must not point back at it).
file(GLOB_RECURSE installed LIST_DIRECTORIES false ${PREFIX}/*)
foreach(f ${installed})
  file(RELATIVE_PATH rel ${PREFIX} ${f})
  if(rel MATCHES "(CMakeFiles|\\.cmake$)")
    message(FATAL_ERROR "the install holds a build file: ${rel}")
  endif()
  foreach(dir ${BUILD} ${SOURCE})
    file(STRINGS ${f} hits LIMIT_COUNT 1 REGEX "${dir}")
    if(hits)
      message(FATAL_ERROR "${f} names the folder ${dir}: ${hits}")
    endif()
  endforeach()
endforeach()

# The stripped release install stays small (MAX_BYTES, given for such a build only).
if(MAX_BYTES)
  set(bytes 0)
  foreach(f ${installed})
    file(SIZE ${f} size)
    math(EXPR bytes "${bytes} + ${size}")
  endforeach()
  if(bytes GREATER MAX_BYTES)
    message(FATAL_ERROR "the install holds ${bytes} bytes, more than ${MAX_BYTES}")
  endif()
endif()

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
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic
                          ${PREFIX}/share/metainfo/org.example.emberleap.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${out}")
  endif()
endif()
file(REMOVE_RECURSE ${WORK})
