# The web build: the program in a browser through emscripten, its site and its tests under
# Node.js. Included by the top CMakeLists.txt when the compiler is emscripten's.

# The tables come from a Linux build of web_tables (platform/web/generator), which
# scripts/web-test.sh builds first.
set(WEB_TABLES_TOOL "" CACHE FILEPATH "web_tables of a Linux build of this program")
if(NOT EXISTS "${WEB_TABLES_TOOL}")
    message(FATAL_ERROR "WEB_TABLES_TOOL must name web_tables of a Linux build")
endif()
set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
# C++ exceptions (the program reports what it catches) as WebAssembly's own, in every library of
# the page: they make a smaller page than emscripten's emulation in JavaScript.
add_compile_options(-fwasm-exceptions)
# Code for size: the page fetches and compiles all of it before it is ready.
string(REPLACE "-O3" "-Oz" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
set(WEB_CODE_PAGES 874 932 936 949 950 1250 1251 1252 1253 1254 1255 1256 1257 1258)
set(tables)
foreach(codePage ${WEB_CODE_PAGES})
    list(APPEND tables ${SITE_DIR}/cp${codePage}.bin)
endforeach()
set(WEB_GLYPHS ${CMAKE_BINARY_DIR}/WebGlyphs.cpp)
add_custom_command(OUTPUT ${tables} ${WEB_GLYPHS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE_DIR}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${WEB_TABLES_TOOL} ${SITE_DIR}
    COMMAND ${CMAKE_COMMAND} -E rename ${SITE_DIR}/WebGlyphs.cpp ${WEB_GLYPHS}
    DEPENDS ${WEB_TABLES_TOOL}
    COMMENT "Writing the code page tables and the text cells from the Linux build")
add_custom_target(web_tables_files ALL DEPENDS ${tables} ${WEB_GLYPHS})

add_subdirectory(platform)
add_dependencies(platform-web web_tables_files)
add_subdirectory(analysis)

include(CTest)
if(BUILD_TESTING)
    add_subdirectory(tests/web)
endif()

# The page: ui/ as it is on the other platforms, and the site's folder with the page, its
# script and wasm, the code page tables, the six texts and the icon.
add_library(ui STATIC ui/TForm1.h ui/TForm1.cpp ui/Credit.h ui/Credit.cpp)
target_include_directories(ui PUBLIC ui)
target_link_libraries(ui PUBLIC platform-controls PRIVATE analysis project_options)

add_executable(AnalyzaZnaku app/main.cpp)
target_link_libraries(AnalyzaZnaku PRIVATE ui project_options)
# The script's first line asks Chromium to compile all its functions while it streams the script
# in, off the page's thread: the start calls most of them, each compiled on its first call else.
set(eager_compile ${CMAKE_SOURCE_DIR}/platform/web/EagerCompile.js)
target_link_options(AnalyzaZnaku PRIVATE -sENVIRONMENT=web -sFILESYSTEM=0
    "SHELL:--extern-pre-js ${eager_compile}")
set_target_properties(AnalyzaZnaku PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SITE_DIR}
    LINK_DEPENDS "${CMAKE_SOURCE_DIR}/platform/web/web.js;${CMAKE_SOURCE_DIR}/platform/web/Page.js;${eager_compile}")
set(site_files)
foreach(text t13_zadani t13_Lab1 t13_Lab2 t13_Lab3 t13_Lab4 t13_Img1)
    list(APPEND site_files ${CMAKE_SOURCE_DIR}/texts/${text}.txt)
endforeach()
add_custom_command(TARGET AnalyzaZnaku POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${site_files} ${CMAKE_SOURCE_DIR}/platform/web/index.html ${SITE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/icons/MAINICON_32.png ${SITE_DIR}/AnalyzaZnaku.png)
