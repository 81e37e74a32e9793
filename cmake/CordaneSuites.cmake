# Test suites. Every suite is one executable added by cordane_add_suite, which
# gives it the properties every suite shares and the ones it asks for; a
# source folder that holds no source, or a library target that does not exist,
# stops the configuration instead of dropping the suite.
#
#   cordane_add_suite(<name>
#     SOURCES <folder or file>...    folders (each *.cpp directly inside) or .cpp
#                                    files, relative to the calling CMakeLists.txt,
#                                    whose folder is also on the include path
#     [LIBRARIES <target>...]        linked privately, with the test support of
#                                    tests/support (cordane_test_support) and,
#                                    unless COMMAND is given, GoogleTest, gmock
#                                    and gtest_main
#     [EDITION instrument|effect]    compiled as that edition (CORDANE_EDITION_EFFECT);
#                                    its test names start with "<edition>."
#     [DEFINITIONS <NAME=value>...]  private compile definitions
#     [LINK_OPTIONS <option>...]     private link options
#     [DEPENDS <target>...]          built before the suite (plug-ins, cordane-host)
#     [LABELS <label>...]            CTest labels (ctest -L <label>)
#     [ENVIRONMENT <VAR=value>...]   on top of the private settings folder
#     [LSAN_SUPPRESSIONS <file>]     LeakSanitizer suppressions for the suite's tests
#     [X11]                          the tests start their own Xvfb (tests/support);
#                                    adds the label x11
#     [COMMAND <argument>...])       not a GoogleTest binary: one CTest test named
#                                    <name> that runs this command (the suite's own
#                                    executable is $<TARGET_FILE:<name>>)
#
# GoogleTest suites are discovered when CTest runs (each TEST is a CTest test,
# named Suite.Test, or Instance/Suite.Test/CaseName for parameterised ones: give
# those a name generator so that no value is printed into a name).
#
# Every test runs with XDG_CONFIG_HOME inside the build tree, so no test reads
# or writes the user's own settings.
set(CORDANE_TEST_CONFIG_HOME "${CMAKE_BINARY_DIR}/test-config")
include(GoogleTest)

function(cordane_add_suite name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "X11" "EDITION;LSAN_SUPPRESSIONS"
                        "SOURCES;LIBRARIES;DEFINITIONS;LINK_OPTIONS;DEPENDS;LABELS;ENVIRONMENT;COMMAND")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "cordane_add_suite(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "cordane_add_suite(${name}): no SOURCES")
  endif()

  set(sources)
  foreach(entry IN LISTS arg_SOURCES)
    get_filename_component(path "${entry}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(IS_DIRECTORY "${path}")
      file(GLOB found CONFIGURE_DEPENDS "${path}/*.cpp")
      if(NOT found)
        message(FATAL_ERROR "cordane_add_suite(${name}): no sources in ${path}")
      endif()
      list(APPEND sources ${found})
    elseif(EXISTS "${path}")
      list(APPEND sources "${path}")
    else()
      message(FATAL_ERROR "cordane_add_suite(${name}): ${path} does not exist")
    endif()
  endforeach()
  list(SORT sources)
  set_property(GLOBAL APPEND PROPERTY CORDANE_SUITE_SOURCES ${sources})

  foreach(library IN LISTS arg_LIBRARIES arg_DEPENDS)
    if(NOT TARGET ${library})
      message(FATAL_ERROR "cordane_add_suite(${name}): no target ${library}")
    endif()
  endforeach()

  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} cordane_test_support)
  if(NOT arg_COMMAND)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  if(arg_X11)
    target_link_libraries(${name} PRIVATE cordane_test_support_x11)
    list(APPEND arg_LABELS x11)
  endif()
  if(arg_EDITION)
    cordane_edition_defines(${name} ${arg_EDITION})
  endif()
  if(arg_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
  endif()
  if(arg_LINK_OPTIONS)
    target_link_options(${name} PRIVATE ${arg_LINK_OPTIONS})
  endif()
  if(arg_DEPENDS)
    add_dependencies(${name} ${arg_DEPENDS})
  endif()

  set(environment "XDG_CONFIG_HOME=${CORDANE_TEST_CONFIG_HOME}" ${arg_ENVIRONMENT})
  if(arg_LSAN_SUPPRESSIONS)
    get_filename_component(suppressions "${arg_LSAN_SUPPRESSIONS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${suppressions}")
      message(FATAL_ERROR "cordane_add_suite(${name}): ${suppressions} does not exist")
    endif()
    list(APPEND environment
         "LSAN_OPTIONS=suppressions=${suppressions}:fast_unwind_on_malloc=0:print_suppressions=0")
  endif()

  if(arg_COMMAND)
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    if(arg_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
    endif()
    return()
  endif()

  # gtest_discover_tests flattens list-valued properties, so the environment
  # and the labels are set by a CTest include file that runs after discovery,
  # from the list of the tests it found.
  set(prefix "")
  if(arg_EDITION)
    set(prefix "${arg_EDITION}.")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES TEST_PREFIX "${prefix}"
                       TEST_LIST ${name}_TESTS)
  set(script "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES\n")
  string(APPEND script "    ENVIRONMENT [==[${environment}]==]")
  if(arg_LABELS)
    string(APPEND script "\n    LABELS [==[${arg_LABELS}]==]")
  endif()
  string(APPEND script ")\nendif()\n")
  set(properties "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  file(GENERATE OUTPUT "${properties}" CONTENT "${script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${properties}")
endfunction()

# Stops the configuration when a source file below `folder` belongs to no
# suite: a test moved to a folder that no suite lists would otherwise never be
# built. Call it after the last suite.
function(cordane_check_every_test_is_built folder)
  get_filename_component(root "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${root}/*.cpp")
  get_property(claimed GLOBAL PROPERTY CORDANE_SUITE_SOURCES)
  list(REMOVE_ITEM all ${claimed})
  if(all)
    list(JOIN all "\n  " unclaimed)
    message(FATAL_ERROR "These sources belong to no suite:\n  ${unclaimed}")
  endif()
endfunction()
