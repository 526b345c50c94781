// The standard eutrophication boundary file: sixteen systems, with the boundary mapping table on the console.
#include <array>

#include "converter/store/units.h"
#include "converter/writers/boundary_layout.h"
#include "converter/writers/writers.h"
#include "textio/statement.h"

namespace converter {

namespace {

// Chla 1 is gated on its TALV column: while ichla1 is 0 every boundary holds the constant 1.0.
// title, land-runoff, reach, point-source index/values/days, no-file value, multiplier, gate, message
const std::array<SystemDescriptor, 16> eutro_systems{{
    {" Ammonia (mg/L)", &tnh4_pero, &tnh4, 1, &csv_nh4, &julnh, 0.0f, nullptr, nullptr, "Ammonia written"},
    {" Nitrate (mg/L)", &tno3_pero, &tno3, 2, &csv_nox, &julno, 0.0f, nullptr, nullptr, "Nitrate written"},
    {" Inorganic Phosphorus (mg/L)", &topo4_pero, &tpo4, 5, &csv_po4, &julpo, 0.0f, nullptr, nullptr,
     "Inorganic Phosphorus"},
    {" Chla 1", &chla1, &chla1, 13, &csv_chla1, &julchla1, 1.0f, nullptr, &ichla1, "Chla 1 Written"},
    {" CBOD1 (mg/L)", &bod1_pero, &bod1, 9, &csv_bodu1, &julbod1, 0.0f, nullptr, nullptr, "BOD 1 written"},
    {" Dissolved Oxygen  (mg/L)", &disso, &disso, 8, &csv_do, &juldo, 0.0f, nullptr, nullptr,
     "Dissolved Oxygen Written"},
    {" Dissolved Organic Nitrogen (mg/L)", &don_pero, &don1, 3, &csv_don, &juldon, 0.0f, nullptr, nullptr,
     "Dissolved Organic Nitrogen"},
    {" Dissolved Organic Phosphorus (mg/L)", &dop_pero, &dop1, 6, &csv_dop, &juldop, 0.0f, nullptr, nullptr,
     "Dissolved Organic Phosphorus"},
    {" Salinty (ppt)", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr, "Salinty Written "},
    {" Benthic Algae", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr, "Benthic Algae"},
    {" Detritus Carbon (mg/L)", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr,
     "Detritus Carbon Written"},
    {" BOD 2 (mg/L)", &bod2_pero, &bod2, 10, &csv_bodu2, &julbod2, 0.0f, nullptr, nullptr, "BOD 2 Written"},
    {" BOD 3 (mg/L)", &bod3_pero, &bod3, 11, &csv_bodu3, &julbod3, 0.0f, nullptr, nullptr, "BOD 3 Written"},
    {" Detrital Nitrogen (PON) (mg/L)", &pon_pero, &pon1, 4, &csv_pon, &julpon, 0.0f, nullptr, nullptr,
     "Detrital Nitrogen (PON) Written"},
    {" Detrital Phosphorus (POP) (mg/L)", &pop_pero, &pop1, 7, &csv_pop, &julpop, 0.0f, nullptr, nullptr,
     "Detrital Phosphorus (POP) Written"},
    {" Solids 1 (mg/L)", &tssp, &tss, 12, &csv_tss, &jultss, 0.0f, nullptr, nullptr, "Solids 1 Written"},
}};

}  // namespace

void eutro_out()
{
    textio::open(units::boundary, boundfile.trimmed(), textio::Status::unknown);
    write_segment_table(units::console);
    write_system_count_record(16);
    for (const SystemDescriptor& system : eutro_systems) {
        write_system_block(system, CountForm::quoted_name);
    }
    textio::close(units::boundary);
}

}  // namespace converter
