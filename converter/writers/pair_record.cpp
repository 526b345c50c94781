// The pair record "(2f20.8)": the layout statement for single pairs, and the same bytes formed in place for
// the long series of a boundary or flow file, with the time column and repeated series fields kept.
#include "converter/writers/pair_record.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "textio/fields.h"
#include "textio/layout.h"
#include "textio/statement.h"

namespace converter {

namespace {

constexpr int field_width = 20;
constexpr int decimals = 8;

const textio::Layout pair_layout{"(2f20.8)"};

// The time column of time step j: its F20.8 text and the bits of the value it was made from.
struct TimeField {
    std::uint32_t bits;
    bool made;
    char text[field_width];
};
TimeField time_fields[time_capacity];

// The F20.8 field of jul(j). The reference to jul checks j against the time axis, so j indexes time_fields.
std::string_view time_field(std::int32_t j)
{
    const float time = jul(j);
    TimeField& field = time_fields[j - 1];
    const auto bits = std::bit_cast<std::uint32_t>(time);
    if (!field.made || field.bits != bits) {
        textio::format_fixed_field(field.text, field_width, decimals, time);
        field.bits = bits;
        field.made = true;
    }
    return {field.text, field_width};
}

// The pair record of time step j whose value column is the ready F20.8 field `value_field`: the time column
// of time_field(), then the value, handed to the unit whole.
void write_step_record(int unit, std::int32_t j, const char* value_field)
{
    char record[2 * field_width];
    std::memcpy(record, time_field(j).data(), field_width);
    std::memcpy(record + field_width, value_field, field_width);
    textio::write_formed_record(unit, {record, sizeof record});
}

// The value fields of the TALV series written so far in the current system block. A file that feeds
// several boundaries gives each of them the same series (same array, same file index, same multiplier, same
// time axis), so its fields are formed once per system and copied for the other boundaries.
class SeriesFields {
public:
    void clear()
    {
        entries_.clear();
        used_ = 0;
    }

    // The `count` fields kept of file k's series under `multiplier`, or nullptr when not kept.
    const char* find(const Array2<float>* series, std::int32_t k, const float* multiplier, std::int32_t count) const
    {
        for (const Entry& e : entries_) {
            if (e.series == series && e.k == k && e.multiplier == multiplier && e.count == count) {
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

    // Keeps the `count` fields just written into room() as those of file k's series under `multiplier`.
    void keep(const Array2<float>* series, std::int32_t k, const float* multiplier, std::int32_t count)
    {
        entries_.push_back({series, k, multiplier, count, used_});
        used_ += static_cast<std::size_t>(count) * field_width;
    }

private:
    static constexpr std::size_t budget = std::size_t{48} << 20;

    struct Entry {
        const Array2<float>* series;
        std::int32_t k;
        const float* multiplier;
        std::int32_t count;
        std::size_t offset;
    };
    std::vector<Entry> entries_;
    std::vector<char> pool_;
    std::size_t used_ = 0;
};

SeriesFields series_fields;

}  // namespace

void write_pair(int unit, float time, float value)
{
    textio::write_layout(unit, pair_layout, time, value);
}

void write_step_pair(int unit, std::int32_t j, float value)
{
    char field[field_width];
    textio::format_fixed_field(field, field_width, decimals, value);
    write_step_record(unit, j, field);
}

void write_series_pairs(int unit, Array2<float>& series, std::int32_t k, const float* multiplier,
                        std::source_location where)
{
    // The time loop runs on the shared index j, as every writer's does.
    if (const char* fields = series_fields.find(&series, k, multiplier, counter)) {
        for (j = 1; j <= counter; ++j, fields += field_width) {
            write_step_record(unit, j, fields);
        }
        return;
    }
    char* kept = series_fields.room(counter);
    char field[field_width];
    for (j = 1; j <= counter; ++j) {
        float value = series(k, j, where);
        if (multiplier != nullptr) {
            value = *multiplier * value;
        }
        char* out = kept != nullptr ? kept + static_cast<std::size_t>(j - 1) * field_width : field;
        textio::format_fixed_field(out, field_width, decimals, value);
        write_step_record(unit, j, out);
    }
    if (kept != nullptr && counter > 0) {
        series_fields.keep(&series, k, multiplier, counter);
    }
}

void forget_series_fields()
{
    series_fields.clear();
}

}  // namespace converter
