# The execution character set. Every C++ file is compiled with
# -fexec-charset=CP949 (set for the whole tree), so that the system's Korean
# texts are code page 949 at run time. A file that includes Qt's headers
# meets narrow literals that code page 949 lacks (<chrono>'s "µs"); such a
# file holds no text of the system's own and keeps UTF-8 literals (any CP949
# text in it is spelled in bytes). This is the one way to say so:
#
#   zan_utf8_sources(<target> <file>...)   those sources of <target>
#   zan_utf8_sources(<target> ALL)         every source of <target>, generated ones included
#
# Files are relative to the calling folder and are compiled nowhere else.
function(zan_utf8_sources target)
  if(ARGN STREQUAL "ALL")
    target_compile_options(${target} PRIVATE -fexec-charset=UTF-8)
  else()
    set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -fexec-charset=UTF-8)
  endif()
endfunction()
