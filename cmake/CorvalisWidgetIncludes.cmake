# Layer rule, include side: a source of a non-GUI library names no widget
# header (<QtWidgets/...>, <QWidget>, <QDialog>..., print support, charts) and
# no header of a ui/ folder. corvalis_widget_includes(files out) lists the
# offending lines as "file:line: text".
#
# As a script: cmake -DCORVALIS_SCAN="dir-or-file;..." -P CorvalisWidgetIncludes.cmake
# fails (exit code 1) when any C++ file under the given paths breaks the rule.

set(_corvalis_widget_header_regex
    "^[ \t]*#[ \t]*include[ \t]*[<\"](QtWidgets/|QtPrintSupport/|QtCharts/|Q(Widget|Application|Dialog|DialogButtonBox|MainWindow|MdiArea|MdiSubWindow|Label|PushButton|ToolButton|RadioButton|CheckBox|ComboBox|LineEdit|TextEdit|PlainTextEdit|SpinBox|MessageBox|FileDialog|TableView|TableWidget|TreeView|ListView|HeaderView|AbstractItemView|Layout|BoxLayout|VBoxLayout|HBoxLayout|GridLayout|FormLayout|GroupBox|TabWidget|Frame|ScrollArea|Splitter|StatusBar|MenuBar|Menu|Action|ProgressBar|Printer|PrintDialog|PrintPreviewWidget|Chart|ChartView)[>\"]|([A-Za-z0-9_./]*/)?ui/)")

function(corvalis_widget_includes files out_var)
    set(found "")
    foreach(file IN LISTS files)
        if(NOT file MATCHES "\\.(cpp|h)$" OR NOT EXISTS "${file}")
            continue()
        endif()
        file(STRINGS "${file}" lines REGEX "#[ \t]*include")
        foreach(line IN LISTS lines)
            if(line MATCHES "${_corvalis_widget_header_regex}")
                list(APPEND found "${file}: ${line}")
            endif()
        endforeach()
    endforeach()
    set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED CORVALIS_SCAN)
    cmake_policy(SET CMP0007 NEW)
    list(REMOVE_ITEM CORVALIS_SCAN "")
    set(files "")
    foreach(path IN LISTS CORVALIS_SCAN)
        if(IS_DIRECTORY "${path}")
            file(GLOB_RECURSE more "${path}/*.cpp" "${path}/*.h")
            list(APPEND files ${more})
        else()
            list(APPEND files "${path}")
        endif()
    endforeach()
    corvalis_widget_includes("${files}" broken)
    if(broken)
        list(JOIN broken "\n  " text)
        message(FATAL_ERROR "Widget headers in non-GUI code:\n  ${text}")
    endif()
    list(LENGTH files count)
    message(STATUS "${count} files free of widget headers")
endif()
