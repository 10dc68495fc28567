# Run by CPack (its External generator) on the staged files: writes tamsorrel-<version>.zip with
# tamsorrel-zip, every entry under one time: SOURCE_DATE_EPOCH when the caller sets it, else the
# time of the commit built.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
    execute_process(COMMAND git -C "${CPACK_TAMSORREL_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_result ERROR_QUIET)
    if(NOT git_result EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
        set(epoch 946684800) # 2000-01-01, for sources without their history
    endif()
endif()

file(GLOB_RECURSE staged RELATIVE "${CPACK_TEMPORARY_DIRECTORY}"
     "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT staged)
set(entries)
foreach(name IN LISTS staged)
    # The writer is a Windows program: it reads the files through Wine's drive Z:, the root.
    list(APPEND entries "${name}=Z:${CPACK_TEMPORARY_DIRECTORY}/${name}")
endforeach()

set(archive "${CPACK_TEMPORARY_DIRECTORY}/../${CPACK_PACKAGE_FILE_NAME}.zip")
get_filename_component(archive "${archive}" ABSOLUTE)
execute_process(COMMAND "${CPACK_TAMSORREL_EMULATOR}" "${CPACK_TAMSORREL_ZIP}" "Z:${archive}"
                        "${epoch}" ${entries}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "tamsorrel-zip could not write ${archive}")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${archive}")
