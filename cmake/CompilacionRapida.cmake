# The build's speed, in one place, for every target: the same program, compiled
# and linked in less time. Included by the top-level CMakeLists.txt (and by
# tests/fuzz/) before its targets; once the whole tree is read, it goes through
# every target the tree defined, so a new library, folder or suite gets the same
# settings without a line of its own.
#   - lld links, where the compiler can use it (it checks).
#   - The Qt headers are compiled once per build tree, in two precompiled
#     headers: one for the program's code, one with QTest's for the suites. A
#     target gets the first when it uses Qt Widgets, the second when it also
#     uses Qt Test; a target on Qt Core alone gets none, so nothing it does not
#     link can be reached without an #include.
#   - Libraries are compiled as unity builds (their files in one or two
#     translation units). A library whose files clash when compiled together
#     (the same name in two anonymous namespaces) sets UNITY_BUILD OFF itself.
# The compiler cache's settings travel with the launcher, so every tree and
# script gets them:
#   - paths taken relative to the clone, so another clone reuses the objects;
#   - the settings that precompiled headers need, or every object that uses
#     one is a miss;
#   - file hashes kept by inode: a precompiled header is some 200 MB, and
#     hashing it again for each object that uses it cost a second an object.
include_guard(DIRECTORY)
include(CheckLinkerFlag)

if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "SLOPPINESS")
    cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH raiz_clon)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${raiz_clon} CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=true
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
# clang writes the headers' times into its precompiled header and refuses one
# that ccache brings back from another build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

check_linker_flag(CXX -fuse-ld=lld ENLAZADOR_LLD)
if(ENLAZADOR_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# Qt Test gives each suite its source folder (for QFINDTESTDATA, which no
# suite uses): it would differ between suites, so they could not share one
# precompiled header, and it would put the clone's path in every suite's
# command line, so that ccache would serve no other clone. Workaround W19 in
# docs/workarounds.md.
if(TARGET Qt6::Test)
    get_target_property(definiciones Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
    list(FILTER definiciones EXCLUDE REGEX "^QT_TESTCASE_SOURCEDIR=")
    set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${definiciones}")
endif()

# The Qt headers that the code includes most; the suites' header adds QTest's.
set(CABECERAS_QT
    <QObject> <QString> <QStringList> <QList> <QHash> <QPointer> <QTimer> <QDir> <QFile> <QUrl> <QLocale>
    <QGuiApplication> <QWindow> <QScreen> <QClipboard> <QKeyEvent> <QMouseEvent> <QPainter> <QAccessible>
    <QApplication> <QWidget> <QLabel> <QPushButton> <QLineEdit> <QComboBox> <QPlainTextEdit> <QListWidget>
    <QMessageBox> <QAccessibleWidget>)
# Not <QTest> itself: it looks at which Qt modules the suite links (Network or not).
set(CABECERAS_QTEST <QtTest/qtestcase.h> <QtTest/qtestkeyboard.h> <QtTest/qtestmouse.h> <QSignalSpy>)

# _objetivos_de(<dir> <var>): the targets defined in a folder and the folders under it.
function(_objetivos_de carpeta salida)
    get_property(objetivos DIRECTORY ${carpeta} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subcarpetas DIRECTORY ${carpeta} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subcarpetas)
        _objetivos_de(${sub} mas)
        list(APPEND objetivos ${mas})
    endforeach()
    set(${salida} ${objetivos} PARENT_SCOPE)
endfunction()

# _usa_qt(<target> <module> <var>): whether the target compiles against Qt6::<module>,
# itself or through the libraries it links (their public side).
function(_usa_qt objetivo modulo salida)
    set(pendientes ${objetivo})
    set(vistos)
    set(${salida} FALSE PARENT_SCOPE)
    while(pendientes)
        list(POP_FRONT pendientes actual)
        if(actual IN_LIST vistos OR actual MATCHES "^\\$<LINK_ONLY:")
            continue()
        endif()
        list(APPEND vistos ${actual})
        if(actual MATCHES "^Qt6?::${modulo}$")
            set(${salida} TRUE PARENT_SCOPE)
            return()
        endif()
        if(NOT TARGET ${actual})
            continue()
        endif()
        get_target_property(enlaces ${actual} INTERFACE_LINK_LIBRARIES)
        if(actual STREQUAL objetivo)
            get_target_property(enlaces ${actual} LINK_LIBRARIES)
        endif()
        if(enlaces)
            list(APPEND pendientes ${enlaces})
        endif()
    endwhile()
endfunction()

function(_acelerar_objetivos)
    _objetivos_de(${CMAKE_CURRENT_SOURCE_DIR} objetivos)
    set(vacio ${CMAKE_CURRENT_BINARY_DIR}/cabeceras_precompiladas.cpp)
    file(CONFIGURE OUTPUT ${vacio} CONTENT "// The precompiled headers' own translation unit.\n")
    # The two headers, each compiled once, with the flags every target shares.
    # A tree without Qt Widgets (the fuzz targets' project) has no use for them.
    if(TARGET Qt6::Widgets)
        add_library(cabeceras_qt OBJECT ${vacio})
        target_link_libraries(cabeceras_qt PRIVATE Qt6::Widgets)
        target_precompile_headers(cabeceras_qt PRIVATE ${CABECERAS_QT})
    endif()
    if(TARGET Qt6::Widgets AND TARGET Qt6::Test)
        add_library(cabeceras_pruebas OBJECT ${vacio})
        target_link_libraries(cabeceras_pruebas PRIVATE Qt6::Widgets Qt6::Test)
        target_precompile_headers(cabeceras_pruebas PRIVATE ${CABECERAS_QT} ${CABECERAS_QTEST})
        # QTest's header reads the suite's build folder (for QFINDTESTDATA, which
        # no suite uses): the same for every suite, so they can share one header.
        set_target_properties(cabeceras_pruebas PROPERTIES QT_TESTCASE_BUILDDIR .)
    endif()

    foreach(objetivo IN LISTS objetivos)
        get_target_property(tipo ${objetivo} TYPE)
        if(NOT tipo MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$")
            continue()
        endif()
        if(tipo MATCHES "LIBRARY$")
            get_target_property(unidad ${objetivo} UNITY_BUILD)
            if(unidad STREQUAL "unidad-NOTFOUND")
                set_target_properties(${objetivo} PROPERTIES UNITY_BUILD ON)
            endif()
        endif()
        # A Windows program's entry point (Qt's qtmain) defines a macro that the
        # shared header was not compiled with: it compiles the headers itself.
        _usa_qt(${objetivo} Widgets widgets)
        get_target_property(programa_windows ${objetivo} WIN32_EXECUTABLE)
        if(NOT widgets OR programa_windows OR NOT TARGET cabeceras_qt)
            continue()
        endif()
        _usa_qt(${objetivo} Test prueba)
        if(prueba)
            set_target_properties(${objetivo} PROPERTIES QT_TESTCASE_BUILDDIR .)
            target_precompile_headers(${objetivo} REUSE_FROM cabeceras_pruebas)
        else()
            target_precompile_headers(${objetivo} REUSE_FROM cabeceras_qt)
        endif()
        # A program's moc file is most often empty (its classes are in its
        # .cpp, which includes their moc): loading the precompiled header
        # would take it from a tenth of a second to two.
        if(tipo STREQUAL "EXECUTABLE")
            get_target_property(carpeta_autogen ${objetivo} AUTOGEN_BUILD_DIR)
            if(NOT carpeta_autogen)
                get_target_property(carpeta_obra ${objetivo} BINARY_DIR)
                set(carpeta_autogen ${carpeta_obra}/${objetivo}_autogen)
            endif()
            set_source_files_properties(${carpeta_autogen}/mocs_compilation.cpp TARGET_DIRECTORY ${objetivo}
                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL _acelerar_objetivos)
