# Makes the two release archives twice with cpack, the second time a little later, after the DLL's
# file time has changed and in another time zone, and checks that each pair is the same byte for
# byte, that the mod archive holds exactly the DLL, the shipped INI and the licence under
# SKSE/Plugins and the preview archive exactly the preview, its text and the licence, and that
# neither program carries the time of its link. Leaves both archives unpacked in <scratch>/mod and
# <scratch>/preview, where the preview's tests run them.
#   cmake -DCPACK=... -DBUILD=<build folder> -DWORK=<scratch folder> -DDLL=... -DINI=...
#         -DPREVIEW=<preview program> -DLICENSE=<licence text> -DVERSION=<version>
#         -P ArchiveTest.cmake

function(make_archives folder)
    file(REMOVE_RECURSE "${folder}")
    execute_process(COMMAND "${CPACK}" -B "${folder}" WORKING_DIRECTORY "${BUILD}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    foreach(archive IN LISTS ARCHIVES)
        if(NOT result EQUAL 0 OR NOT EXISTS "${folder}/${archive}")
            message(FATAL_ERROR "cpack made no ${archive}:\n${output}")
        endif()
    endforeach()
endfunction()

function(expect_same_file a b)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${a}" "${b}"
                    RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "${a} and ${b} differ")
    endif()
endfunction()

# A text with Windows line ends, for Notepad. Read as text, its line ends come as line feeds.
function(expect_windows_text file)
    file(READ "${file}" hex HEX)
    string(FIND "${hex}" "0d0a" windows_line_end)
    if(windows_line_end LESS 0)
        message(FATAL_ERROR "${file} has no CR LF line ends")
    endif()
endfunction()

# The same text, apart from its line ends.
function(expect_same_text a b)
    expect_windows_text("${a}")
    file(READ "${a}" text_a)
    file(READ "${b}" text_b)
    if(NOT text_a STREQUAL text_b)
        message(FATAL_ERROR "${a} does not hold the text of ${b}")
    endif()
endfunction()

set(mod "tamsorrel-${VERSION}.zip")
set(preview "tamsorrel-preview-${VERSION}.zip")
set(ARCHIVES "${mod};${preview}")

make_archives("${WORK}/first")
# Past the two seconds of a ZIP file's time.
execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 2.1)
file(TOUCH_NOCREATE "${DLL}")
file(TOUCH_NOCREATE "${PREVIEW}")
set(ENV{TZ} Pacific/Kiritimati)
make_archives("${WORK}/second")
foreach(archive IN LISTS ARCHIVES)
    expect_same_file("${WORK}/first/${archive}" "${WORK}/second/${archive}")
endforeach()

# Listed, and unpacked by another reader, which checks each entry's checksum: the files as built
# and shipped.
function(expect_archive archive folder expected)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${WORK}/first/${archive}"
                    OUTPUT_VARIABLE listing RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR NOT listing STREQUAL expected)
        message(FATAL_ERROR "${archive} holds:\n${listing}\ninstead of:\n${expected}")
    endif()
    file(REMOVE_RECURSE "${folder}")
    file(MAKE_DIRECTORY "${folder}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${WORK}/first/${archive}"
                    WORKING_DIRECTORY "${folder}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${archive} cannot be unpacked")
    endif()
endfunction()

expect_archive("${mod}" "${WORK}/mod" "SKSE/\nSKSE/Plugins/\nSKSE/Plugins/tamsorrel-LICENSE.txt\n\
SKSE/Plugins/tamsorrel.dll\nSKSE/Plugins/tamsorrel.ini\n")
expect_same_file("${WORK}/mod/SKSE/Plugins/tamsorrel.dll" "${DLL}")
expect_same_file("${WORK}/mod/SKSE/Plugins/tamsorrel.ini" "${INI}")
expect_same_text("${WORK}/mod/SKSE/Plugins/tamsorrel-LICENSE.txt" "${LICENSE}")

expect_archive("${preview}" "${WORK}/preview" "LICENSE.txt\nREADME.txt\ntamsorrel-preview.exe\n")
expect_same_file("${WORK}/preview/tamsorrel-preview.exe" "${PREVIEW}")
expect_same_text("${WORK}/preview/LICENSE.txt" "${LICENSE}")
expect_windows_text("${WORK}/preview/README.txt")
file(READ "${WORK}/preview/README.txt" readme)
string(FIND "${readme}" "tamsorrel-preview.exe \"C:\\Games\\Skyrim\"" named)
if(named LESS 0)
    message(FATAL_ERROR "the preview's README.txt tells not how to run the program")
endif()

# The time stamp of a program's file header, at 8 bytes into the header that offset 0x3C points to.
function(read_le32 file offset variable)
    file(READ "${file}" hex OFFSET ${offset} LIMIT 4 HEX)
    string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" hex "${hex}")
    math(EXPR value "0x${hex}")
    set(${variable} ${value} PARENT_SCOPE)
endfunction()
foreach(program IN ITEMS "${DLL}" "${PREVIEW}")
    read_le32("${program}" 60 header)
    math(EXPR stamp_offset "${header} + 8")
    read_le32("${program}" ${stamp_offset} stamp)
    if(NOT stamp EQUAL 0)
        message(FATAL_ERROR "${program} carries the link time ${stamp}: two builds would differ")
    endif()
endforeach()
