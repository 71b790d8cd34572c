# The web build: the program in a browser through emscripten, its site and its tests under
# Node.js. Included by the top CMakeLists.txt when the compiler is emscripten's.

# The tables come from a Linux build of web_tables (platform/web/generator), which
# scripts/web-test.sh builds first.
set(WEB_TABLES_TOOL "" CACHE FILEPATH "web_tables of a Linux build of this program")
if(NOT EXISTS "${WEB_TABLES_TOOL}")
    message(FATAL_ERROR "WEB_TABLES_TOOL must name web_tables of a Linux build")
endif()
set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
# The browser compiles each function of the code when it is first called, on the page's thread:
# -O2 with link-time optimisation inlines the start's small functions into a few (68 compiled
# at the start, against 212 at -Oz), and emmalloc is the smaller allocator. Compressed, the code
# is no larger than at -Oz.
string(REPLACE "-O3" "-O2 -flto" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
add_link_options(-flto -O2 -sMALLOC=emmalloc)
set(WEB_CODE_PAGES 874 932 936 949 950 1250 1251 1252 1253 1254 1255 1256 1257 1258)
set(tables)
foreach(codePage ${WEB_CODE_PAGES})
    list(APPEND tables ${SITE_DIR}/cp${codePage}.bin)
endforeach()
set(WEB_GLYPHS ${CMAKE_BINARY_DIR}/WebGlyphs.cpp)
set(language_code_pages ${CMAKE_BINARY_DIR}/LanguageCodePages.js)
add_custom_command(OUTPUT ${tables} ${WEB_GLYPHS} ${language_code_pages}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE_DIR}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${WEB_TABLES_TOOL} ${SITE_DIR}
    COMMAND ${CMAKE_COMMAND} -E rename ${SITE_DIR}/WebGlyphs.cpp ${WEB_GLYPHS}
    COMMAND ${CMAKE_COMMAND} -E rename ${SITE_DIR}/LanguageCodePages.js ${language_code_pages}
    DEPENDS ${WEB_TABLES_TOOL}
    COMMENT "Writing the code page tables, the text cells and the table of languages from the Linux build")
add_custom_target(web_tables_files ALL DEPENDS ${tables} ${WEB_GLYPHS} ${language_code_pages})
find_program(NODE node REQUIRED)

add_subdirectory(platform/web)
add_dependencies(platform-web web_tables_files)
add_library(platform-core ALIAS platform-web)
add_subdirectory(analysis)

include(CTest)
if(BUILD_TESTING)
    add_subdirectory(tests/web)
endif()

# The page: ui/ as it is on the other platforms, and the site's folder with the page, its
# scripts and wasm, the code page tables, the six texts, the icons, the web app's manifest and
# its service worker.
add_library(platform-controls ALIAS platform-web-controls)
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
    COMMAND ${CMAKE_COMMAND} -E copy ${site_files} ${CMAKE_SOURCE_DIR}/platform/web/manifest.webmanifest ${SITE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/icons/MAINICON_32.png ${SITE_DIR}/AnalyzaZnaku.png
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/icons/web_192.png ${SITE_DIR}/AnalyzaZnaku-192.png
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/icons/web_512.png ${SITE_DIR}/AnalyzaZnaku-512.png)

# The page, the head's script and the service worker, made from what is in the site's folder
# once everything else is there (platform/web/MakeSite.js), at every build: the worker keeps
# whatever the site holds. A target that puts more files into the site is added to its
# dependencies.
set(web_sources ${CMAKE_SOURCE_DIR}/platform/web)
add_custom_target(web_site ALL
    COMMAND ${NODE} ${web_sources}/MakeSite.js ${SITE_DIR} ${web_sources} ${language_code_pages}
    COMMENT "Writing the page, its start and its service worker from the site"
    VERBATIM)
add_dependencies(web_site AnalyzaZnaku web_tables_files)
