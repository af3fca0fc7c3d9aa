# The Windows port's tests in the cross build: its own rules under Wine, and the client of the
# port that the end-to-end test (test_port_client.sh, from the native build) drives.
add_executable(win32_port_test ${CMAKE_CURRENT_LIST_DIR}/win32_port_test.cpp)
target_link_libraries(win32_port_test PRIVATE zoravel_port_win32)
set_target_properties(win32_port_test PROPERTIES AUTOMOC OFF)
add_test(NAME win32_port_test COMMAND win32_port_test)
set_tests_properties(win32_port_test PROPERTIES TIMEOUT 60 LABELS "windows")
# The port's text, kept advances and glyphs, against GDI's own measuring and drawing.
add_executable(win32_text_test ${CMAKE_CURRENT_LIST_DIR}/win32_text_test.cpp)
target_link_libraries(win32_text_test PRIVATE zoravel_port_win32)
set_target_properties(win32_text_test PROPERTIES AUTOMOC OFF)
add_test(NAME win32_text_test COMMAND win32_text_test)
set_tests_properties(win32_text_test PROPERTIES TIMEOUT 120 LABELS "windows")
add_executable(port_client WIN32 ${CMAKE_CURRENT_LIST_DIR}/port_client.cpp ${CMAKE_CURRENT_LIST_DIR}/PortClientScene.h)
target_link_libraries(port_client PRIVATE zoravel_port_win32)
set_target_properties(port_client PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/windows)
# A second program whose window covers part of the game's for a while.
add_executable(cover WIN32 ${CMAKE_CURRENT_LIST_DIR}/cover.cpp)
target_link_libraries(cover PRIVATE gdi32)
set_target_properties(cover PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/windows)
if(CMAKE_OBJDUMP)
  add_test(NAME win32_port_imports COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/imports.sh ${CMAKE_OBJDUMP}
    $<TARGET_FILE:win32_port_test> $<TARGET_FILE:port_client> $<TARGET_FILE:msaa_client>)
  set_tests_properties(win32_port_imports PROPERTIES TIMEOUT 60 LABELS "windows")
endif()
# The settings file's reads and saves on the file system's own calls.
add_executable(win32_files_test ${CMAKE_CURRENT_LIST_DIR}/win32_files_test.cpp)
target_link_libraries(win32_files_test PRIVATE zoravel_platform)
target_include_directories(win32_files_test PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(win32_files_test PROPERTIES AUTOMOC OFF)
add_test(NAME win32_files_test COMMAND win32_files_test)
set_tests_properties(win32_files_test PROPERTIES TIMEOUT 60 LABELS "windows")
# What the density and icon test asks of Windows from outside the game (WM_DPICHANGED, the
# executable's icon group).
add_executable(win_probe ${CMAKE_CURRENT_LIST_DIR}/win_probe.cpp)
target_link_options(win_probe PRIVATE -municode)
set_target_properties(win_probe PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/windows)
# A screen reader's client of Zoravel.exe through Active Accessibility (test_msaa.sh runs it).
add_executable(msaa_client ${CMAKE_CURRENT_LIST_DIR}/msaa_client.cpp)
target_link_libraries(msaa_client PRIVATE oleacc ole32 oleaut32 user32)
set_target_properties(msaa_client PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/windows)
# The DLL that the DLL search test puts beside Zoravel.exe under the names of system DLLs.
add_library(planted SHARED ${CMAKE_CURRENT_LIST_DIR}/planted.cpp)
set_target_properties(planted PROPERTIES AUTOMOC OFF PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/windows)
