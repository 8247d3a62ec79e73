# Sources compiled on their own in a unity build: their file-local names clash
# with another source's of the same library or test program. Renaming the
# clashing helper and removing its line here lets the file join the batches.
# The overview screens left here each name their own key codes (kF2, kCtrlI,
# kAltF7 and the like) as the folder's other screens do.
set(TQ_UNITY_EXCLUDED
  src/screens/overview/IndexesBoard.cpp
  src/screens/overview/SectorTrendScreen.cpp
  src/screens/overview/WaveScreen.cpp
)

# The sources that call SDL2 or X11 are objects of their own: in a
# batch they would come into every program that needs any of the batch's
# other code, and with them the libraries and their dependencies (linked as
# needed), which a test program then loads at every case's start.
list(APPEND TQ_UNITY_EXCLUDED
  src/display/DisplayLoss.cpp
  src/display/ScreenBackendChoice.cpp
  src/display/SdlBackend.cpp
  src/frame/SdlBeeper.cpp
)
