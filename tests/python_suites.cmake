# Registers a Python unittest suite as one CTest test per test method, found in the file itself:
#   add_python_suite(PREFIX MODULE CLASS LABEL [DIRECTORY dir] [PROGRAM tavo] [TIMEOUT seconds]
#                    [LAUNCHER command...] [ENVIRONMENT var=value...])
# DIRECTORY holds MODULE.py (default: the calling folder); PROGRAM is the tavo under test (default:
# this build's); LAUNCHER runs before python. Tests that print "skipped: ..." or exit 77 are skipped.
function(add_python_suite prefix module class label)
  cmake_parse_arguments(PARSE_ARGV 4 suite "" "DIRECTORY;PROGRAM;TIMEOUT" "LAUNCHER;ENVIRONMENT")
  if(NOT suite_DIRECTORY)
    set(suite_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT suite_PROGRAM)
    set(suite_PROGRAM $<TARGET_FILE:tavo>)
  endif()
  set(environment "TAVO_BIN=${suite_PROGRAM}" PYTHONDONTWRITEBYTECODE=1 ${suite_ENVIRONMENT})
  set(file ${suite_DIRECTORY}/${module}.py)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} methods REGEX "^    def test_[a-z0-9_]+\\(")
  foreach(method IN LISTS methods)
    string(REGEX REPLACE "^    def test_([a-z0-9_]+)\\(.*" "\\1" case "${method}")
    add_test(NAME ${prefix}.${case}
      COMMAND ${suite_LAUNCHER} /usr/bin/python3 -m unittest -v ${module}.${class}.test_${case}
      WORKING_DIRECTORY ${suite_DIRECTORY})
    set_tests_properties(${prefix}.${case} PROPERTIES
      ENVIRONMENT "${environment}"
      SKIP_RETURN_CODE 77
      SKIP_REGULAR_EXPRESSION "skipped: "
      LABELS ${label})
    if(suite_TIMEOUT)
      set_tests_properties(${prefix}.${case} PROPERTIES TIMEOUT ${suite_TIMEOUT})
    endif()
  endforeach()
endfunction()
