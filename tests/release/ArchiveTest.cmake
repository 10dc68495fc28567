# Makes the two release archives twice with cpack, with other file times of the DLL and the preview
# each time and the second time in another time zone, and checks that each pair is the same byte for
# byte, that every file in them is deflated, that the mod archive holds exactly the DLL, the
# shipped INI and the licence under SKSE/Plugins and the preview archive exactly the preview, its
# text and the licence, unpacked to the same bytes, and that the programs' headers are as shipped:
# no time of the link, data never executable (NX), the DLL free to be moved, the preview at the
# fixed base that its game memory needs. Leaves both archives unpacked in <scratch>/mod and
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

# The programs' file times, set to the given moment (years apart for the two makings, far past the
# two seconds of a ZIP file's time) and put back afterwards, so that the build sees its own.
function(set_program_times time)
    execute_process(COMMAND touch -d "${time}" "${DLL}" "${PREVIEW}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot set the file times of ${DLL} and ${PREVIEW}")
    endif()
endfunction()
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND touch -r "${DLL}" "${WORK}/dll.time")
execute_process(COMMAND touch -r "${PREVIEW}" "${WORK}/preview.time")
set_program_times("2003-04-05 06:07:08")
make_archives("${WORK}/first")
set_program_times("2019-10-11 12:13:14")
set(ENV{TZ} Pacific/Kiritimati)
make_archives("${WORK}/second")
execute_process(COMMAND touch -r "${WORK}/dll.time" "${DLL}")
execute_process(COMMAND touch -r "${WORK}/preview.time" "${PREVIEW}")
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
# Its examples of encodings hold letters beyond ASCII: the mark of UTF-8 in front makes every
# Notepad show them, also those that would take the file for ANSI.
file(READ "${WORK}/preview/README.txt" mark LIMIT 3 HEX)
if(NOT mark STREQUAL "efbbbf")
    message(FATAL_ERROR "the preview's README.txt does not begin with the mark of UTF-8")
endif()
file(READ "${WORK}/preview/README.txt" readme)
string(FIND "${readme}" "tamsorrel-preview.exe \"C:\\Games\\Skyrim\"" named)
if(named LESS 0)
    message(FATAL_ERROR "the preview's README.txt tells not how to run the program")
endif()

# A program's headers as the loader reads them: the file header behind the offset at 0x3C, the
# optional header behind it, then the section table.
function(read_headers program)
    file(READ "${program}" hex LIMIT 4096 HEX)
    hex_number("${hex}" 60 4 pe)
    math(EXPR optional "${pe} + 24")
    foreach(field IN ITEMS "sections;6;2" "stamp;8;4" "optional_size;20;2" "characteristics;22;2"
                           "image_base;52;4" "dll_characteristics;94;2" "relocations_size;164;4")
        list(GET field 0 name)
        list(GET field 1 offset)
        list(GET field 2 size)
        math(EXPR at "${pe} + ${offset}")
        hex_number("${hex}" ${at} ${size} value)
        set(${name} ${value} PARENT_SCOPE)
        set(${name} ${value})
    endforeach()
    # Where the section named .game starts and ends in memory, or nothing.
    set(game_start "" PARENT_SCOPE)
    set(game_end "" PARENT_SCOPE)
    math(EXPR table "${optional} + ${optional_size}")
    foreach(section RANGE 1 ${sections})
        math(EXPR at "${table} + (${section} - 1) * 40")
        math(EXPR name_at "${at} * 2")
        string(SUBSTRING "${hex}" ${name_at} 16 name)
        if(name STREQUAL "2e67616d65000000") # ".game", padded with zeros to eight bytes
            math(EXPR size_at "${at} + 8")
            math(EXPR address_at "${at} + 12")
            hex_number("${hex}" ${size_at} 4 size)
            hex_number("${hex}" ${address_at} 4 address)
            math(EXPR start "${image_base} + ${address}")
            math(EXPR end "${start} + ${size}")
            set(game_start ${start} PARENT_SCOPE)
            set(game_end ${end} PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

# Bits of the headers.
math(EXPR RELOCS_STRIPPED "0x0001")
math(EXPR DYNAMIC_BASE "0x0040")
math(EXPR NX_COMPAT "0x0100")
function(expect_bit program field value bit should_be_set what)
    math(EXPR masked "${value} & ${bit}")
    set(set 1)
    if(masked EQUAL 0)
        set(set 0)
    endif()
    if(NOT set EQUAL should_be_set)
        math(EXPR shown "${value}" OUTPUT_FORMAT HEXADECIMAL)
        message(FATAL_ERROR "${program}: ${what} (${field} ${shown})")
    endif()
endfunction()

foreach(program IN ITEMS "${WORK}/mod/SKSE/Plugins/tamsorrel.dll"
                         "${WORK}/preview/tamsorrel-preview.exe")
    read_headers("${program}")
    if(NOT stamp EQUAL 0)
        message(FATAL_ERROR "${program} carries the link time ${stamp}: two builds would differ")
    endif()
    expect_bit("${program}" DllCharacteristics ${dll_characteristics} ${NX_COMPAT} 1
               "its data is not marked as not executable (NX)")
endforeach()

# The DLL may be loaded at any address, and carries the relocations for it.
read_headers("${WORK}/mod/SKSE/Plugins/tamsorrel.dll")
expect_bit("${DLL}" DllCharacteristics ${dll_characteristics} ${DYNAMIC_BASE} 1
           "the loader may not place it at a random address")
if(relocations_size EQUAL 0)
    message(FATAL_ERROR "${DLL} has no relocations to be moved with")
endif()

# The preview holds the simulated game's memory at the game's own addresses, a section of its image
# at 0x00800000 to 0x02000000: moved, the game's code would no longer be where the plugin patches
# it. Windows moves an image only as a whole, so the preview keeps its fixed base and carries no
# relocations: a Windows that forces programs to random addresses has nothing to move it with and
# leaves it where it must be, instead of moving it to where the preview can only stop.
read_headers("${WORK}/preview/tamsorrel-preview.exe")
math(EXPR game_image_start "0x00800000")
math(EXPR game_image_end "0x02000000")
math(EXPR fixed_base "0x00400000")
if(NOT game_start EQUAL game_image_start OR NOT game_end EQUAL game_image_end OR
   NOT image_base EQUAL fixed_base)
    message(FATAL_ERROR "${PREVIEW}: the game's memory is not pinned at 0x00800000 to 0x02000000 "
                        "in an image at 0x00400000 (.game at ${game_start} to ${game_end}, base "
                        "${image_base})")
endif()
expect_bit("${PREVIEW}" DllCharacteristics ${dll_characteristics} ${DYNAMIC_BASE} 0
           "marked to be placed at a random address, which would move the game's memory")
expect_bit("${PREVIEW}" Characteristics ${characteristics} ${RELOCS_STRIPPED} 1
           "not marked as carrying no relocations")
if(NOT relocations_size EQUAL 0)
    message(FATAL_ERROR "${PREVIEW} carries relocations, with which Windows could move it")
endif()
