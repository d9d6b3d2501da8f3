# zan_deliverable(NAME SOURCES...): one of the system's shared libraries. The
# names are part of the protocol (server paths, version table keys), so they
# carry no "lib" prefix and end in ".dll" although they are ELF objects.
function(zan_deliverable name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".dll" OUTPUT_NAME ${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
endfunction()

# zan_test_library(NAME SOURCES...): a small .dll built for tests only.
function(zan_test_library name)
  zan_deliverable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ZAN_OUT}/testlibs/${name})
endfunction()
