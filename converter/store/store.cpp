// Allocation and reset of the series store, and the point-source arrays by variable index.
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

// The TALV series that every run allocates, in their allocation order.
const std::array<Array2<float>*, 28> unconditional_series{
    &tnh4, &tno3, &ton1, &pon1, &don1, &tpo4, &top1, &dop1, &pop1, &disso,
    &bod1, &bod2, &bod3, &chla1, &tss, &tssp, &tnh4_pero, &tno3_pero,
    &topo4_pero, &orgn_pero, &orgp_pero, &pon_pero, &don_pero, &pop_pero,
    &dop_pero, &bod1_pero, &bod2_pero, &bod3_pero};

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

void allocate_tables(std::int32_t num_talv_data, std::int32_t numfiles)
{
    talv_data.allocate(1, num_talv_data);
    // File names that no record sets read as blanks (a FixedText's start value), however many there are.
    fil.allocate(0, numfiles);
    seg.allocate(1, boundary_capacity);
    typ.allocate(0, numfiles);
    f_bound.allocate(0, boundary_capacity);
}

void allocate_series(std::int32_t numfiles, std::int32_t iroflow, std::int32_t iperoflow, std::int32_t itemp)
{
    numlines = time_capacity;
    jul.allocate(1, time_capacity);
    jmax.allocate(1, numfiles, 0, csv_variables);
    if (iperoflow > 0) {
        allocate_series_array(pero, numfiles);
    }
    if (iroflow > 0) {
        allocate_series_array(roflow, numfiles);
    }
    for (Array2<float>* a : unconditional_series) {
        allocate_series_array(*a, numfiles);
    }
    if (itemp > 0) {
        allocate_series_array(wtemp, numfiles);
    }
    for (Array2<float>* a : csv_value_arrays) {
        allocate_series_array(*a, numfiles);
    }
    for (Array2<float>* a : csv_day_arrays) {
        allocate_series_array(*a, numfiles);
    }
}

void allocate_flow_table(std::int32_t numflows)
{
    flowindex.allocate(1, numflows);
}

void reset_store()
{
    controlfile = FixedText<512>{};
    debug = false;
    pname = FixedText<512>{};
    boundfile = FixedText<512>{};
    flowfile = FixedText<512>{};
    kivo_module = FixedText<10>{};
    buffer = FixedText<256>{};
    for (std::int32_t* v :
         {&yr0, &mo0, &dy0, &j0, &nws, &ncf, &numseg, &numflows,
          &itn, &itp, &inh4, &ino3, &idon, &ipon, &idip, &idop, &ipop, &ido, &ibod1, &ibod2, &ibod3, &ichla1,
          &ichla2, &ichla3, &itemp, &iperoflow, &itnpero, &itppero, &inh4pero, &ino3pero, &iorgnpero,
          &iopo4pero, &iorgppero, &itsspero,
          &num_talv_data, &numfiles, &iheader, &numlines, &iskip, &iroflow, &isolid1, &isolid2, &isolid3,
          &ibodpero1, &ibodpero2, &ibodpero3, &istat, &iseg, &ibasin, &iyear, &imonth, &iday, &ihr, &imin,
          &counter, &yr, &mo, &day, &hr, &mn, &nv1, &i, &j}) {
        *v = 0;
    }
    for (float* v : {&nh4_part, &no3_part, &don_part, &pon_part, &opo4_part, &dop_part, &pop_part, &poc_mult,
                     &fratio, &tnscale, &tpscale, &x1, &rday, &val}) {
        *v = 0.0f;
    }

    fil.release();
    for (Array1<std::int32_t>* a : {&typ, &seg, &f_bound, &flowindex}) {
        a->release();
    }
    jul.release();
    talv_data.release();
    jmax.release();
    for (Array2<float>* a : {&pero, &roflow, &wtemp}) {
        a->release();
    }
    for (Array2<float>* a : unconditional_series) {
        a->release();
    }
    for (Array2<float>* a : csv_value_arrays) {
        a->release();
    }
    for (Array2<float>* a : csv_day_arrays) {
        a->release();
    }
}

}  // namespace converter
