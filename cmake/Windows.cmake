# The Windows build: the program on the Win32 API, its resources, its tests under Wine and its
# package. Included by the top CMakeLists.txt when the target system is Windows.

set(APP_ID analyza-znaku)

add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wformat=2 -Wundef -Wzero-as-null-pointer-constant
    -Wsuggest-override -Wlogical-op
    $<$<BOOL:${WARNINGS_AS_ERRORS}>:-Werror>)
# Wide functions only; nothing of the Windows headers that the program does not use.
target_compile_definitions(project_options INTERFACE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)

enable_language(RC)
add_subdirectory(platform/win32)
add_subdirectory(app/windows)

include(CTest)
if(BUILD_TESTING)
    add_subdirectory(tests/win32)
endif()
