# The two release archives that CPack makes (cpack in the build folder), each reproducible byte for
# byte: two builds of one commit give the same archives.
#   tamsorrel-<version>.zip          the mod: its root maps onto the game's Data folder
#   tamsorrel-preview-<version>.zip  the preview for mod authors, a Windows program with its text

# The texts go into the archives with Windows line ends, for Notepad.
configure_file("${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_BINARY_DIR}/package/LICENSE.txt"
               NEWLINE_STYLE WIN32)
configure_file("${PROJECT_SOURCE_DIR}/tools/preview/README.txt"
               "${PROJECT_BINARY_DIR}/package/README.txt" @ONLY NEWLINE_STYLE WIN32)

# What a mod manager puts into the game's Data folder. The licence goes beside the plugin, under a
# name that no other mod's file takes.
install(FILES $<TARGET_FILE:tamsorrel> "${PROJECT_SOURCE_DIR}/package/tamsorrel.ini"
        DESTINATION SKSE/Plugins COMPONENT mod)
install(FILES "${PROJECT_BINARY_DIR}/package/LICENSE.txt" DESTINATION SKSE/Plugins
        RENAME tamsorrel-LICENSE.txt COMPONENT mod)

install(PROGRAMS $<TARGET_FILE:tamsorrel_preview> DESTINATION . COMPONENT preview)
install(FILES "${PROJECT_BINARY_DIR}/package/README.txt" "${PROJECT_BINARY_DIR}/package/LICENSE.txt"
        DESTINATION . COMPONENT preview)

# CPack stages the files of each component in a folder of its own, and package/MakeArchive.cmake
# turns each folder into a ZIP file. CPack's own ZIP writer takes each staged file's access and
# change times and owner into the archive, which differ from build to build; tamsorrel-zip writes
# none of them. It deflates the entries with the distribution's zlib for mingw-w64, linked in.
find_path(TAMSORREL_ZLIB_INCLUDE zlib.h REQUIRED)
find_library(TAMSORREL_ZLIB NAMES libz.a REQUIRED)
add_executable(tamsorrel_zip "${PROJECT_SOURCE_DIR}/package/ZipArchive.cpp")
target_include_directories(tamsorrel_zip PRIVATE "${TAMSORREL_ZLIB_INCLUDE}")
target_link_libraries(tamsorrel_zip PRIVATE "${TAMSORREL_ZLIB}")
# Its arguments in UTF-16 (wmain): the paths of a checkout in any language.
target_link_options(tamsorrel_zip PRIVATE -municode)
set_target_properties(tamsorrel_zip PROPERTIES OUTPUT_NAME tamsorrel-zip
                      RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/package")

set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${PROJECT_SOURCE_DIR}/package/MakeArchive.cmake")
set(CPACK_COMPONENTS_ALL mod preview)
set(CPACK_PACKAGE_NAME tamsorrel)
set(CPACK_PACKAGE_VENDOR "the tamsorrel authors")
set(CPACK_PACKAGE_FILE_NAME "tamsorrel-${PROJECT_VERSION}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/archive")
set(CPACK_TAMSORREL_ARCHIVES "mod=tamsorrel-${PROJECT_VERSION}.zip"
                             "preview=tamsorrel-preview-${PROJECT_VERSION}.zip")
set(CPACK_TAMSORREL_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_TAMSORREL_ZIP "${CMAKE_BINARY_DIR}/package/tamsorrel-zip.exe")
set(CPACK_TAMSORREL_EMULATOR "${CMAKE_CROSSCOMPILING_EMULATOR}")
include(CPack)
