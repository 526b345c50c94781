// Allocation of the series store and the point-source arrays by variable index.
#include "converter/store/store.h"

#include <array>

namespace converter {

namespace {

// Point-source arrays in variable-index order 1..17.
const std::array<Array2<float>*, csv_variables> csv_value_arrays{
    &csv_nh4, &csv_nox, &csv_don, &csv_pon, &csv_po4, &csv_dop, &csv_pop, &csv_do, &csv_bodu1,
    &csv_bodu2, &csv_bodu3, &csv_tss, &csv_chla1, &csv_chla2, &csv_chla3, &csv_temp, &csv_flow};
const std::array<Array2<float>*, csv_variables> csv_day_arrays{
    &julnh, &julno, &juldon, &julpon, &julpo, &juldop, &julpop, &juldo, &julbod1,
    &julbod2, &julbod3, &jultss, &julchla1, &julchla2, &julchla3, &jultemp, &julflow};

void allocate_series_array(Array2<float>& a, std::int32_t files)
{
    a.allocate(1, files, 1, time_capacity);
}

}  // namespace

Array2<float>& csv_values(std::int32_t c)
{
    return *csv_value_arrays.at(static_cast<std::size_t>(c - 1));
}

Array2<float>& csv_days(std::int32_t c)
{
    return *csv_day_arrays.at(static_cast<std::size_t>(c - 1));
}

void allocate_tables(std::int32_t num_talv_data_, std::int32_t numfiles_)
{
    talv_data.allocate(1, num_talv_data_);
    fil.allocate(0, numfiles_);
    // File names that no record sets print as blanks.
    for (std::int32_t k = 0; k < fil.bounds().extent; ++k) {
        fil.data()[k].set_as_read("");
    }
    seg.allocate(1, boundary_capacity);
    typ.allocate(0, numfiles_);
    f_bound.allocate(0, boundary_capacity);
}

void allocate_series(std::int32_t numfiles_, std::int32_t iroflow_)
{
    numlines = time_capacity;
    jul.allocate(1, time_capacity);
    jmax.allocate(1, numfiles_, 0, csv_variables);
    if (iperoflow > 0) {
        allocate_series_array(pero, numfiles_);
    }
    if (iroflow_ > 0) {
        allocate_series_array(roflow, numfiles_);
    }
    for (Array2<float>* a : {&tnh4, &tno3, &ton1, &pon1, &don1, &tpo4, &top1, &dop1, &pop1, &disso,
                             &bod1, &bod2, &bod3, &chla1, &tss, &tssp, &tnh4_pero, &tno3_pero,
                             &topo4_pero, &orgn_pero, &orgp_pero, &pon_pero, &don_pero, &pop_pero,
                             &dop_pero, &bod1_pero, &bod2_pero, &bod3_pero}) {
        allocate_series_array(*a, numfiles_);
    }
    if (itemp > 0) {
        allocate_series_array(wtemp, numfiles_);
    }
    for (Array2<float>* a : csv_value_arrays) {
        allocate_series_array(*a, numfiles_);
    }
    for (Array2<float>* a : csv_day_arrays) {
        allocate_series_array(*a, numfiles_);
    }
}

void allocate_flow_table(std::int32_t numflows_)
{
    flowindex.allocate(1, numflows_);
}

}  // namespace converter
