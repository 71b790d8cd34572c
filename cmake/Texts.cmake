# The six explanation texts that every build ships beside the program, which reads them from
# its working folder: their names, and their files in the source tree.
set(EXPLANATION_TEXTS t13_zadani.txt t13_Lab1.txt t13_Lab2.txt t13_Lab3.txt t13_Lab4.txt t13_Img1.txt)
list(TRANSFORM EXPLANATION_TEXTS PREPEND ${CMAKE_SOURCE_DIR}/texts/ OUTPUT_VARIABLE EXPLANATION_TEXT_FILES)
