# Writes the page with its script inside it, in place of the element that loads it, so that the
# page needs one request fewer before it starts: cmake -DPAGE=<page> -DSCRIPT=<script>
# -DOUTPUT=<page written> -P InlineScript.cmake.
file(READ ${PAGE} page)
file(READ ${SCRIPT} script)
get_filename_component(name ${SCRIPT} NAME)
set(element "<script src=\"${name}\"></script>")
string(FIND "${page}" "${element}" at)
if(at LESS 0)
    message(FATAL_ERROR "${PAGE} has no ${element}")
endif()
# Inside a script element, "</script" would end it early.
string(TOLOWER "${script}" lower)
string(FIND "${lower}" "</script" closing)
if(closing GREATER_EQUAL 0)
    message(FATAL_ERROR "${SCRIPT} holds </script and cannot stand inside the page")
endif()
string(STRIP "${script}" script)
string(REPLACE "${element}" "<script>\n${script}\n</script>" page "${page}")
file(WRITE ${OUTPUT} "${page}")
