# Fails naming file:line for every #include that goes up the game's own layers: the frame, the kit,
# the toolkit, the application, the bridge and the tables' headers never include a screen (menus,
# activities, mini-games), so the screens can include them without a circle; and an activity
# includes no other activity.
set(bad "")
file(GLOB_RECURSE lower "${ROOT}/game/frame/*" "${ROOT}/game/kit/*" "${ROOT}/game/toolkit/*"
     "${ROOT}/game/app/*" "${ROOT}/game/bridge/*" "${ROOT}/game/flow/*.h")
file(GLOB_RECURSE levels "${ROOT}/game/activities/*.h" "${ROOT}/game/activities/*.cpp")

foreach(f ${lower} ${levels})
  set(own "")
  if(f MATCHES "/game/activities/([^/]+)/")
    set(own "${CMAKE_MATCH_1}")
  endif()
  set(n 0)
  file(STRINGS "${f}" all)
  foreach(line IN LISTS all)
    math(EXPR n "${n} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"(menus|activities|minigames)/([^/\"]+)")
      continue()
    endif()
    if(own STREQUAL "")
      list(APPEND bad "${f}:${n}: ${line}")  # a lower layer names a screen
    elseif(CMAKE_MATCH_1 STREQUAL "activities" AND NOT CMAKE_MATCH_2 STREQUAL own)
      list(APPEND bad "${f}:${n}: ${line}")  # an activity names another one
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "game sources include a layer above their own or another level:\n${text}")
endif()
list(LENGTH lower count)
message(STATUS "${count} frame, kit, toolkit, app, bridge and table sources include no screen")
