# The mod archive that CPack makes (cpack in the build folder). The archive's root maps onto the
# game's Data folder. Two builds of one commit give the same archive, byte for byte.

# What a mod manager puts into the game's Data folder.
install(FILES $<TARGET_FILE:tamsorrel> "${PROJECT_SOURCE_DIR}/package/tamsorrel.ini"
        DESTINATION SKSE/Plugins)

# CPack stages the files of the install rules above, and package/MakeArchive.cmake turns them into
# the ZIP file. CPack's own ZIP writer takes each staged file's access and change times and owner
# into the archive, which differ from build to build; tamsorrel-zip writes none of them.
add_executable(tamsorrel_zip "${PROJECT_SOURCE_DIR}/package/ZipArchive.cpp")
set_target_properties(tamsorrel_zip PROPERTIES OUTPUT_NAME tamsorrel-zip
                      RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/package")

set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${PROJECT_SOURCE_DIR}/package/MakeArchive.cmake")
set(CPACK_PACKAGE_NAME tamsorrel)
set(CPACK_PACKAGE_VENDOR tamsorrel)
set(CPACK_PACKAGE_FILE_NAME "tamsorrel-${PROJECT_VERSION}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/archive")
set(CPACK_TAMSORREL_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_TAMSORREL_ZIP "${CMAKE_BINARY_DIR}/package/tamsorrel-zip.exe")
set(CPACK_TAMSORREL_EMULATOR "${CMAKE_CROSSCOMPILING_EMULATOR}")
include(CPack)
