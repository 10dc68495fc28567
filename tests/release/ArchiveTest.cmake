# Makes the two release archives twice with cpack, the second time a little later, after the DLL's
# file time has changed and in another time zone, and checks that each pair is the same byte for
# byte, that every file in them is deflated, that the mod archive holds exactly the DLL, the
# shipped INI and the licence under SKSE/Plugins and the preview archive exactly the preview, its
# text and the licence, unpacked to the same bytes, and that neither program carries the time of
# its link. Leaves both archives unpacked in <scratch>/mod and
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

# The little-endian number of size bytes at offset (in bytes) of a text of hexadecimal digits.
function(hex_number hex offset size variable)
    set(value 0)
    foreach(byte RANGE 1 ${size})
        math(EXPR digit "(${offset} + ${size} - ${byte}) * 2")
        string(SUBSTRING "${hex}" ${digit} 2 pair)
        math(EXPR value "${value} * 256 + 0x${pair}")
    endforeach()
    set(${variable} ${value} PARENT_SCOPE)
endfunction()

# The text of size bytes at offset of a text of hexadecimal digits.
function(hex_text hex offset size variable)
    set(text "")
    if(size GREATER 0)
        foreach(byte RANGE 1 ${size})
            math(EXPR digit "(${offset} + ${byte} - 1) * 2")
            string(SUBSTRING "${hex}" ${digit} 2 pair)
            math(EXPR code "0x${pair}")
            string(ASCII ${code} char)
            string(APPEND text "${char}")
        endforeach()
    endif()
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# Every file of the archive deflated (method 8) into fewer bytes than it has; folders, which hold
# none, stored (method 0). Read from the central directory, as an unpacker reads it.
function(expect_deflated archive)
    file(SIZE "${archive}" size)
    math(EXPR end_record "${size} - 22") # the end record, without a comment
    file(READ "${archive}" end OFFSET ${end_record} HEX)
    hex_number("${end}" 0 4 signature)
    hex_number("${end}" 10 2 count)
    hex_number("${end}" 12 4 directory_size)
    hex_number("${end}" 16 4 directory_start)
    math(EXPR end_signature "0x06054B50")
    math(EXPR entry_signature "0x02014B50")
    if(NOT signature EQUAL end_signature OR count EQUAL 0)
        message(FATAL_ERROR "${archive} ends in no central directory")
    endif()
    file(READ "${archive}" directory OFFSET ${directory_start} LIMIT ${directory_size} HEX)
    set(at 0)
    foreach(entry RANGE 1 ${count})
        hex_number("${directory}" ${at} 4 signature)
        math(EXPR method_at "${at} + 10")
        math(EXPR packed_at "${at} + 20")
        math(EXPR unpacked_at "${at} + 24")
        math(EXPR lengths_at "${at} + 28")
        math(EXPR name_at "${at} + 46")
        hex_number("${directory}" ${method_at} 2 method)
        hex_number("${directory}" ${packed_at} 4 packed)
        hex_number("${directory}" ${unpacked_at} 4 unpacked)
        hex_number("${directory}" ${lengths_at} 2 name_length)
        hex_text("${directory}" ${name_at} ${name_length} name)
        if(NOT signature EQUAL entry_signature)
            message(FATAL_ERROR "${archive}: no central directory entry at ${at}")
        endif()
        if(name MATCHES "/$")
            if(NOT method EQUAL 0 OR NOT unpacked EQUAL 0)
                message(FATAL_ERROR "${archive}: the folder ${name} is no empty stored entry")
            endif()
        elseif(NOT method EQUAL 8 OR NOT packed LESS unpacked)
            message(FATAL_ERROR "${archive}: ${name} is not deflated (method ${method}, "
                                "${packed} bytes for ${unpacked})")
        endif()
        math(EXPR extra_at "${at} + 30")
        hex_number("${directory}" ${extra_at} 2 extra_length)
        math(EXPR comment_at "${at} + 32")
        hex_number("${directory}" ${comment_at} 2 comment_length)
        math(EXPR at "${name_at} + ${name_length} + ${extra_length} + ${comment_length}")
    endforeach()
endfunction()

foreach(archive IN LISTS ARCHIVES)
    expect_deflated("${WORK}/first/${archive}")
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
