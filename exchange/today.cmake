# Today's message outside the window: printed, sent to the desktop's notification service,
# or shown at every login through an autostart entry. None of it opens a window or needs a
# display.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core DBus)

add_library(vantry_today STATIC
    today_date_argument.h today_date_argument.cpp
    today_request.h today_request.cpp
    today_message.h today_message.cpp
    today_notification.h today_notification.cpp
    today_notification_bus.h today_notification_bus.cpp
    today_autostart_entry.h today_autostart_entry.cpp
    today_autostart_file.h today_autostart_file.cpp
    today_command.h today_command.cpp)
target_include_directories(vantry_today PUBLIC ${CMAKE_SOURCE_DIR})
# The day key is the calendar's own rule, so a day reads the message the window shows for it.
target_link_libraries(vantry_today PUBLIC vantry_app vantry_desktop vantry_store Qt6::Core
                      PRIVATE Qt6::DBus)
vantry_warnings(vantry_today)
