# How the system's libraries are built. Each deliverable is two targets:
#
#   zan_parts(<name>_parts SOURCES...)
#       a static library of the deliverable's units, the only place its
#       sources are listed; the tests link it to reach the units directly;
#   zan_deliverable(<Name> SOURCES... PARTS <name>_parts)
#       the thin shared library: its exports and what it does when it is
#       loaded (a constructor in a part no export reaches would be dropped
#       by the linker), linking the parts.
#
#   zan_window_part(<Name> SOURCES... PARTS <name>_parts)
#       the deliverable's window code, "<Name>-window.so" beside the runtime:
#       the deliverable loads it (fx/WindowPart.h) the first time it shows a
#       window, so that a call that shows none never loads the window toolkit.
#
# No test compiles a product source again. The runtime (fx/) is the one
# exception: it stays one copy in a process, libzanfx.so with its window
# layer libzanfxui.so, so that every library and the host share its state.

# zan_parts(NAME SOURCES...): the units of one deliverable, as a static
# library that is linked into a shared one and so is position-independent.
function(zan_parts name)
  add_library(${name} STATIC ${ARGN})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
endfunction()

# zan_deliverable(NAME SOURCES... [PARTS LIB...]): one of the system's shared
# libraries. The names are part of the protocol (server paths, version table
# keys), so they carry no "lib" prefix and end in ".dll" although they are
# ELF objects. A library whose every source is an export (the toolkit) has
# no parts.
function(zan_deliverable name)
  cmake_parse_arguments(ARG "" "" "PARTS" ${ARGN})
  add_library(${name} SHARED ${ARG_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".dll" OUTPUT_NAME ${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
  # Only what the library's own code reaches becomes a needed library, so
  # that one whose window code is in its window part needs no window toolkit
  # although its parts link one (some toolchains do this by default).
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,--as-needed)
  if(ARG_PARTS)
    target_link_libraries(${name} PRIVATE ${ARG_PARTS})
  endif()
endfunction()

# zan_window_part(NAME SOURCES... [PARTS LIB...]): the window part of the
# deliverable NAME (see above). Only the deliverable itself links no window
# toolkit: everything the parts reach links into the part.
function(zan_window_part name)
  cmake_parse_arguments(ARG "" "" "PARTS" ${ARGN})
  add_library(${name}-window SHARED ${ARG_UNPARSED_ARGUMENTS})
  set_target_properties(${name}-window PROPERTIES PREFIX "" SUFFIX ".so" OUTPUT_NAME ${name}-window)
  target_include_directories(${name}-window PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
  target_link_options(${name}-window PRIVATE -Wl,--no-undefined)
  target_link_libraries(${name}-window PRIVATE ${ARG_PARTS} zanfx)
  # Whoever builds the deliverable gets its window part beside it.
  add_dependencies(${name} ${name}-window)
endfunction()

# zan_test_library(NAME SOURCES...): a small .dll built for tests only.
function(zan_test_library name)
  zan_deliverable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ZAN_OUT}/testlibs/${name})
endfunction()
