# The converter's sources but main.cpp, for this folder's build and the fuzz build (paths relative to this
# folder).
set(converter_sources
  driver/network_import.cpp
  driver/run.cpp
  input/control_file.cpp
  input/control_tables.cpp
  input/csv_reader.cpp
  input/day_number.cpp
  input/derivation.cpp
  input/scan.cpp
  input/talv_reader.cpp
  store/store.cpp
  writers/boundary_layout.cpp
  writers/eutro_out.cpp
  writers/ma_out.cpp
  writers/pair_record.cpp
  writers/temp_out.cpp
  writers/write_flows.cpp)
