# The text layer's sources, for this folder's build and the fuzz build (paths relative to this folder).
set(textio_sources
  allocation.cpp
  digits.cpp
  failure.cpp
  fields.cpp
  free_form.cpp
  layout.cpp
  platform.cpp
  statement.cpp
  stop.cpp
  unit.cpp)
