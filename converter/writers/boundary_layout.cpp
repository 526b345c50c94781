// The boundary file's records, the series selection of one boundary, and the constant series.
#include "converter/writers/boundary_layout.h"

#include "converter/store/units.h"
#include "converter/writers/pair_record.h"
#include "converter/writers/writers.h"
#include "textio/layout.h"
#include "textio/statement.h"

namespace converter {

namespace {

const textio::Layout system_count_layout{"(I5,'               Number of Systems                             BOUNDFILE')"};
const textio::Layout boundary_count_layout{"(I5,'       Number of boundaries')"};
const textio::Layout segment_layout{"(i7,'       Boundary Segment Number')"};
const textio::Layout quoted_name_layout{"(i7,10X,'\"',A80,'\"')"};
const textio::Layout pairs_file_layout{"(i7,'       # Pairs File:',A128)"};
const textio::Layout constant_count_layout{"(i7,'       # of Pairs')"};
const textio::Layout segment_table_layout{"(I4,5x,I4,5X,A80)"};

constexpr std::string_view scale_factors{"1.000000      1.000000  Boundary Scale & Conversion Factors"};

void write_count_record(CountForm form, std::int32_t count, std::int32_t k)
{
    const std::string_view name = fil(k).view();
    if (form == CountForm::quoted_name) {
        textio::write_layout(units::boundary, quoted_name_layout, count, name);
    } else {
        textio::write_layout(units::boundary, pairs_file_layout, count, name);
    }
}

// A TALV series on the common time axis: counter pairs (jul(j), series(k, j)), each value times the
// multiplier when the system has one.
void write_talv_series(Array2<float>& series, const float* multiplier, CountForm form, std::int32_t k)
{
    write_count_record(form, counter, k);
    write_series_pairs(units::boundary, series, k, multiplier);
}

// The points of one point-source variable, on their own days; a file without such points gets the
// constant 0.0, whatever the system's value for a boundary without a file.
void write_csv_series(const SystemDescriptor& s, CountForm form, std::int32_t k)
{
    const std::int32_t points = jmax(k, s.csv_index);
    if (points <= 0) {
        set_zero_boundary(0.0f);
        return;
    }
    write_count_record(form, points, k);
    Array2<float>& days = csv_days(s.csv_index);
    Array2<float>& values = csv_values(s.csv_index);
    for (j = 1; j <= points; ++j) {
        const float time = days(k, j);
        float value = values(k, j);
        if (s.multiplier != nullptr) {
            value = *s.multiplier * value;
        }
        write_pair(units::boundary, time, value);
    }
}

// Exactly one series for boundary i. A boundary without a file, or fed by a file whose conversion type is
// none of land-runoff, reach and point-source, gets the constant series of the system's no-file value, so
// that every segment record is followed by one series.
void write_boundary_series(const SystemDescriptor& s, CountForm form, std::int32_t i)
{
    if (s.land_runoff == nullptr) {
        set_zero_boundary(s.no_file_value);
        return;
    }
    if (s.multiplier != nullptr && *s.multiplier <= 0.0f) {
        set_zero_boundary(0.0f);
        return;
    }
    const std::int32_t k = f_bound(i);
    if (k == 0 || (s.gate != nullptr && *s.gate == 0)) {
        set_zero_boundary(s.no_file_value);
        return;
    }
    switch (typ(k)) {
    case conversion::land_runoff:
        write_talv_series(*s.land_runoff, s.multiplier, form, k);
        break;
    case conversion::reach:
        write_talv_series(*s.reach, s.multiplier, form, k);
        break;
    case conversion::point_source:
        write_csv_series(s, form, k);
        break;
    default:
        set_zero_boundary(s.no_file_value);
        break;
    }
}

}  // namespace

void set_zero_boundary(float value)
{
    textio::write_layout(units::boundary, constant_count_layout, 2);
    write_pair(units::boundary, jul(1), value);
    // Subtle: with no TALV time step (counter 0) this reference ends the run after the first pair.
    write_pair(units::boundary, jul(counter), value);
}

void write_system_count_record(std::int32_t count)
{
    textio::write_layout(units::boundary, system_count_layout, count);
}

void write_system_block(const SystemDescriptor& system, CountForm form)
{
    forget_series_fields();
    textio::write(units::boundary, system.title);
    textio::write_layout(units::boundary, boundary_count_layout, numseg);
    textio::write(units::boundary, scale_factors);
    for (i = 1; i <= numseg; ++i) {
        textio::write_layout(units::boundary, segment_layout, seg(i));
        write_boundary_series(system, form, i);
    }
    textio::write(units::console, system.message);
}

void write_segment_table(int unit)
{
    textio::write(unit, std::string_view{"Segment  File Index   Filename"});
    textio::write(unit, std::string_view{"-------  ----------   --------"});
    for (i = 1; i <= numseg; ++i) {
        textio::write_layout(unit, segment_table_layout, seg(i), f_bound(i), fil(f_bound(i)).view());
    }
}

}  // namespace converter
