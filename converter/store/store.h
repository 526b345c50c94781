// The series store: every setting, table and series of the converter, as global data.
#pragma once

#include <cstdint>

#include "textio/checked_array.h"
#include "textio/fixed_text.h"

namespace converter {

using textio::Array1;
using textio::Array2;
using textio::FixedText;

/// Time capacity: TALV time steps and point-source points per file and variable index.
inline constexpr std::int32_t time_capacity = 9500;
/// Boundary capacity.
inline constexpr std::int32_t boundary_capacity = 5000;
/// Number of point-source variable indexes.
inline constexpr std::int32_t csv_variables = 17;
/// Point-source variable index of the flow (csv_flow, julflow), the one the flow file reads.
inline constexpr std::int32_t flow_variable = 17;

/// Conversion types of the file table (typ): they choose which series the writers take from a file.
namespace conversion {
/// TALV output file of a land-runoff basin: the land-runoff series.
inline constexpr std::int32_t land_runoff = 0;
/// TALV output file of a reach: the reach series.
inline constexpr std::int32_t reach = 1;
/// Point-source CSV file: the point-source series.
inline constexpr std::int32_t point_source = 2;
/// File index 0: a type no file kind has, so "no file" never selects a series.
inline constexpr std::int32_t no_file = 5;
}  // namespace conversion

// Settings from the prompt and the control file.
inline FixedText<512> controlfile;
inline bool debug = false;
inline FixedText<512> pname;
inline FixedText<512> boundfile;
inline FixedText<512> flowfile;
inline FixedText<10> kivo_module;
inline std::int32_t yr0 = 0, mo0 = 0, dy0 = 0;
inline std::int32_t j0 = 0;
inline std::int32_t nws = 0;
inline std::int32_t ncf = 0;
inline std::int32_t numseg = 0;
inline std::int32_t numflows = 0;
inline float nh4_part = 0, no3_part = 0, don_part = 0, pon_part = 0;
inline float opo4_part = 0, dop_part = 0, pop_part = 0;
inline float poc_mult = 0;
inline float fratio = 0;

// Column positions of the quantities in a TALV output record (0: absent).
inline std::int32_t itn = 0, itp = 0, inh4 = 0, ino3 = 0, idon = 0, ipon = 0, idip = 0, idop = 0, ipop = 0;
inline std::int32_t ido = 0, ibod1 = 0, ibod2 = 0, ibod3 = 0, ichla1 = 0, ichla2 = 0, ichla3 = 0, itemp = 0;
inline std::int32_t iperoflow = 0, itnpero = 0, itppero = 0, inh4pero = 0, ino3pero = 0, iorgnpero = 0;
inline std::int32_t iopo4pero = 0, iorgppero = 0, itsspero = 0;

// Values kept by the run driver for the whole run.
inline std::int32_t num_talv_data = 0;
inline std::int32_t numfiles = 0;
inline std::int32_t iheader = 0;
inline std::int32_t numlines = 0;
inline std::int32_t iskip = 0;
inline std::int32_t iroflow = 0;
inline std::int32_t isolid1 = 0, isolid2 = 0, isolid3 = 0, ibodpero1 = 0, ibodpero2 = 0, ibodpero3 = 0;
inline float tnscale = 0, tpscale = 0;
inline float x1 = 0;
inline float rday = 0;
inline float val = 0;
inline std::int32_t istat = 0;
inline std::int32_t iseg = 0;
// Fields 1 to 6 of the current record of the scan of TALV file 1. They live for the whole run, so a null
// value in a record keeps the value of the record before it.
inline std::int32_t ibasin = 0, iyear = 0, imonth = 0, iday = 0, ihr = 0, imin = 0;

// File table (0:numfiles), boundary table and flow table.
inline Array1<FixedText<80>> fil{"FIL"};
inline Array1<std::int32_t> typ{"TYP"};
inline Array1<std::int32_t> seg{"SEG"};
inline Array1<std::int32_t> f_bound{"F_BOUND"};
inline Array1<std::int32_t> flowindex{"FLOWINDEX"};

// Time axis.
inline Array1<float> jul{"JUL"};
inline std::int32_t counter = 0;

// Current record and scratch.
inline Array1<float> talv_data{"TALV_DATA"};
inline std::int32_t yr = 0, mo = 0, day = 0, hr = 0, mn = 0;
inline std::int32_t nv1 = 0;
inline FixedText<256> buffer;

// TALV series, (file index, time step).
inline Array2<float> pero{"PERO"}, roflow{"ROFLOW"}, wtemp{"WTEMP"};
inline Array2<float> tnh4{"TNH4"}, tno3{"TNO3"}, ton1{"TON1"}, pon1{"PON1"}, don1{"DON1"}, tpo4{"TPO4"};
inline Array2<float> top1{"TOP1"}, dop1{"DOP1"}, pop1{"POP1"}, disso{"DISSO"};
inline Array2<float> bod1{"BOD1"}, bod2{"BOD2"}, bod3{"BOD3"}, chla1{"CHLA1"}, tss{"TSS"}, tssp{"TSSP"};
inline Array2<float> tnh4_pero{"TNH4_PERO"}, tno3_pero{"TNO3_PERO"}, topo4_pero{"TOPO4_PERO"};
inline Array2<float> orgn_pero{"ORGN_PERO"}, orgp_pero{"ORGP_PERO"};
inline Array2<float> pon_pero{"PON_PERO"}, don_pero{"DON_PERO"}, pop_pero{"POP_PERO"}, dop_pero{"DOP_PERO"};
inline Array2<float> bod1_pero{"BOD1_PERO"}, bod2_pero{"BOD2_PERO"}, bod3_pero{"BOD3_PERO"};

// Point-source series: points per (file index, variable index 0..17), values and days per (file index, point).
inline Array2<std::int32_t> jmax{"JMAX"};
inline Array2<float> csv_nh4{"CSV_NH4"}, csv_nox{"CSV_NOX"}, csv_don{"CSV_DON"}, csv_pon{"CSV_PON"};
inline Array2<float> csv_po4{"CSV_PO4"}, csv_dop{"CSV_DOP"}, csv_pop{"CSV_POP"}, csv_do{"CSV_DO"};
inline Array2<float> csv_bodu1{"CSV_BODU1"}, csv_bodu2{"CSV_BODU2"}, csv_bodu3{"CSV_BODU3"};
inline Array2<float> csv_tss{"CSV_TSS"}, csv_chla1{"CSV_CHLA1"}, csv_chla2{"CSV_CHLA2"}, csv_chla3{"CSV_CHLA3"};
inline Array2<float> csv_temp{"CSV_TEMP"}, csv_flow{"CSV_FLOW"};
inline Array2<float> julnh{"JULNH"}, julno{"JULNO"}, juldon{"JULDON"}, julpon{"JULPON"}, julpo{"JULPO"};
inline Array2<float> juldop{"JULDOP"}, julpop{"JULPOP"}, juldo{"JULDO"};
inline Array2<float> julbod1{"JULBOD1"}, julbod2{"JULBOD2"}, julbod3{"JULBOD3"}, jultss{"JULTSS"};
inline Array2<float> julchla1{"JULCHLA1"}, julchla2{"JULCHLA2"}, julchla3{"JULCHLA3"};
inline Array2<float> jultemp{"JULTEMP"}, julflow{"JULFLOW"};

/// Value array of point-source variable index c (1..17).
Array2<float>& csv_values(std::int32_t c);
/// Day array of point-source variable index c (1..17).
Array2<float>& csv_days(std::int32_t c);

// Loop indices shared by every routine of the converter.
inline std::int32_t i = 0;
inline std::int32_t j = 0;

/// Allocates talv_data, fil, seg, typ and f_bound (file texts start blank, numbers zero).
void allocate_tables(std::int32_t num_talv_data, std::int32_t numfiles);
/// Sets numlines to the time capacity and allocates jul, jmax and every series; pero, roflow and wtemp only
/// when their column position (iperoflow, iroflow, itemp) is above 0.
void allocate_series(std::int32_t numfiles, std::int32_t iroflow, std::int32_t iperoflow, std::int32_t itemp);
/// Allocates flowindex (1:numflows).
void allocate_flow_table(std::int32_t numflows);

/// Puts every setting, table and series back as at program start: numbers 0, debug false, texts as a
/// default-constructed FixedText, every array unallocated (bounds 1:0) with its memory given back. A run
/// never calls it; tests and the fuzz harness run the converter's phases many times in one process.
void reset_store();

}  // namespace converter
