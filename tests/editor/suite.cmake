# The editor, compiled per edition like the engine: offscreen tests (label
# editor), and X11 tests that start their own Xvfb through the GUI kit's test
# support (labels editor and x11; they skip when Xvfb is not installed).
# Under LeakSanitizer the kit's suppressions apply (fontconfig's start-up).
file(GLOB CORDANE_EDITOR_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
file(GLOB CORDANE_EDITOR_X11_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/x11/*.cpp)
list(SORT CORDANE_EDITOR_TESTS)
list(SORT CORDANE_EDITOR_X11_TESTS)
set(CORDANE_XVFB_SUPPORT ${PROJECT_SOURCE_DIR}/tests/vstgui/x11/XvfbSupport.cpp)
set(CORDANE_EDITOR_TEST_ENV ${CORDANE_TEST_ENV})
if(EXISTS ${PROJECT_SOURCE_DIR}/tests/vstgui/lsan.supp)
  list(APPEND CORDANE_EDITOR_TEST_ENV
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/vstgui/lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0")
endif()
set(CORDANE_EDITOR_PROPERTIES_SCRIPT "")

foreach(edition IN LISTS CORDANE_EDITIONS)
  if(NOT TARGET cordane_editor_${edition})
    continue()
  endif()
  if(CORDANE_EDITOR_TESTS)
    set(name cordane_editor_tests_${edition})
    add_executable(${name} ${CORDANE_EDITOR_TESTS})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE cordane_editor_${edition} GTest::gtest GTest::gmock GTest::gtest_main)
    cordane_edition_defines(${name} ${edition})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${CORDANE_TEST_ENV}")
    string(APPEND CORDANE_EDITOR_PROPERTIES_SCRIPT "
if(${name}_TESTS)
  set_tests_properties(\${${name}_TESTS} PROPERTIES
    ENVIRONMENT [==[${CORDANE_EDITOR_TEST_ENV}]==] LABELS editor)
endif()")
  endif()
  if(CORDANE_EDITOR_X11_TESTS AND EXISTS ${CORDANE_XVFB_SUPPORT})
    set(name cordane_editor_x11_tests_${edition})
    add_executable(${name} ${CORDANE_EDITOR_X11_TESTS} ${CORDANE_XVFB_SUPPORT})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests/vstgui)
    target_link_libraries(${name} PRIVATE cordane_editor_${edition} GTest::gtest GTest::gmock GTest::gtest_main)
    cordane_edition_defines(${name} ${edition})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${CORDANE_TEST_ENV}")
    string(APPEND CORDANE_EDITOR_PROPERTIES_SCRIPT "
if(${name}_TESTS)
  set_tests_properties(\${${name}_TESTS} PROPERTIES
    ENVIRONMENT [==[${CORDANE_EDITOR_TEST_ENV}]==] LABELS [==[editor;x11]==])
endif()")
  endif()
endforeach()

# gtest_discover_tests flattens list-valued properties, so the environment and
# the labels are set by a CTest include file that runs after discovery.
set(CORDANE_EDITOR_PROPERTIES ${CMAKE_CURRENT_BINARY_DIR}/editor_test_properties.cmake)
file(WRITE ${CORDANE_EDITOR_PROPERTIES} "${CORDANE_EDITOR_PROPERTIES_SCRIPT}\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CORDANE_EDITOR_PROPERTIES})

# The end-to-end picture test (tests/e2e) decodes the PNG that cordane-host writes.
if(TARGET cordane_e2e_tests)
  pkg_check_modules(CORDANE_E2E_CAIRO REQUIRED IMPORTED_TARGET cairo)
  target_link_libraries(cordane_e2e_tests PRIVATE PkgConfig::CORDANE_E2E_CAIRO)
endif()
