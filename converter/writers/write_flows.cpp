// The flow file: the flow order lines, then six flow fields, the first holding one series per flow.
#include <string_view>

#include "converter/store/store.h"
#include "converter/store/units.h"
#include "converter/writers/pair_record.h"
#include "converter/writers/writers.h"
#include "textio/layout.h"
#include "textio/statement.h"

namespace converter {

namespace {

using namespace std::string_view_literals;

const textio::Layout flow_count_layout{"(I5)"};
const textio::Layout pero_count_layout{"(i7,'       PERO Flow: ',A128)"};
const textio::Layout reach_count_layout{"(i7,'       Reach Flow: ',A128)"};
const textio::Layout csv_count_layout{"(i7,'       csv: ',A128)"};
const textio::Layout not_passed_layout{"(i7,'       Flows not Passed')"};

constexpr std::string_view flow_factor{"      1.000000    "};
constexpr std::string_view inflow_count{"    0               Number of inflows"};

// Land-runoff flow to the model's unit: the product with 0.042 is rounded before the second factor.
constexpr float pero_factor = 0.042f;
constexpr float cfs_factor = 0.02831f;

// Fields 2 to 6 hold no flows; their titles end in one NUL.
void write_empty_field(std::string_view title)
{
    textio::write(units::flow, title);
    textio::write(units::flow, inflow_count);
    textio::write(units::flow, flow_factor);
    textio::write(units::flow, flow_factor);
}

void write_flow_series(std::int32_t index)
{
    switch (typ(index)) {
    case conversion::land_runoff:
        textio::write_layout(units::flow, pero_count_layout, counter);
        for (j = 1; j <= counter; ++j) {
            const float load = pero_factor * pero(index, j);
            const float value = load * cfs_factor;
            write_step_pair(units::flow, j, value);
        }
        break;
    case conversion::reach:
        textio::write_layout(units::flow, reach_count_layout, counter);
        for (j = 1; j <= counter; ++j) {
            const float value = cfs_factor * roflow(index, j);
            write_step_pair(units::flow, j, value);
        }
        break;
    case conversion::point_source: {
        const std::int32_t points = jmax(index, flow_variable);
        textio::write_layout(units::flow, csv_count_layout, points);
        for (j = 1; j <= points; ++j) {
            write_pair(units::flow, julflow(index, j), csv_flow(index, j));
        }
        break;
    }
    default:
        // No file, or a file of no flow kind: a count record of 0 keeps every title followed by a count.
        textio::write_layout(units::flow, not_passed_layout, 0);
        break;
    }
}

}  // namespace

void write_flows()
{
    for (i = 1; i <= numflows; ++i) {
        const std::int32_t k = flowindex(i);
        if (k > 0) {
            textio::write(units::console, "Flow order: "sv, i, fil(k).view());
            textio::write(units::log, "Flow order: "sv, i, fil(k).view(), typ(k));
        }
    }
    textio::close(units::log);
    textio::write(units::console, "Writing Flow Time Series"sv);

    textio::open(units::flow, flowfile.trimmed(), textio::Status::unknown);
    textio::write(units::flow, "     6               Number of Flow Fields                          FLOWFILE"sv);
    textio::write(units::flow, "Surface Water Flow Field"sv);
    textio::write_layout(units::flow, flow_count_layout, numflows);
    textio::write(units::flow, flow_factor);
    textio::write(units::flow, flow_factor);
    for (i = 1; i <= numflows; ++i) {
        const std::int32_t index = flowindex(i);
        textio::write(units::flow, "Flow Number: "sv, i, "  Flow Index: "sv, index, "           "sv,
                      fil(index).view());
        write_flow_series(index);
    }
    write_empty_field("Porewater Flow Field\0"sv);
    write_empty_field(" Solids - 1\0"sv);
    write_empty_field(" Solids - 2\0"sv);
    write_empty_field(" Solids - 3\0"sv);
    write_empty_field(" Evap/Precip Flow Field\0"sv);
    textio::close(units::flow);
    textio::write(units::console, "Flow information Written"sv);
}

}  // namespace converter
