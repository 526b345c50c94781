// TALV_to_KIVO: the converter program; its whole run is the sequence in run.cpp.
#include "converter/driver/run.h"

int main()
{
    converter::talv_to_kivo();
}
