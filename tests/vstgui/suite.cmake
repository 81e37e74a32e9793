# The GUI kit: offscreen tests (label vstgui) and X11 tests that start their
# own Xvfb (labels vstgui and x11; they skip when Xvfb is not installed).
# Under LeakSanitizer the suppressions of lsan.supp apply: fontconfig's own
# start-up loses a few bytes.
set(CORDANE_VSTGUI_LSAN
  "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0")
set(CORDANE_VSTGUI_TEST_ENV ${CORDANE_TEST_ENV} "LSAN_OPTIONS=${CORDANE_VSTGUI_LSAN}")

function(cordane_vstgui_test_binary name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${dir}*.cpp)
  if(NOT sources OR NOT TARGET cordane_vstgui)
    return()
  endif()
  list(SORT sources)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(${name} PRIVATE cordane_vstgui GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${CORDANE_TEST_ENV}")
endfunction()

cordane_vstgui_test_binary(cordane_vstgui_tests "")
cordane_vstgui_test_binary(cordane_vstgui_x11_tests "x11/")

# gtest_discover_tests flattens list-valued properties, so the environment
# (two variables) and the labels are set by a CTest include file that runs
# after discovery, from the lists of discovered tests.
set(CORDANE_VSTGUI_PROPERTIES ${CMAKE_CURRENT_BINARY_DIR}/vstgui_test_properties.cmake)
file(WRITE ${CORDANE_VSTGUI_PROPERTIES} "
if(cordane_vstgui_tests_TESTS)
  set_tests_properties(\${cordane_vstgui_tests_TESTS} PROPERTIES
    ENVIRONMENT [==[${CORDANE_VSTGUI_TEST_ENV}]==] LABELS vstgui)
endif()
if(cordane_vstgui_x11_tests_TESTS)
  set_tests_properties(\${cordane_vstgui_x11_tests_TESTS} PROPERTIES
    ENVIRONMENT [==[${CORDANE_VSTGUI_TEST_ENV}]==] LABELS [==[vstgui;x11]==])
endif()
")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CORDANE_VSTGUI_PROPERTIES})
