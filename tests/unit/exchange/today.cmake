vantry_unit_test(today_tests
    SOURCES
        today_arguments_test.cpp
        today_autostart_test.cpp
        today_message_test.cpp
    LIBS vantry_today)
