# The component layer and the game on the headless port: forms, controls, input, painting and
# the game's state and layout, with no toolkit linked. Built where the layer is the null
# port's own (the qt build runs them through its null_build test), and in the browser's build
# under node, one self-contained script each.
function(zoravel_null_test name)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE zoravel_app)
  if(TARGET zoravel_build_null)
    target_link_libraries(${name} PRIVATE zoravel_build_null)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # The asset files, which the tests read as the oracle of the pictures the game draws.
  target_compile_definitions(${name} PRIVATE ZORAVEL_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  add_test(NAME ${name} COMMAND ${name})
  if(EMSCRIPTEN)
    # Under node the tests read the asset files and write their settings on the host's own files.
    target_link_options(${name} PRIVATE -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sNODERAWFS=1)
    set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS "web;null")
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS "unit;null")
  endif()
endfunction()
file(GLOB NULL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tst_*.cpp)
# The settings file's faults are those of Linux's system calls, failed by a preloaded shim; its
# own test takes the settings directory, file modes, pipes and size limits of a POSIX system.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  list(FILTER NULL_TEST_SOURCES EXCLUDE REGEX "/tst_ini(_faults|file)\\.cpp$")
endif()
foreach(src ${NULL_TEST_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  zoravel_null_test(${name})
endforeach()
# The dense screen's test runs at two device pixels a pixel by itself, and again at three.
if(TARGET tst_density)
  add_test(NAME tst_density_3x COMMAND tst_density 3)
  set_tests_properties(tst_density_3x PROPERTIES TIMEOUT 120 LABELS "unit;null")
endif()
# The random-input test can be run or left out by a label of its own (-L monkey, -LE monkey); it
# keeps `unit` as well, so that every run of the unit tests, with sanitizers too, includes it.
if(TARGET tst_monkey)
  set_tests_properties(tst_monkey PROPERTIES LABELS "unit;null;monkey")
endif()
# The save's fault table runs the real save code over a shim that fails its system calls.
if(TARGET tst_ini_faults)
  add_library(fault_shim MODULE ${CMAKE_CURRENT_LIST_DIR}/../support/FaultShim.cpp)
  set_target_properties(fault_shim PROPERTIES AUTOMOC OFF)
  target_link_libraries(fault_shim PRIVATE ${CMAKE_DL_LIBS})
  target_compile_definitions(tst_ini_faults PRIVATE ZORAVEL_FAULT_SHIM="$<TARGET_FILE:fault_shim>")
  target_link_libraries(tst_ini_faults PRIVATE ${CMAKE_DL_LIBS})
  add_dependencies(tst_ini_faults fault_shim)
endif()
