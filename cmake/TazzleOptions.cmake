# Warnings, warnings-as-errors and sanitizers, set in one place for every target.

set(TAZZLE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Wunused -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
# GCC 12 at -O3 (the Release build) warns of overlapping copies inside its own
# std::string concatenation (GCC bug 105329); the warning says nothing about our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND TAZZLE_WARNINGS -Wno-restrict)
endif()

if(TAZZLE_SANITIZE STREQUAL "address")
  set(TAZZLE_SAN_FLAGS -fsanitize=address,undefined,float-cast-overflow
      -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
elseif(TAZZLE_SANITIZE STREQUAL "thread")
  set(TAZZLE_SAN_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(TAZZLE_SANITIZE STREQUAL "fuzzer")
  # clang only: ASan+UBSan with libFuzzer's coverage; tests/fuzz links the fuzzer itself.
  set(TAZZLE_SAN_FLAGS -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
      -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
elseif(NOT TAZZLE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TAZZLE_SANITIZE must be empty, 'address', 'thread' or 'fuzzer'")
endif()

# Hardening as Debian builds its packages, for every target: checked buffer sizes in the
# C library's calls, stack protection, position-independent executables and a relocation
# table bound at start and then read-only. The sanitizer builds go without: they check
# the same faults their own way. The checked calls need an optimised build, and a
# compiler that defines its own level is overruled.
option(TAZZLE_HARDEN "Build hardened as Debian packages are (no effect with a sanitizer)" ON)
if(TAZZLE_HARDEN AND TAZZLE_SANITIZE STREQUAL "")
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_compile_options(-fstack-protector-strong
                      "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

# The static libraries of a program are linked as one group: the game's rooms pull in
# engine objects after the engine has been passed, and those need the platform backend
# that each program names last, so a single pass in line order would miss them.
set(CMAKE_CXX_LINK_EXECUTABLE
    "<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> -Wl,--start-group <LINK_LIBRARIES> -Wl,--end-group")

# Warnings and sanitizers for a target of the game, the engine or its tests.
function(tazzle_apply_options target)
  tazzle_apply_warnings(${target})
  if(TAZZLE_SAN_FLAGS)
    target_compile_options(${target} PRIVATE ${TAZZLE_SAN_FLAGS})
    target_link_options(${target} PUBLIC ${TAZZLE_SAN_FLAGS})
  endif()
endfunction()

# Warnings only: for offline tools (the data generator) that stay fast in every build.
function(tazzle_apply_warnings target)
  target_compile_options(${target} PRIVATE ${TAZZLE_WARNINGS})
  if(TAZZLE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Every test marked TSAN, so that the ThreadSanitizer build can build just those.
add_custom_target(tazzle_tsan_tests)

# tazzle_add_test(NAME SOURCES a.cpp ... LIBS lib ... [TSAN] [LABELS l ...])
# A GoogleTest executable registered with ctest. In the ThreadSanitizer build only
# tests marked TSAN are built and run; the others stay defined (so that their
# folders can still refer to them) but are neither built nor registered.
function(tazzle_add_test name)
  cmake_parse_arguments(T "TSAN" "" "SOURCES;LIBS;LABELS" ${ARGN})
  set(skip OFF)
  if(TAZZLE_SANITIZE STREQUAL "thread" AND NOT T_TSAN)
    set(skip ON)
  endif()
  if(skip)
    add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
  else()
    add_executable(${name} ${T_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE TAZZLE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             TAZZLE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  tazzle_apply_options(${name})
  set(labels ${T_LABELS})
  if(T_TSAN)
    list(APPEND labels tsan)
    add_dependencies(tazzle_tsan_tests ${name})
  endif()
  if(NOT skip)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${labels}")
  endif()
endfunction()
