# The per-user settings folder (platform/settings).
file(GLOB CORDANE_SETTINGS_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(cordane_settings_tests ${CORDANE_SETTINGS_TESTS})
target_link_libraries(cordane_settings_tests PRIVATE cordane_settings GTest::gtest GTest::gtest_main)
gtest_discover_tests(cordane_settings_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${CORDANE_TEST_ENV}")
