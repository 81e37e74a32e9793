# The CoreFoundation stand-ins.
file(GLOB CORDANE_CF_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(SORT CORDANE_CF_TESTS)
add_executable(cordane_corefoundation_tests ${CORDANE_CF_TESTS})
target_include_directories(cordane_corefoundation_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(cordane_corefoundation_tests PRIVATE cordane_corefoundation GTest::gtest GTest::gtest_main)
gtest_discover_tests(cordane_corefoundation_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${CORDANE_TEST_ENV}")
