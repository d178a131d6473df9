find_package(GTest REQUIRED)

# Tests of the sanitizer build carry a prefix, so one CTest run over both
# builds lists every test once with the build it ran in.
if(SANITIZE)
  set(TEST_NAME_PREFIX "asan.")
else()
  set(TEST_NAME_PREFIX "")
endif()

# Environment every test runs in: sanitizer settings, headless video and audio.
# Leaks fail the sanitizer run; the few that system libraries keep are
# suppressed, each with its reason, in cmake/lsan.supp.
set(TEST_ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "SDL_VIDEODRIVER=offscreen"
  "SDL_AUDIODRIVER=dummy"
  "LIBGL_ALWAYS_SOFTWARE=1")

# add_gtest_suite(<name> SOURCES ... LIBS ...): one test executable, one CTest entry.
function(add_gtest_suite name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  add_test(NAME ${TEST_NAME_PREFIX}${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${TEST_NAME_PREFIX}${name} PROPERTIES
    ENVIRONMENT "${TEST_ENVIRONMENT}" TIMEOUT 600)
endfunction()
