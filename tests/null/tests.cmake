# The component layer and the game on the headless port: forms, controls, input, painting and
# the game's state and layout, with no toolkit linked. Built where the layer is the null
# port's own (the qt build runs them through its null_build test).
function(zoravel_null_test name)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE zoravel_app)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS "unit;null")
endfunction()
file(GLOB NULL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tst_*.cpp)
foreach(src ${NULL_TEST_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  zoravel_null_test(${name})
endforeach()
