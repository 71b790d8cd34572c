# Writes and installs the desktop entry. Its Exec and Path are absolute, so it is written at
# install time, once the prefix is final: `cmake --install --prefix` and cpack choose it then.
# Expects Program, Texts and Applications (relative to the prefix, or absolute), Template and
# Entry, as app/CMakeLists.txt sets them.

foreach(name Program Texts Applications)
    cmake_path(ABSOLUTE_PATH ${name} BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
endforeach()

# A program path with a blank or another reserved character is quoted on the Exec line, with
# ", `, $ and \ escaped inside the quotes.
set(Exec "${Program}")
if(Exec MATCHES "[^A-Za-z0-9/._+-]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" Exec "${Exec}")
    set(Exec "\"${Exec}\"")
endif()
string(REPLACE "%" "%%" Exec "${Exec}")
# Then every value is a string, in which a backslash is written \\.
string(REPLACE "\\" "\\\\" Exec "${Exec}")
string(REPLACE "\\" "\\\\" Path "${Texts}")

configure_file("${Template}" "${Entry}" @ONLY)
file(INSTALL "${Entry}" DESTINATION "${Applications}")
