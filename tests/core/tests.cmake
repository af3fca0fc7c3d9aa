# The tests that link no toolkit, built by every port and on every system: the rules' own test
# and the toolkit-free pixels' and the null port's. Cross-built, they run under the build's
# emulator (Wine for Windows).
add_executable(rules_test ${CMAKE_CURRENT_LIST_DIR}/../rules/rules_test.cpp)
target_link_libraries(rules_test PRIVATE zoravel_rules)
set_target_properties(rules_test PROPERTIES AUTOMOC OFF)
add_test(NAME rules_test COMMAND rules_test)
set_tests_properties(rules_test PROPERTIES TIMEOUT 60 LABELS "unit;rules")
foreach(name pixels_test null_port_test)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE zoravel_port_null zoravel_core_pixels)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 60 LABELS "unit;core")
endforeach()
# A Windows build's executables need only the system's DLLs.
if(WIN32 AND CMAKE_OBJDUMP)
  add_test(NAME windows_imports COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../windows/imports.sh ${CMAKE_OBJDUMP}
    $<TARGET_FILE:rules_test> $<TARGET_FILE:pixels_test> $<TARGET_FILE:null_port_test>)
  set_tests_properties(windows_imports PROPERTIES TIMEOUT 60 LABELS "windows")
endif()
