# The editor's embedded bitmaps (resources/), decoded with cairo.
pkg_check_modules(CORDANE_RESOURCES_TEST_CAIRO REQUIRED IMPORTED_TARGET cairo)

file(GLOB CORDANE_RESOURCES_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(cordane_resources_tests ${CORDANE_RESOURCES_TEST_SOURCES})
target_include_directories(cordane_resources_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(cordane_resources_tests PRIVATE cordane_resources PkgConfig::CORDANE_RESOURCES_TEST_CAIRO
                      GTest::gtest GTest::gtest_main)
gtest_discover_tests(cordane_resources_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${CORDANE_TEST_ENV}")
