# Run by CPack (its External generator) on the staged files, one folder per component: writes one
# ZIP file per component with tamsorrel-zip, every entry under one time: SOURCE_DATE_EPOCH when the
# caller sets it, else the time of the commit built.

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

set(built)
foreach(archive_of_component IN LISTS CPACK_TAMSORREL_ARCHIVES)
    string(REPLACE "=" ";" pair "${archive_of_component}")
    list(GET pair 0 component)
    list(GET pair 1 file_name)
    set(staging "${CPACK_TEMPORARY_DIRECTORY}/${component}")
    file(GLOB_RECURSE staged RELATIVE "${staging}" "${staging}/*")
    list(SORT staged)
    set(entries)
    foreach(name IN LISTS staged)
        # The writer is a Windows program: it reads the files through Wine's drive Z:, the root.
        list(APPEND entries "${name}=Z:${staging}/${name}")
    endforeach()

    get_filename_component(archive "${CPACK_TEMPORARY_DIRECTORY}/../${file_name}" ABSOLUTE)
    execute_process(COMMAND "${CPACK_TAMSORREL_EMULATOR}" "${CPACK_TAMSORREL_ZIP}" "Z:${archive}"
                            "${epoch}" ${entries}
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "tamsorrel-zip could not write ${archive}")
    endif()
    list(APPEND built "${archive}")
endforeach()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${built}")
