# cmake -DSOURCE_DIR=... -DWORK=... -P changelog_test.cmake
# CHANGELOG.md's form turned into Debian's: the newest release and its date, each item
# wrapped under its star, continuation lines joined, the characters CMake's lists read as
# their own kept, and the day of the week of each date; with NO_RELEASE, a file without
# a release, which stops with an error.
include(${SOURCE_DIR}/packaging/Changelog.cmake)
file(MAKE_DIRECTORY ${WORK})
if(DEFINED NO_RELEASE)
  file(WRITE ${WORK}/EMPTY.md "# Changelog\n\n- an item of no release\n")
  tazzle_read_changelog(${WORK}/EMPTY.md tazzlewick "Ann <ann@example.org>" CL)
  return()
endif()
file(WRITE ${WORK}/CHANGELOG.md [=[
# Changelog

An introduction, left out.

## 1.1.0 - 2027-03-01

- Shorter; longer [really] (yes).
- A long item whose words go on and on, past the width a Debian changelog line keeps,
  and on a second line of the file too.

## 1.0.0 - 2026-12-18

- The first release.
]=])
tazzle_read_changelog(${WORK}/CHANGELOG.md tazzlewick "Ann <ann@example.org>" CL)
set(expected [=[
tazzlewick (1.1.0) unstable; urgency=medium

  * Shorter; longer [really] (yes).
  * A long item whose words go on and on, past the width a Debian changelog
    line keeps, and on a second line of the file too.

 -- Ann <ann@example.org>  Mon, 01 Mar 2027 12:00:00 +0000

tazzlewick (1.0.0) unstable; urgency=medium

  * The first release.

 -- Ann <ann@example.org>  Fri, 18 Dec 2026 12:00:00 +0000
]=])
if(NOT CL_VERSION STREQUAL "1.1.0" OR NOT CL_DATE STREQUAL "2027-03-01")
  message(FATAL_ERROR "newest release: '${CL_VERSION}' of '${CL_DATE}'")
endif()
if(NOT CL_DEBIAN STREQUAL expected)
  message(FATAL_ERROR "Debian's changelog:\n${CL_DEBIAN}\nexpected:\n${expected}")
endif()
foreach(date "2000 2 29 Tue" "2024 3 1 Fri" "2027 1 5 Tue" "2026 12 31 Thu")
  separate_arguments(date)
  list(GET date 3 want)
  list(REMOVE_AT date 3)
  tazzle_weekday(${date} got)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${date}: ${got}, not ${want}")
  endif()
endforeach()
