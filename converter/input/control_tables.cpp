// The control file's four record groups: TALV files, point-source files, boundaries and flows.
#include <cstdint>

#include "converter/input/control_file.h"
#include "converter/store/store.h"
#include "converter/store/units.h"
#include "textio/layout.h"
#include "textio/statement.h"

namespace converter {

namespace {

constexpr int console = units::console;
constexpr int control = units::control;

}  // namespace

void read_talv_file_records()
{
    static const textio::Layout pero_layout{"(I3,2X,A80,'Conversion Type PERO',/)"};
    static const textio::Layout ro_layout{"(I3,2X,A80,'Conversion Type RO',/)"};
    const std::int32_t count = nws;
    for (i = 1; i <= count; ++i) {
        textio::Statement s = textio::begin_read(control);
        s.get(j);
        // The file index selects the entry; one outside 0..numfiles ends the run here, before anything
        // of the record is stored.
        FixedText<80> name = fil(j);
        s.get(name.span());
        s.get(typ(j));
        s.end();
        fil(j).set_trim_nul(name.view());
        textio::write_layout(console, typ(j) == conversion::land_runoff ? pero_layout : ro_layout, j, fil(j).view());
    }
}

void read_point_source_file_records()
{
    const std::int32_t count = ncf;
    for (i = 1; i <= count; ++i) {
        textio::Statement s = textio::begin_read(control);
        s.get(j);
        // A point-source name is kept as read: blank-padded, without an end mark.
        s.get(fil(j).span());
        s.end();
        textio::write(console, j, fil(j).view());
        typ(j) = conversion::point_source;
    }
}

void read_boundary_records()
{
    static const textio::Layout no_boundary_layout{"(I4,5X,'No Boundary Specified')"};
    static const textio::Layout boundary_layout{"('File Index: ',i4,2X,'Boundary Segment: ',I4,5x,A80)"};
    textio::write(console, "KIVO Seg    Assigned");
    textio::write(console, "--------------------");
    const std::int32_t count = numseg;
    for (i = 1; i <= count; ++i) {
        // seg holds 5000 boundaries; the 5001st record ends the run at this access.
        std::int32_t& segment = seg(i);
        textio::Statement s = textio::begin_read(control);
        s.get(segment);
        s.get(f_bound(i));
        s.end();
        if (f_bound(i) == 0) {
            textio::write_layout(console, no_boundary_layout, seg(i));
            continue;
        }
        // The number after "File Index: " is the boundary's ordinal, not its file index.
        const FixedText<80>& name = fil(f_bound(i));
        textio::write_layout(console, boundary_layout, i, seg(i), name.view());
        textio::write_layout(units::log, boundary_layout, i, seg(i), name.view());
    }
}

void read_flow_records()
{
    const std::int32_t count = numflows;
    for (i = 1; i <= count; ++i) {
        textio::Statement s = textio::begin_read(control);
        s.get(iseg);
        s.get(flowindex(i));
        s.end();
        // A file index outside the file table ends the run with the report for fil, as for a boundary.
        textio::write(units::log, "Segment: ", iseg, "  Flow Index: ", i, "File: ", fil(flowindex(i)).view());
    }
}

}  // namespace converter
