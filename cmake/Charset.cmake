# The execution character set. Every C++ file is compiled with
# -fexec-charset=CP949 (set for the whole tree), so that the system's Korean
# texts are code page 949 at run time. A file that includes Qt's headers
# meets narrow literals that code page 949 lacks (<chrono>'s "µs"), so it is
# compiled as UTF-8 and holds no non-ASCII literal at all.
#
# The rule is in the file names: the Korean texts of each library live in its
# *Texts.h / *Texts.cpp files (and the dialog tables under res/), which are
# always code page 949; a test's UTF-8 text for the UI edge lives in a
# *Utf8Texts.h file. tests/charset/check-literals holds every file to that.
#
#   zan_utf8_sources(<target> <file>...)   those sources of <target>
#   zan_utf8_sources(<target> ALL)         every source of <target>, generated ones included
#
# Files are relative to the calling folder and are compiled nowhere else.
function(zan_utf8_sources target)
  if(ARGN STREQUAL "ALL")
    get_target_property(files ${target} SOURCES)
  else()
    set(files ${ARGN})
  endif()
  foreach(file IN LISTS files)
    if(file MATCHES "Texts\\.cpp$" AND NOT file MATCHES "Utf8Texts\\.cpp$")
      message(FATAL_ERROR "${file} holds code page 949 texts; it cannot be compiled as UTF-8 (${target})")
    endif()
  endforeach()
  if(ARGN STREQUAL "ALL")
    target_compile_options(${target} PRIVATE -fexec-charset=UTF-8)
  else()
    set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -fexec-charset=UTF-8)
  endif()
endfunction()
