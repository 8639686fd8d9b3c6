# cmake -DREADELF=<readelf> -DNM=<nm> -DFLAVOUR=<name> -DENGINE_OBJECTS=<list file>
#       -DTEST_OBJECTS=<list file> -P check_initialisers.cmake
#
# A program runs its static initialisers before main, so before it can have
# asked the processor about the flavour. Initialisers compiled for SSE3,
# SSE4.1 or AVX would then die of an illegal instruction instead of letting
# the program say what is missing.
#
# Engine objects may have no initialisers at all: every program that links an
# engine (the flavour programs, `vedrik`, the tools, the flavour-independent
# tests) runs them before its check.
#
# The flavour's test objects do register their tests from initialisers (that
# is how TEST() works), and those are compiled for the flavour. They are
# linked only into that flavour's test program, whose gate (built without any
# flavour's instruction set) runs at constructor priority 101, before every
# initialiser of default priority. So they may have default-priority
# initialisers, but none of a set priority (which could come before the gate)
# and none in .preinit_array.
#
# Engine objects also may define no function whose name lacks the flavour's
# namespace, whether the linker merges its copies (weak, as inline functions
# and templates get) or takes it from the first library that defines it (a
# plain function of code shared by the engines): such a copy compiled for
# AVX could be the one the linker keeps for the SSE2 engine or the shell,
# which share a program with it. Shared code is built once, without any
# flavour's instruction set.
cmake_minimum_required(VERSION 3.25)

function(initialiser_sections object out)
  execute_process(COMMAND ${READELF} -S -W ${object} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${READELF} failed on ${object}")
  endif()
  # "  [ 7] .init_array   INIT_ARRAY   0000000000000000 0001c8 000008 08  WA  0   0  8"
  string(REGEX MATCHALL
    "\\] (\\.init_array|\\.ctors|\\.preinit_array)[^ ]* +[A-Z_]+ +[0-9a-f]+ [0-9a-f]+ [0-9a-f]+"
    found "${listing}")
  set(sections "")
  foreach(line IN LISTS found)
    string(REGEX REPLACE "^\\] ([^ ]+) +[A-Z_]+ +[0-9a-f]+ [0-9a-f]+ ([0-9a-f]+)$" "\\1:\\2" entry "${line}")
    if(NOT entry MATCHES ":0+$")
      list(APPEND sections "${entry}")
    endif()
  endforeach()
  set(${out} "${sections}" PARENT_SCOPE)
endfunction()

string(LENGTH "${FLAVOUR}" flavour_length)
set(own_namespace "6vedrik${flavour_length}${FLAVOUR}")

function(merged_symbols object out)
  execute_process(COMMAND ${NM} --defined-only ${object} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${object}")
  endif()
  string(REGEX MATCHALL "[0-9a-f]+ [TW] [^\n]+" found "${listing}")
  set(symbols "")
  foreach(line IN LISTS found)
    string(REGEX REPLACE "^[0-9a-f]+ [TW] " "" name "${line}")
    string(FIND "${name}" "${own_namespace}" at)
    if(at EQUAL -1)
      list(APPEND symbols "${name}")
    endif()
  endforeach()
  set(${out} "${symbols}" PARENT_SCOPE)
endfunction()

set(faults "")
set(checked 0)

file(STRINGS ${ENGINE_OBJECTS} engine_objects)
foreach(object IN LISTS engine_objects)
  initialiser_sections(${object} sections)
  math(EXPR checked "${checked} + 1")
  foreach(section IN LISTS sections)
    list(APPEND faults "engine object ${object}: ${section} (bytes in hex)")
  endforeach()
  merged_symbols(${object} symbols)
  foreach(symbol IN LISTS symbols)
    list(APPEND faults "engine object ${object}: ${symbol}, which another build may share")
  endforeach()
endforeach()

if(TEST_OBJECTS)
  file(STRINGS ${TEST_OBJECTS} test_objects)
  foreach(object IN LISTS test_objects)
    initialiser_sections(${object} sections)
    math(EXPR checked "${checked} + 1")
    foreach(section IN LISTS sections)
      if(NOT section MATCHES "^\\.init_array:")
        list(APPEND faults "test object ${object}: ${section}, which may run before the processor check")
      endif()
    endforeach()
  endforeach()
endif()

if(checked EQUAL 0)
  message(FATAL_ERROR "no objects listed for ${FLAVOUR}")
endif()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${FLAVOUR}: initialisers compiled for the flavour would run before the processor check:\n  ${text}")
endif()
message(STATUS "${FLAVOUR}: ${checked} objects, no initialiser runs before the processor check")
