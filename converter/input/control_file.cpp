// The converter control file: records 1 to 53 (read_control_head) and 54 to the last flow (read_control_tail).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "converter/input/control_file.h"
#include "converter/input/readers.h"
#include "converter/store/store.h"
#include "converter/store/units.h"
#include "textio/layout.h"
#include "textio/statement.h"

namespace converter {

namespace {

constexpr int console = units::console;
constexpr int control = units::control;

// A heading record is consumed whole, whatever it holds: one read statement without targets each.
void skip_headings(int count)
{
    for (int k = 0; k < count; ++k) {
        textio::begin_read(control).end();
    }
}

// One value record: a read statement of its own, so the rest of the record is ignored. A null value
// leaves the target as it was.
template <class... Targets>
void read_values(Targets&... targets)
{
    textio::Statement s = textio::begin_read(control);
    (s.get(targets), ...);
    s.end();
}

// A count below 0 means no record of its group: the run works with 0. The echo, where the count has
// one, shows the count as the file gave it.
void read_count(std::int32_t& count, std::string_view echo_label = {})
{
    read_values(count);
    if (!echo_label.empty()) {
        textio::write(console, echo_label, count);
    }
    count = std::max(count, std::int32_t{0});
}

template <std::size_t N>
void read_text_trim_nul(FixedText<N>& field)
{
    FixedText<N> text = field;
    textio::Statement s = textio::begin_read(control);
    s.get(text.span());
    s.end();
    field.set_trim_nul(text.view());
}

void write_dashes(int count)
{
    static constexpr std::string_view dashes = "-----------------------------------";
    textio::write(console, dashes.substr(0, static_cast<std::size_t>(count)));
}

struct PositionLabel {
    std::int32_t* position;
    std::string_view label;
};

// Records 6 to 38 in order: the column position each one sets and its echo label.
const std::array<PositionLabel, 33> position_labels{{
    {&itn, "Total Nitrogen will be Read from TALV Ouput,     Position: "},
    {&itp, "Total Phosphorus will be Read from TALV Ouput,   Position: "},
    {&inh4, "Ammonia will be Read from TALV Ouput,           Position: "},
    {&ino3, "Nitrate will be Read from TALV Ouput,           Position: "},
    {&idon, "DON Nitrogen will be Read from TALV Ouput,      Position: "},
    {&ipon, "PON Nitrogen will be Read from TALV Ouput,      Position: "},
    {&idip, "DIP Phosphorous will be Read from TALV Ouput,   Position: "},
    {&idop, "DOP Phosphorous will be Read from TALV Ouput,   Position: "},
    {&ipop, "POP Phosphorous will be Read from TALV Ouput,   Position: "},
    {&ido, "Dissolved Oxygen will be Read from TALV Ouput,   Position: "},
    {&ibod1, "BOD1 will be Read from TALV Ouput,             Position: "},
    {&ibod2, "BOD2 will be Read from TALV Ouput,             Position: "},
    {&ibod3, "BOD3 will be Read from TALV Ouput,             Position: "},
    {&ichla1, "Chla 1 will be Read from TALV Ouput,          Position: "},
    {&ichla2, "Chla 2 will be Read from TALV Ouput,          Position: "},
    {&ichla3, "Chla 3 will be Read from TALV Ouput,          Position: "},
    {&isolid1, "Solid 1 will be Read from TALV Ouput,        Position: "},
    {&isolid2, "Solid 2 will be Read from TALV Ouput,        Position: "},
    {&isolid3, "Solid 3 will be Read from TALV Ouput,        Position: "},
    {&itemp, "Water Temperature will be Read from TALV Ouput, Position: "},
    {&iperoflow, "Pero Flow will be Read from TALV Ouput,    Position: "},
    {&iroflow, "Reach Flow will be Read from TALV Ouput,     Position: "},
    {&itnpero, "PERO TN will be Read from TALV Ouput,        Position: "},
    {&itppero, "PERO TP will be Read from TALV Ouput,        Position: "},
    {&inh4pero, "PERO NH4 will be Read from TALV Ouput,      Position: "},
    {&ino3pero, "PERO NO3 will be Read from TALV Ouput,      Position: "},
    {&iorgnpero, "PERO ORG-N will be Read from TALV Ouput,   Position: "},
    {&iopo4pero, "PERO DIP will be Read from TALV Ouput,     Position: "},
    {&iorgppero, "PERO ORG-P will be Read from TALV Ouput,   Position: "},
    {&ibodpero1, "PERO BOD will be Read from TALV Ouput,     Position: "},
    {&ibodpero2, "PERO BOD will be Read from TALV Ouput,     Position: "},
    {&ibodpero3, "PERO BOD will be Read from TALV Ouput,     Position: "},
    {&itsspero, "PERO TSS will be Read from TALV Ouput,      Position: "},
}};

void read_column_positions()
{
    textio::write(console, "============================================================");
    textio::write(console, "Read TALV to KIVO Mappings");
    textio::write(console, "This determines where TALV Output is Located in *.OUT File");
    textio::write(console, "and mapped to the appropriate KIVO State Variable Depending");
    textio::write(console, "on KIVO Model Type.");
    textio::write(console, "============================================================");
    skip_headings(3);
    for (const PositionLabel& p : position_labels) {
        read_values(*p.position);
        if (*p.position > 0) {
            textio::write(console, p.label, *p.position);
        }
    }
    textio::write(console, "Completed  Writing TALV to KIVO Mapping");
    textio::write(console);
}

}  // namespace

void derive_output_names()
{
    // The stem ends before the first "." among the first 511 characters; without one it is the whole name.
    // Either way it is cut to 508 characters so that the extension fits into the 512-character field.
    constexpr std::size_t max_stem = 508;
    const std::string_view searched = pname.view().substr(0, 511);
    const std::size_t dot = searched.find('.');
    std::string_view stem = dot == std::string_view::npos ? pname.trimmed() : pname.view().substr(0, dot);
    stem = stem.substr(0, std::min(stem.size(), max_stem));

    std::array<char, 512> name{};
    std::copy(stem.begin(), stem.end(), name.begin());
    const std::string_view bnd = ".bnd";
    const std::string_view flw = ".flw";
    std::copy(bnd.begin(), bnd.end(), name.begin() + static_cast<std::ptrdiff_t>(stem.size()));
    boundfile.set_trim_nul({name.data(), stem.size() + bnd.size()});
    std::copy(flw.begin(), flw.end(), name.begin() + static_cast<std::ptrdiff_t>(stem.size()));
    flowfile.set_trim_nul({name.data(), stem.size() + flw.size()});
}

void read_control_head()
{
    skip_headings(1);
    read_count(num_talv_data);
    read_column_positions();

    skip_headings(1);
    textio::write(console);
    textio::write(console, "Read Project Name");
    read_text_trim_nul(pname);
    derive_output_names();

    read_text_trim_nul(kivo_module);
    textio::write(console, "Creating Boundary File for KIVO Module Type: ", kivo_module.view());

    skip_headings(3);
    read_values(yr0, mo0, dy0);
    static const textio::Layout seed_date_layout{"('Seed Date for Start of KIVO Simulation: ',I4,'/',I2,'/',I2,//)"};
    textio::write_layout(console, seed_date_layout, yr0, mo0, dy0);
    j0 = julian_day(mo0, dy0, yr0, 0, 0, 0);

    skip_headings(2);
    read_count(nws, "Number of TALV Basins: ");
    write_dashes(35);

    skip_headings(2);
    read_count(ncf, "Number of CSV Files: ");
    write_dashes(35);
    // 32-bit integer arithmetic that wraps past the 32-bit range: counts near its top give a negative
    // highest file index, an empty file table and the subscript report at the first file record.
    numfiles = static_cast<std::int32_t>(static_cast<std::uint32_t>(nws) + static_cast<std::uint32_t>(ncf));
    allocate_tables(num_talv_data, numfiles);

    skip_headings(2);
    read_talv_file_records();
}

void read_control_tail()
{
    skip_headings(3);
    read_point_source_file_records();

    skip_headings(2);
    read_count(numseg, "Number of KIVO Boundary Segments: ");
    skip_headings(1);
    read_boundary_records();

    skip_headings(2);
    read_values(tnscale);
    textio::write(console, "Nitrogen Series will be scaled by: ", tnscale);
    skip_headings(1);
    read_values(nh4_part, no3_part, don_part, pon_part);
    static const textio::Layout nitrogen_layout{
        "('Nitrogen Partition Fraction of TN',/,'---------------------------------',//,"
        "'Ammonia Fraction                      = ',F5.2,/,"
        "'Nitrate Fraction                      = ',F5.2,/,"
        "'Dissolved Organic Nitrogen Fraction   = ',F5.2,/,"
        "'Particulate Organic Nitrogen Fraction = ',F5.2,//)"};
    textio::write_layout(console, nitrogen_layout, nh4_part, no3_part, don_part, pon_part);
    // The echo shows the fractions as typed; the store keeps them scaled, one multiplication each.
    nh4_part = nh4_part * tnscale;
    no3_part = no3_part * tnscale;
    don_part = don_part * tnscale;
    pon_part = pon_part * tnscale;

    skip_headings(2);
    read_values(tpscale);
    textio::write(console, "Phosphorus Series will be scaled by: ", tpscale);
    skip_headings(1);
    read_values(opo4_part, dop_part, pop_part);
    static const textio::Layout phosphorus_layout{
        "('Phosphorus Partition Fraction of TP',/,'-----------------------------------',//,"
        "'OPO4 Fraction                           = ',F5.2,/,"
        "'Dissolved Organic Phosphorus Fraction   = ',F5.2,/,"
        "'Particulate Organic Phosphorus Fraction = ',F5.2,//)"};
    textio::write_layout(console, phosphorus_layout, opo4_part, dop_part, pop_part);
    opo4_part = opo4_part * tpscale;
    dop_part = dop_part * tpscale;
    pop_part = pop_part * tpscale;

    skip_headings(2);
    read_values(poc_mult);
    static const textio::Layout carbon_layout{
        "('Particulate Organic Carbon Estimated Based on PON',/,'-----------------------------------',//,"
        "'POC = PON * Multiplier   Multiplier= ',F5.2,/)"};
    textio::write_layout(console, carbon_layout, poc_mult);

    skip_headings(2);
    read_values(fratio);
    static const textio::Layout fratio_layout{"('f Ratio for BOD Conversion              = ',F5.2,//)"};
    textio::write_layout(console, fratio_layout, fratio);

    skip_headings(3);
    read_count(numflows);
    skip_headings(1);
    allocate_flow_table(numflows);
    read_flow_records();

    textio::close(control);
    typ(0) = conversion::no_file;
}

}  // namespace converter
