# The painter of every picture: the built-in pictures of the windows, the placeholders, and
# the files that the build writes into the picture folder. Only Qt Gui is needed, so the
# build-time writer can use it without the rest of the core.
add_library(station_artwork STATIC
  ${CMAKE_CURRENT_LIST_DIR}/artwork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/artworkbrand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/artworkcanvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/artworkicons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/artworkcard2041.cpp
  ${CMAKE_CURRENT_LIST_DIR}/artworkcard2043.cpp
  ${CMAKE_CURRENT_LIST_DIR}/artworkcard2045.cpp
  ${CMAKE_CURRENT_LIST_DIR}/artworkcard2047.cpp
  ${CMAKE_CURRENT_LIST_DIR}/artworklamps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/artworkleds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/artworkparts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/artworksegments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/artworkthermometer.cpp
)
# Users include "artwork.h"; the private artwork*.h headers sit beside it.
target_include_directories(station_artwork PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(station_artwork PUBLIC station_registry station_numbers Qt6::Gui)
