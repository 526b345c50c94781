// The boundary file's records, the series selection of one boundary, and the constant series.
#include "converter/writers/boundary_layout.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

#include "converter/store/units.h"
#include "converter/writers/writers.h"
#include "textio/fields.h"
#include "textio/layout.h"
#include "textio/statement.h"

namespace converter {

namespace {

const textio::Layout five_systems_layout{
    "('    5               Number of Systems                             BOUNDFILE')"};
const textio::Layout sixteen_systems_layout{
    "('   16               Number of Systems                             BOUNDFILE')"};
const textio::Layout twenty_eight_systems_layout{
    "('   28               Number of Systems                             BOUNDFILE')"};
const textio::Layout boundary_count_layout{"(I5,'       Number of boundaries')"};
const textio::Layout segment_layout{"(i7,'       Boundary Segment Number')"};
const textio::Layout quoted_name_layout{"(i7,10X,'\"',A80,'\"')"};
const textio::Layout pairs_file_layout{"(i7,'       # Pairs File:',A128)"};
const textio::Layout constant_count_layout{"(i7,'       # of Pairs')"};
const textio::Layout pair_layout{"(2f20.8)"};
const textio::Layout segment_table_layout{"(I4,5x,I4,5X,A80)"};

constexpr std::string_view scale_factors{"1.000000      1.000000  Boundary Scale & Conversion Factors"};

// The time column of time step j: its F20.8 text and the bits of the value it was made from.
struct TimeField {
    std::uint32_t bits;
    bool made;
    char text[20];
};
TimeField time_fields[time_capacity];

void write_count_record(CountForm form, std::int32_t count, std::int32_t k)
{
    const std::string_view name = fil(k).view();
    if (form == CountForm::quoted_name) {
        textio::write_layout(units::boundary, quoted_name_layout, count, name);
    } else {
        textio::write_layout(units::boundary, pairs_file_layout, count, name);
    }
}

// The pair record of time step j whose value column is the ready F20.8 field `value_field`: formed in place
// with the time column of time_field(), the same bytes as pair_layout, and handed to the unit whole.
void write_step_record(int unit, std::int32_t j, const char* value_field)
{
    char record[40];
    std::memcpy(record, time_field(j).data(), 20);
    std::memcpy(record + 20, value_field, 20);
    textio::write_formed_record(unit, {record, sizeof record});
}

// The value fields of the TALV series written so far in the current system block. A file that feeds
// several boundaries gives each of them the same series (same array, same file index, same multiplier, same
// time axis), so its fields are formed once per system and copied for the other boundaries.
class SeriesFields {
public:
    // Forgets every series; called at the start of each system block.
    void clear()
    {
        entries_.clear();
        used_ = 0;
    }

    // The counter fields of file k's series of `series`, or nullptr when not kept.
    const char* find(const Array2<float>* series, std::int32_t k) const
    {
        for (const Entry& e : entries_) {
            if (e.series == series && e.k == k) {
                return pool_.data() + e.offset;
            }
        }
        return nullptr;
    }

    // Room for `count` fields of the series about to be written, or nullptr when the budget is spent.
    char* room(std::int32_t count)
    {
        const std::size_t size = static_cast<std::size_t>(count) * field_width;
        if (size > budget - used_) {
            return nullptr;
        }
        if (pool_.size() < used_ + size) {
            pool_.resize(used_ + size);
        }
        return pool_.data() + used_;
    }

    // Keeps the fields just written into room() as those of file k's series.
    void keep(const Array2<float>* series, std::int32_t k, std::int32_t count)
    {
        entries_.push_back({series, k, used_});
        used_ += static_cast<std::size_t>(count) * field_width;
    }

    static constexpr std::size_t field_width = 20;

private:
    static constexpr std::size_t budget = std::size_t{48} << 20;

    struct Entry {
        const Array2<float>* series;
        std::int32_t k;
        std::size_t offset;
    };
    std::vector<Entry> entries_;
    std::vector<char> pool_;
    std::size_t used_ = 0;
};

SeriesFields series_fields;

// A TALV series on the common time axis: counter pairs (jul(j), series(k, j)), each value times the
// multiplier when the system has one (one binary32 product per pair; the store keeps the stored value).
void write_talv_series(Array2<float>& series, const float* multiplier, CountForm form, std::int32_t k)
{
    write_count_record(form, counter, k);
    constexpr std::size_t w = SeriesFields::field_width;
    if (const char* fields = series_fields.find(&series, k)) {
        for (j = 1; j <= counter; ++j, fields += w) {
            write_step_record(units::boundary, j, fields);
        }
        return;
    }
    char* kept = series_fields.room(counter);
    char field[w];
    for (j = 1; j <= counter; ++j) {
        float value = series(k, j);
        if (multiplier != nullptr) {
            value = *multiplier * value;
        }
        char* out = kept != nullptr ? kept + (j - 1) * w : field;
        textio::format_fixed_field(out, w, 8, value);
        write_step_record(units::boundary, j, out);
    }
    if (kept != nullptr && counter > 0) {
        series_fields.keep(&series, k, counter);
    }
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
    for (j = 1; j <= points; ++j) {
        const float time = (*s.csv_day)(k, j);
        float value = (*s.csv_value)(k, j);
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
    case 0:
        write_talv_series(*s.land_runoff, s.multiplier, form, k);
        break;
    case 1:
        write_talv_series(*s.reach, s.multiplier, form, k);
        break;
    case 2:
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

std::string_view time_field(std::int32_t j)
{
    const float time = jul(j);
    if (j < 1 || j > time_capacity) {
        // Another time axis than the store's (never in a run): made afresh every time.
        static char scratch[20];
        textio::format_fixed_field(scratch, 20, 8, time);
        return {scratch, 20};
    }
    TimeField& field = time_fields[j - 1];
    const auto bits = std::bit_cast<std::uint32_t>(time);
    if (!field.made || field.bits != bits) {
        textio::format_fixed_field(field.text, 20, 8, time);
        field.bits = bits;
        field.made = true;
    }
    return {field.text, 20};
}

void write_step_pair(int unit, std::int32_t j, float value)
{
    char field[20];
    textio::format_fixed_field(field, 20, 8, value);
    write_step_record(unit, j, field);
}

void write_pair(int unit, float time, float value)
{
    textio::write_layout(unit, pair_layout, time, value);
}

void write_system_count_record(std::int32_t count)
{
    switch (count) {
    case 5:
        textio::write_layout(units::boundary, five_systems_layout);
        break;
    case 16:
        textio::write_layout(units::boundary, sixteen_systems_layout);
        break;
    default:
        textio::write_layout(units::boundary, twenty_eight_systems_layout);
        break;
    }
}

void write_system_block(const SystemDescriptor& system, CountForm form)
{
    series_fields.clear();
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
