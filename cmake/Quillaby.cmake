# Shared build rules: warnings as errors in our own code, one static library per folder.

# QB_SANITIZE builds everything of ours (libraries, the program, tools, tests) with AddressSanitizer
# and UndefinedBehaviorSanitizer, which scripts/sanitize configures in a build folder of its own.
# Undefined behaviour stops the program as a memory fault does, so that it fails the test that
# met it instead of scrolling past in its output. Qt, SQLite and the other system libraries stay
# as Debian built them: their own reads are not checked, but every allocation is, so that our
# code's use of memory that is gone shows wherever our code touches it.
option(QB_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QB_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(qb_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
                         -Wno-error=deprecated-declarations)
  # GCC 12's inliner at -O3 (the release build) takes the string alternative of a Variant
  # copied into a brace list for uninitialized, wherever inlining happens to expose such a copy
  # (the recording of an occurrence, widget tests of the reminders, benchmarks before now).
  # That analysis is not reliable at -O3, so there the warning is shown but does not fail the
  # build; the -O2 builds (RelWithDebInfo: development, tests and CI) keep it as an error.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-error=maybe-uninitialized>)
  # The sanitizers' checks confuse that analysis as well (GCC's manual advises against -Werror
  # with them); it stays an error in the ordinary builds, which see the same code.
  if(QB_SANITIZE)
    target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized)
  endif()
endfunction()

# qb_library(<name> [FOR_SIZE [SPEED_SOURCES <files>...]] [DEPS <targets>...])
# Builds every .cpp of the calling folder into the static library <name>. FOR_SIZE optimises the
# release build for size: code that runs now and then (the windows, mail, texts, settings, files
# and the start), whose pages the program at rest need not keep in memory. SPEED_SOURCES stay
# optimised for speed within such a folder: what fills, sorts and filters the lists and what the
# minute's pass runs. The scheduler and the database layer stay optimised for speed (the list and
# pass benchmarks gave the same figures either way).
function(qb_library name)
  cmake_parse_arguments(QB "FOR_SIZE" "" "DEPS;SPEED_SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder with headers only so far: the target still exists for those that link it.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${QB_DEPS})
    return()
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${QB_DEPS})
  qb_warnings(${name})
  if(QB_FOR_SIZE)
    target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-Os>)
    # A source's options come after the target's: its -O3 wins.
    set_source_files_properties(${QB_SPEED_SOURCES} PROPERTIES COMPILE_OPTIONS $<$<CONFIG:Release>:-O3>)
  endif()
endfunction()

# qb_test(<name> LABEL <label> [WIDGETS] [SOURCES <files>...] [DEPS <targets>...] [SCALED_CASES <filter>]
#         [X_DESKTOP_CASES <filter>])
# One GoogleTest program; each test case becomes a ctest test that runs with a home,
# XDG folders and documents folder of its own (tests/isolate.sh).
function(qb_test name)
  cmake_parse_arguments(QB "WIDGETS" "LABEL;TIMEOUT;SCALED_CASES;X_DESKTOP_CASES" "SOURCES;DEPS" ${ARGN})
  if(NOT QB_SOURCES)
    file(GLOB QB_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  if(NOT QB_TIMEOUT)
    set(QB_TIMEOUT 300)
  endif()
  add_executable(${name} ${QB_SOURCES})
  if(QB_WIDGETS)
    set(test_main qb_widgetmain)
  else()
    set(test_main qb_testmain)
  endif()
  target_link_libraries(${name} PRIVATE ${QB_DEPS} qb_testsupport ${test_main} GTest::gtest GTest::gmock)
  qb_warnings(${name})
  # The wrapper gives each test its own home and XDG folders and sets these variables first.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${PROJECT_SOURCE_DIR}/tests/isolate.sh;QB_SOURCE_DIR=${PROJECT_SOURCE_DIR};QB_BINARY_DIR=${PROJECT_BINARY_DIR};QB_RESOURCE_DIR=${QB_RESOURCE_DIR};QB_LABEL=${QB_LABEL};--")
  if(NOT QB_SCALED_CASES)
    gtest_discover_tests(${name}
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${QB_LABEL} TIMEOUT ${QB_TIMEOUT})
    return()
  endif()
  # The cases that SCALED_CASES (a gtest filter) names run on a desktop scaled by 1.5, which Qt
  # takes from the environment when the program starts; the others at 1x.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60 TEST_FILTER "-${QB_SCALED_CASES}"
    PROPERTIES LABELS ${QB_LABEL} TIMEOUT ${QB_TIMEOUT})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60 TEST_FILTER "${QB_SCALED_CASES}"
    PROPERTIES LABELS ${QB_LABEL} TIMEOUT ${QB_TIMEOUT} ENVIRONMENT QT_SCALE_FACTOR=1.5)
  if(NOT QB_X_DESKTOP_CASES)
    return()
  endif()
  # The cases that X_DESKTOP_CASES (a gtest filter of scaled cases) names run once more, as
  # "xdesktop.<case>", on an X server with a window manager at the same scale (tests/on-x-desktop.sh):
  # the offscreen platform has no window frames and hides what they change. Without the X server
  # or the window manager they skip, saying so.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60 TEST_FILTER "${QB_X_DESKTOP_CASES}" TEST_PREFIX "xdesktop."
    PROPERTIES LABELS ${QB_LABEL} TIMEOUT ${QB_TIMEOUT} ENVIRONMENT QB_X_DESKTOP=1.5
               SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()
