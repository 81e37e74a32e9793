# Source lists are taken from the directories themselves, so adding a file never
# means editing a second list by hand.
function(cordane_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The two editions built from one tree: Instrument ("") and Effect ("FX").
set(CORDANE_EDITIONS instrument effect)
function(cordane_edition_defines target edition)
  if(edition STREQUAL "effect")
    target_compile_definitions(${target} PUBLIC CORDANE_EDITION_EFFECT=1)
  else()
    target_compile_definitions(${target} PUBLIC CORDANE_EDITION_EFFECT=0)
  endif()
endfunction()
