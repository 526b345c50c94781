// Placeholder bodies for the writers until they are built.
#include "converter/writers/writers.h"

namespace converter {

void ma_out() {}
void eutro_out() {}
void temp_out() {}
void write_flows() {}
void set_zero_boundary(float) {}

}  // namespace converter
