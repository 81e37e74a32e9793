# The Carbon stand-ins. The test program is a host: it publishes its event
# loop and beep, so its executable exports that record.
file(GLOB CORDANE_CARBON_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(SORT CORDANE_CARBON_TESTS)
add_executable(cordane_carbon_tests ${CORDANE_CARBON_TESTS})
target_include_directories(cordane_carbon_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests/corefoundation)
target_link_libraries(cordane_carbon_tests PRIVATE cordane_carbon GTest::gtest GTest::gtest_main)
target_link_options(cordane_carbon_tests PRIVATE "LINKER:--export-dynamic-symbol=CarbonHostServices")
gtest_discover_tests(cordane_carbon_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${CORDANE_TEST_ENV}")
