# Fails when an engine header the game includes pulls in a platform header: the game
# must reach the platform only through the engine.
# Run as: cmake -DCXX=<compiler> -DSOURCE_DIR=<repo> -P platform_free_headers.cmake
set(headers
    engine/audio/ksample.h
    engine/kclock.h
    engine/kcontrols.h
    engine/kgraphic.h
    engine/kscreen.h
    engine/ksettingsfile.h
    engine/kdialog.h
    engine/ksystem.h
    game/toolkit/mouselatch.h)
set(failed "")
foreach(header IN LISTS headers)
  execute_process(
    COMMAND "${CXX}" -std=c++20 -I "${SOURCE_DIR}" -MM -x c++ "${SOURCE_DIR}/${header}"
    OUTPUT_VARIABLE deps
    ERROR_VARIABLE errors
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(APPEND failed "${header} (does not compile on its own: ${errors})")
  elseif(deps MATCHES "platform/")
    list(APPEND failed "${header}")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "Headers that reach platform/: ${failed}")
endif()
