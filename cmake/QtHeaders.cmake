# The Qt headers that most of the Linux sources include, parsed once per build into precompiled
# headers that the Qt targets share (use_qt_headers): parsing them is most of the time of a
# compilation here. One for the targets without widgets and one for those with them, as GCC
# takes a precompiled header only where the definitions it was made with (QT_WIDGETS_LIB) hold,
# and the sanitizers' checks would link the classes of any header they see.
set(gui_headers <QAccessible> <QClipboard> <QDir> <QFile> <QFontMetrics> <QGuiApplication>
    <QImage> <QKeyEvent> <QMimeData> <QPainter> <QString> <QTemporaryDir> <QTextLayout> <QTimer>)
set(widgets_headers ${gui_headers} <QAccessibleWidget> <QApplication> <QLineEdit> <QMenu>
    <QPlainTextEdit> <QWidget>)
foreach(qt Gui Widgets)
    string(TOLOWER ${qt} name)
    add_library(qt-${name}-headers STATIC ${CMAKE_CURRENT_LIST_DIR}/QtHeaders.cpp)
    target_link_libraries(qt-${name}-headers PRIVATE Qt6::${qt} project_options)
    target_precompile_headers(qt-${name}-headers PRIVATE ${${name}_headers})
    set_target_properties(qt-${name}-headers PROPERTIES AUTOMOC OFF)
endforeach()

# use_qt_headers(TARGET...): the widgets' headers for a target that links the controls or Qt
# Widgets itself, else Qt GUI's. Call it after the target's target_link_libraries.
function(use_qt_headers)
    foreach(target ${ARGN})
        get_target_property(libraries ${target} LINK_LIBRARIES)
        set(headers qt-gui-headers)
        foreach(widgets Qt6::Widgets platform-qt-controls platform-controls ui stock-comparison)
            if(widgets IN_LIST libraries)
                set(headers qt-widgets-headers)
            endif()
        endforeach()
        target_precompile_headers(${target} REUSE_FROM ${headers})
        # Moc's file of a target mostly holds nothing, and loading the header costs more than
        # parsing what it does hold.
        get_target_property(binary_dir ${target} BINARY_DIR)
        set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endforeach()
endfunction()
