// The network import file: eleven section records naming the boundary file and, with flows, the flow file.
#include "converter/driver/run.h"
#include "converter/store/store.h"
#include "converter/store/units.h"
#include "textio/layout.h"
#include "textio/statement.h"

namespace converter {

void write_network_import_file()
{
    static const textio::Layout sys_layout{"(' SYS:')"};
    static const textio::Layout seg_layout{"(' SEG:')"};
    static const textio::Layout path_layout{"('PATH:')"};
    static const textio::Layout flow_name_layout{"('FLOW:',A512)"};
    static const textio::Layout flow_layout{"('FLOW:')"};
    static const textio::Layout disp_layout{"('DISP:')"};
    static const textio::Layout boun_layout{"('BOUN:',A512)"};
    static const textio::Layout load_layout{"('LOAD:')"};
    static const textio::Layout tfun_layout{"('TFUN:')"};
    static const textio::Layout parm_layout{"('PARM:')"};
    static const textio::Layout cons_layout{"('CONS:')"};
    static const textio::Layout ic_layout{"('  IC:')"};

    constexpr int unit = units::network;
    // The whole stored field goes to the open: an empty project name (the field begins with its end mark)
    // makes the open ask for the file name on the console.
    textio::open(unit, pname.view(), textio::Status::unknown);
    textio::write_layout(unit, sys_layout);
    textio::write_layout(unit, seg_layout);
    textio::write_layout(unit, path_layout);
    if (numflows > 0) {
        textio::write_layout(unit, flow_name_layout, flowfile.view());
    } else {
        textio::write_layout(unit, flow_layout);
    }
    textio::write_layout(unit, disp_layout);
    textio::write_layout(unit, boun_layout, boundfile.view());
    textio::write_layout(unit, load_layout);
    textio::write_layout(unit, tfun_layout);
    textio::write_layout(unit, parm_layout);
    textio::write_layout(unit, cons_layout);
    textio::write_layout(unit, ic_layout);
    textio::close(unit);
}

}  // namespace converter
