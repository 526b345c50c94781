// The watershed series derivation of a record of the TALV file, and its column checks.
#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

#include "converter/input/readers.h"
#include "converter/store/store.h"

namespace {

using namespace converter;

// The store with two TALV output files of 13 values per record, their column positions and fractions, and a
// record of the TALV file in talv_data.
void set_talv_record()
{
    reset_store();
    num_talv_data = 13;
    allocate_tables(num_talv_data, 2);
    itn = 1, itp = 2, ido = 3, ibod1 = 4, isolid1 = 5, itemp = 6, iperoflow = 7, iroflow = 8;
    itnpero = 9, itppero = 10, ibodpero1 = 11, itsspero = 12;
    allocate_series(2, iroflow, iperoflow, itemp);
    nh4_part = 0.10f, no3_part = 0.50f, don_part = 0.20f, pon_part = 0.20f;
    opo4_part = 0.40f, dop_part = 0.30f, pop_part = 0.30f;
    fratio = 1.5f;
    const float record[] = {2.0f, 0.3f, 8.0f, 3.0f, 10.0f, 20.0f, 0.1f, 50.0f, 2.0f, 0.5f, 1.2f, 40.0f, 0.25f};
    for (std::int32_t k = 1; k <= 13; ++k) {
        talv_data(k) = record[k - 1];
    }
}

struct Expected {
    const char* name;
    Array2<float>* series;
    float value;
};

TEST(Derivation, RecordFillsTheElementOfItsFileAndTimeStep)
{
    set_talv_record();
    // File index 2, time step 3. Series that the record does not fill keep a mark, so a stray store shows.
    constexpr std::int32_t file = 2;
    constexpr std::int32_t step = 3;
    constexpr float untouched = -7.0f;
    for (Array2<float>* s : {&bod2, &bod3, &bod2_pero, &bod3_pero, &orgn_pero, &orgp_pero, &chla1}) {
        (*s)(file, step) = untouched;
    }
    derive_watershed_series(file, step);

    const Expected expected[] = {
        {"roflow", &roflow, 50.0f},       {"pero", &pero, 0.1f},
        {"tss", &tss, 10.0f},             {"bod1", &bod1, 4.5f},
        {"disso", &disso, 8.0f},          {"wtemp", &wtemp, 20.0f},
        {"bod1_pero", &bod1_pero, 79.431023f}, {"tssp", &tssp, 1765.1339f},
        {"tnh4_pero", &tnh4_pero, 8.8256693f}, {"tno3_pero", &tno3_pero, 44.128345f},
        {"topo4_pero", &topo4_pero, 8.8256693f}, {"pon_pero", &pon_pero, 17.651339f},
        {"don_pero", &don_pero, 17.651339f}, {"pop_pero", &pop_pero, 6.6192522f},
        {"dop_pero", &dop_pero, 6.6192522f}, {"tnh4", &tnh4, 0.2f},
        {"tno3", &tno3, 1.0f},            {"ton1", &ton1, 2.0f},
        {"don1", &don1, 0.4f},            {"pon1", &pon1, 0.4f},
        {"tpo4", &tpo4, 0.120000005f},    {"top1", &top1, 0.3f},
        {"dop1", &dop1, 0.09f},           {"pop1", &pop1, 0.09f},
        {"bod2", &bod2, untouched},       {"bod3", &bod3, untouched},
        {"bod2_pero", &bod2_pero, untouched}, {"bod3_pero", &bod3_pero, untouched},
        {"orgn_pero", &orgn_pero, untouched}, {"orgp_pero", &orgp_pero, untouched},
        {"chla1", &chla1, untouched},
    };
    for (const Expected& e : expected) {
        // Exact equality: each literal is the binary32 value nearest to the decimal given.
        EXPECT_EQ((*e.series)(file, step), e.value) << e.name;
        // The other file at the same step and the same file at the step before stay as allocated.
        EXPECT_EQ((*e.series)(1, step), 0.0f) << e.name << " of file 1";
        EXPECT_EQ((*e.series)(file, step - 1), 0.0f) << e.name << " of the step before";
    }
}

TEST(Derivation, OrganicPhosphorusAndChlorophyllColumns)
{
    set_talv_record();
    iorgppero = 13;
    ichla1 = 13;
    derive_watershed_series(1, 1);
    // With the organic column given, its load is split, not the total phosphorus load.
    EXPECT_EQ(orgp_pero(1, 1), 11.032086f);
    EXPECT_EQ(pop_pero(1, 1), 3.3096261f);
    EXPECT_EQ(dop_pero(1, 1), 3.3096261f);
    EXPECT_EQ(chla1(1, 1), 0.25f);
}

// A land-runoff record whose splits show the order of the operations: every fraction and the BOD factor
// multiply the converted concentration; applied to the load before the conversion they give other bits.
// Columns: 1 runoff depth, 2 TN, 3 TP, 4-6 BOD 1-3, 7 organic N, 8 organic P; with `organic` the organic
// columns are given, otherwise the organic splits come from TN and TP.
void set_split_record(bool organic)
{
    reset_store();
    num_talv_data = 8;
    allocate_tables(num_talv_data, 1);
    itn = 2, itp = 3, iperoflow = 1, itnpero = 2, itppero = 3;
    ibodpero1 = 4, ibodpero2 = 5, ibodpero3 = 6;
    iorgnpero = organic ? 7 : 0;
    iorgppero = organic ? 8 : 0;
    allocate_series(1, iroflow, iperoflow, itemp);
    nh4_part = 0.13f, no3_part = 0.47f, don_part = 0.21f, pon_part = 0.19f;
    opo4_part = 0.37f, dop_part = 0.33f, pop_part = 0.29f;
    fratio = 1.7f;
    const float record[] = {7.32f, 7.86f, 1.1f, 3.34f, 8.02f, 9.67f, 1.57f, 5.75f};
    for (std::int32_t k = 1; k <= 8; ++k) {
        talv_data(k) = record[k - 1];
    }
}

TEST(Derivation, FractionsAndBodFactorMultiplyTheConcentration)
{
    struct Bits {
        const char* name;
        Array2<float>* series;
        std::uint32_t bits;
    };
    const Bits from_totals[] = {
        {"bod1_pero", &bod1_pero, 0x405B11CB}, {"bod2_pero", &bod2_pero, 0x410381DF},
        {"bod3_pero", &bod3_pero, 0x411E9023}, {"tnh4_pero", &tnh4_pero, 0x3F1DB169},
        {"tno3_pero", &tno3_pero, 0x400E87BD}, {"topo4_pero", &topo4_pero, 0x3E7B3F3C},
        {"pon_pero", &pon_pero, 0x3F667973},   {"don_pero", &don_pero, 0x3F7EBC20},
        {"pop_pero", &pop_pero, 0x3E44EC5F},   {"dop_pero", &dop_pero, 0x3E6015CE},
    };
    set_split_record(false);
    derive_watershed_series(1, 1);
    for (const Bits& b : from_totals) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>((*b.series)(1, 1)), b.bits) << b.name << " from the totals";
    }

    const Bits from_organic[] = {
        {"orgn_pero", &orgn_pero, 0x3F724BC5}, {"orgp_pero", &orgp_pero, 0x405DD8F1},
        {"pon_pero", &pon_pero, 0x3E38251B},   {"don_pero", &don_pero, 0x3E4B8753},
        {"pop_pero", &pop_pero, 0x3F80ABE8},   {"dop_pero", &dop_pero, 0x3F926B58},
    };
    set_split_record(true);
    derive_watershed_series(1, 1);
    for (const Bits& b : from_organic) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>((*b.series)(1, 1)), b.bits) << b.name << " from the organic loads";
    }
}

TEST(DerivationDeathTest, ColumnOutsideTheRecordEndsTheRun)
{
    struct Case {
        const char* what;
        void (*change)();
        const char* report;
    };
    const Case cases[] = {
        {"no load column for ammonia", [] { itnpero = 0; },
         "Subscript 0 is out of range for dimension 1 for array \n\\? TALV_DATA with bounds 1:13"},
        {"negative ammonia column", [] { inh4 = -1; },
         "Subscript -1 is out of range for dimension 1 for array \n\\? TALV_DATA with bounds 1:13"},
        {"runoff column beyond the record", [] { iperoflow = 14; },
         "Subscript 14 is out of range for dimension 1 for array \n\\? TALV_DATA with bounds 1:13"},
        {"chlorophyll column beyond the record", [] { ichla1 = 20; },
         "Subscript 20 is out of range for dimension 1 for array \n\\? TALV_DATA with bounds 1:13"},
        // With two bad columns the earlier step's reference is the one reported.
        {"temperature before chlorophyll", [] { itemp = 21; ichla1 = 20; },
         "Subscript 21 is out of range for dimension 1 for array \n\\? TALV_DATA with bounds 1:13"},
        {"chlorophyll before the runoff loads", [] { ichla1 = 20; ibodpero1 = 22; },
         "Subscript 20 is out of range for dimension 1 for array \n\\? TALV_DATA with bounds 1:13"},
        {"runoff loads before the reach nutrients", [] { itsspero = 22; inh4 = -1; },
         "Subscript 22 is out of range for dimension 1 for array \n\\? TALV_DATA with bounds 1:13"},
        // Without the runoff depth column, a conversion references its load column before the depth.
        {"load column before the absent depth", [] { iperoflow = 0; ibodpero1 = 22; },
         "Subscript 22 is out of range for dimension 1 for array \n\\? TALV_DATA with bounds 1:13"},
        {"absent depth after a valid load column", [] { iperoflow = 0; },
         "Subscript 0 is out of range for dimension 1 for array \n\\? TALV_DATA with bounds 1:13"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                set_talv_record();
                c.change();
                derive_watershed_series(1, 1);
            },
            testing::ExitedWithCode(255), c.report)
            << c.what;
    }
}

}  // namespace
