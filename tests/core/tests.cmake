# The tests that link no toolkit, built by every port and on every system: the rules' own test
# and the toolkit-free pixels' and the null port's. Cross-built, they run under the build's
# emulator (Wine for Windows, node for the browser: one self-contained script each there).
set(core_labels unit)
if(EMSCRIPTEN)
  set(core_labels web)
endif()
function(zoravel_core_test name)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  if(EMSCRIPTEN)
    target_link_options(${name} PRIVATE -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  endif()
  add_test(NAME ${name} COMMAND ${name})
endfunction()
add_executable(rules_test ${CMAKE_CURRENT_LIST_DIR}/../rules/rules_test.cpp)
target_link_libraries(rules_test PRIVATE zoravel_rules)
zoravel_core_test(rules_test)
set_tests_properties(rules_test PROPERTIES TIMEOUT 60 LABELS "${core_labels};rules")
foreach(name pixels_test null_port_test)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE zoravel_port_null zoravel_core_pixels)
  zoravel_core_test(${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 60 LABELS "${core_labels};core")
endforeach()
# A Windows build's executables need only the system's DLLs.
if(WIN32 AND CMAKE_OBJDUMP)
  add_test(NAME windows_imports COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../windows/imports.sh ${CMAKE_OBJDUMP}
    $<TARGET_FILE:rules_test> $<TARGET_FILE:pixels_test> $<TARGET_FILE:null_port_test>
    $<$<TARGET_EXISTS:tst_game>:$<TARGET_FILE:tst_game>>)
  set_tests_properties(windows_imports PROPERTIES TIMEOUT 60 LABELS "windows")
endif()
