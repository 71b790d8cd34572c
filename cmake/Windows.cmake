# The Windows build: the program on the Win32 API, its resources, its tests under Wine and its
# package. Included by the top CMakeLists.txt when the target system is Windows.

# Wide functions only; nothing of the Windows headers that the program does not use.
target_compile_definitions(project_options INTERFACE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
# No build time in the PE headers: two builds of one commit give the same bytes.
target_link_options(project_options INTERFACE -Wl,--no-insert-timestamp)

enable_language(RC)
add_subdirectory(platform)
add_subdirectory(analysis)
add_subdirectory(ui)

add_subdirectory(app/windows)
# -municode would want wmain; the program's entry is main, which mingw's start-up calls under
# -mwindows as well.
add_executable(AnalyzaZnaku WIN32 app/main.cpp $<TARGET_OBJECTS:app_resources>)
target_link_libraries(AnalyzaZnaku PRIVATE ui project_options)
# Without its symbols: the exe is what users download.
target_link_options(AnalyzaZnaku PRIVATE -s)

add_subdirectory(packaging/windows)

include(CTest)
if(BUILD_TESTING)
    add_subdirectory(tests/win32)
endif()
