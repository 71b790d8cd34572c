# The web build: the program in a browser through emscripten, its site and its tests under
# Node.js. Included by the top CMakeLists.txt when the compiler is emscripten's.

# The tables come from web_tables (platform/web/generator), which draws and converts with the
# Linux program's own canvas and code pages: built here for this machine, in a Linux build of
# the project of its own (host/), unless WEB_TABLES_TOOL names one already built.
set(WEB_TABLES_TOOL "" CACHE FILEPATH "web_tables of a Linux build of this program; empty: built here")
set(tables_tool ${WEB_TABLES_TOOL})
if(NOT tables_tool)
    include(ExternalProject)
    set(host_dir ${CMAKE_BINARY_DIR}/host)
    set(tables_tool ${host_dir}/platform/web/generator/web_tables)
    # The host's own compilers and environment, not emscripten's.
    ExternalProject_Add(web_tables_host
        SOURCE_DIR ${CMAKE_SOURCE_DIR}
        BINARY_DIR ${host_dir}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS=ON -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF
        BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_dir} --target web_tables
        BUILD_BYPRODUCTS ${tables_tool}
        BUILD_ALWAYS ON
        INSTALL_COMMAND ""
        USES_TERMINAL_BUILD ON)
elseif(NOT EXISTS "${tables_tool}")
    message(FATAL_ERROR "WEB_TABLES_TOOL names no file: ${tables_tool}")
endif()
set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
# C++ exceptions (the program reports what it catches) as WebAssembly's own, in every library of
# the page: they make a smaller page than emscripten's emulation in JavaScript.
add_compile_options(-fwasm-exceptions)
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
# The Linux window's chart at device pixel ratios, which the end-to-end tests compare with.
set(CHART_REFERENCES ${CMAKE_BINARY_DIR}/reference)
set(language_code_pages ${CMAKE_BINARY_DIR}/LanguageCodePages.js)
add_custom_command(OUTPUT ${tables} ${WEB_GLYPHS} ${language_code_pages} ${CHART_REFERENCES}/chart@1.rgba ${CHART_REFERENCES}/chart@1.5.rgba ${CHART_REFERENCES}/chart@2.rgba
    ${CHART_REFERENCES}/chart@3.rgba
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE_DIR} ${CHART_REFERENCES}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${tables_tool} ${SITE_DIR} ${CHART_REFERENCES}
    COMMAND ${CMAKE_COMMAND} -E rename ${SITE_DIR}/WebGlyphs.cpp ${WEB_GLYPHS}
    COMMAND ${CMAKE_COMMAND} -E rename ${SITE_DIR}/LanguageCodePages.js ${language_code_pages}
    DEPENDS ${tables_tool}
    COMMENT "Writing the code page tables, the text cells and the table of languages from the Linux build")
add_custom_target(web_tables_files ALL DEPENDS ${tables} ${WEB_GLYPHS} ${language_code_pages})
if(TARGET web_tables_host)
    add_dependencies(web_tables_files web_tables_host)
endif()

# The page's face (platform/web/FONT-LICENSE.txt says what and why): Debian's Liberation Sans,
# cut to the characters of Central and Western Europe and the usual punctuation. It keeps its
# hinting: WebKitGTK places the glyphs at their hinted widths, which without the face's own hints
# are its autohinter's, a pixel wider a glyph than the other engines' at 11 px.
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(WEB_FONT /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf CACHE FILEPATH
    "Liberation Sans Regular, from which the page's face is cut")
add_custom_command(OUTPUT ${SITE_DIR}/AnalyzaZnaku.woff2
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE_DIR}
    COMMAND ${PYFTSUBSET} ${WEB_FONT}
        --unicodes=U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2212
        --flavor=woff2 --name-IDs=0,13,14 --drop-tables+=FFTM
        --output-file=${SITE_DIR}/AnalyzaZnaku.woff2
    DEPENDS ${WEB_FONT}
    COMMENT "Cutting the page's face from Liberation Sans")
add_custom_target(web_font ALL DEPENDS ${SITE_DIR}/AnalyzaZnaku.woff2)
find_program(NODE node REQUIRED)

add_subdirectory(platform)
add_dependencies(platform-web web_tables_files)
add_subdirectory(analysis)

include(CTest)
if(BUILD_TESTING)
    add_subdirectory(tests/web)
endif()

# The page: ui/ as it is on the other platforms, and the site's folder with the page, its
# scripts and wasm, the code page tables, the six texts, the icons, the web app's manifest and
# its service worker.
add_subdirectory(ui)

add_executable(AnalyzaZnaku app/main.cpp)
target_link_libraries(AnalyzaZnaku PRIVATE ui project_options)
# The script's first line asks Chromium to compile all its functions while it streams the script
# in, off the page's thread: the start calls most of them, each compiled on its first call else.
set(eager_compile ${CMAKE_SOURCE_DIR}/platform/web/EagerCompile.js)
target_link_options(AnalyzaZnaku PRIVATE -sENVIRONMENT=web -sFILESYSTEM=0
    "SHELL:--extern-pre-js ${eager_compile}")
set_target_properties(AnalyzaZnaku PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SITE_DIR}
    LINK_DEPENDS "${CMAKE_SOURCE_DIR}/platform/web/web.js;${CMAKE_SOURCE_DIR}/platform/web/Page.js;${eager_compile}")
# The page, its stylesheet, its manifest, the six texts and the icons, copied whenever one changes.
set(site_sources ${EXPLANATION_TEXT_FILES})
foreach(file index.html AnalyzaZnaku.css FONT-LICENSE.txt manifest.webmanifest)
    list(APPEND site_sources ${CMAKE_SOURCE_DIR}/platform/web/${file})
endforeach()
set(site_copies)
foreach(source ${site_sources})
    get_filename_component(name ${source} NAME)
    list(APPEND site_copies ${SITE_DIR}/${name})
endforeach()
add_custom_command(OUTPUT ${site_copies} ${SITE_DIR}/AnalyzaZnaku.png
    COMMAND ${CMAKE_COMMAND} -E copy ${site_sources} ${SITE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/icons/MAINICON_32.png ${SITE_DIR}/AnalyzaZnaku.png
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/icons/web_192.png ${SITE_DIR}/AnalyzaZnaku-192.png
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/icons/web_512.png ${SITE_DIR}/AnalyzaZnaku-512.png
    DEPENDS ${site_sources} ${CMAKE_SOURCE_DIR}/app/icons/MAINICON_32.png ${CMAKE_SOURCE_DIR}/app/icons/web_192.png
        ${CMAKE_SOURCE_DIR}/app/icons/web_512.png)
add_custom_target(site_files ALL DEPENDS ${site_copies} ${SITE_DIR}/AnalyzaZnaku.png)

# The head's script and the service worker, made from what is in the site's folder once
# everything else is there (platform/web/MakeSite.js), at every build: the worker keeps whatever
# the site holds. A target that puts more files into the site is added to its dependencies.
set(web_sources ${CMAKE_SOURCE_DIR}/platform/web)
add_custom_target(web_site ALL
    COMMAND ${NODE} ${web_sources}/MakeSite.js ${SITE_DIR} ${web_sources} ${language_code_pages}
    COMMENT "Writing the head's script and the service worker from the site"
    VERBATIM)
add_dependencies(web_site AnalyzaZnaku web_tables_files site_files web_font)
