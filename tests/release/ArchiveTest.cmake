# Makes the mod archive twice with cpack, the second time a little later, after the DLL's file time
# has changed and in another time zone, and checks that the two are the same byte for byte, that they hold
# exactly the DLL and the shipped INI under SKSE/Plugins, and that the DLL carries no link time.
#   cmake -DCPACK=... -DBUILD=<build folder> -DWORK=<scratch folder> -DDLL=... -DINI=...
#         -DARCHIVE=<archive file name> -P ArchiveTest.cmake

function(make_archive folder)
    file(REMOVE_RECURSE "${folder}")
    execute_process(COMMAND "${CPACK}" -B "${folder}" WORKING_DIRECTORY "${BUILD}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0 OR NOT EXISTS "${folder}/${ARCHIVE}")
        message(FATAL_ERROR "cpack made no ${ARCHIVE}:\n${output}")
    endif()
endfunction()

function(expect_same_file a b)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${a}" "${b}"
                    RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "${a} and ${b} differ")
    endif()
endfunction()

make_archive("${WORK}/first")
# Past the two seconds of a ZIP file's time.
execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 2.1)
file(TOUCH_NOCREATE "${DLL}")
set(ENV{TZ} Pacific/Kiritimati)
make_archive("${WORK}/second")
expect_same_file("${WORK}/first/${ARCHIVE}" "${WORK}/second/${ARCHIVE}")

execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${WORK}/first/${ARCHIVE}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
set(expected "SKSE/\nSKSE/Plugins/\nSKSE/Plugins/tamsorrel.dll\nSKSE/Plugins/tamsorrel.ini\n")
if(NOT result EQUAL 0 OR NOT listing STREQUAL expected)
    message(FATAL_ERROR "the archive holds:\n${listing}\ninstead of:\n${expected}")
endif()

# Unpacked by another reader, which checks each entry's checksum: the files as built and shipped.
file(REMOVE_RECURSE "${WORK}/unpacked")
file(MAKE_DIRECTORY "${WORK}/unpacked")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${WORK}/first/${ARCHIVE}"
                WORKING_DIRECTORY "${WORK}/unpacked" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the archive cannot be unpacked")
endif()
expect_same_file("${WORK}/unpacked/SKSE/Plugins/tamsorrel.dll" "${DLL}")
expect_same_file("${WORK}/unpacked/SKSE/Plugins/tamsorrel.ini" "${INI}")

# The time stamp of the DLL's file header, at 8 bytes into the header that offset 0x3C points to.
function(read_le32 file offset variable)
    file(READ "${file}" hex OFFSET ${offset} LIMIT 4 HEX)
    string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" hex "${hex}")
    math(EXPR value "0x${hex}")
    set(${variable} ${value} PARENT_SCOPE)
endfunction()
read_le32("${DLL}" 60 header)
math(EXPR stamp_offset "${header} + 8")
read_le32("${DLL}" ${stamp_offset} stamp)
if(NOT stamp EQUAL 0)
    message(FATAL_ERROR "the DLL carries the link time ${stamp}: two builds would differ")
endif()
