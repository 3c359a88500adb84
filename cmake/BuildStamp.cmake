# Writes the build's date and time, the name of the single-instance lock,
# into a header that only the lock's source includes. Run by the build (see
# Layers.cmake) whenever a source of the program changed, so configuring the
# build again recompiles nothing.
#   cmake -DOUTPUT=<header> -P BuildStamp.cmake
string(TIMESTAMP date "%b %d %Y")
string(TIMESTAMP time "%H:%M:%S")
file(WRITE ${OUTPUT}
  "// Written by the build: the date and time this program was built.\n"
  "#pragma once\n"
  "#define GAME_BUILD_DATE \"${date}\"\n"
  "#define GAME_BUILD_TIME \"${time}\"\n")
