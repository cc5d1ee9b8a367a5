include(GoogleTest)

# A plain unit test: GoogleTest, one CTest entry per test case.
function(vantry_unit_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    vantry_warnings(${name})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS unit)
endfunction()

# A widget test: QtTest on the offscreen platform, one CTest entry per executable.
function(vantry_gui_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
    vantry_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    # The files' code page follows the locale: the tests run in one that gives Windows-1252,
    # whatever the machine's, and choose another where they test it.
    # A home in the build tree keeps what Qt stores per user (the file dialog's history)
    # off the machine, and a runtime folder in it keeps Qt from making /tmp/runtime-$USER
    # (Qt makes it itself, with the mode it requires).
    set(home ${CMAKE_CURRENT_BINARY_DIR}/${name}-home)
    file(MAKE_DIRECTORY ${home})
    set_tests_properties(${name} PROPERTIES LABELS gui
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_CACHE_HOME=${home}/.cache;XDG_RUNTIME_DIR=${home}/runtime")
endfunction()

# A libFuzzer target: fuzz_<name>, run briefly by tests/fuzz/run.sh.
function(vantry_fuzz_target name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(fuzz_${name} ${ARG_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    vantry_warnings(fuzz_${name})
endfunction()
