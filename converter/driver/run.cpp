// talv_to_kivo: the converter's run from the banner to the stop, phase by phase.
#include "converter/driver/run.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "converter/input/readers.h"
#include "converter/store/store.h"
#include "converter/store/units.h"
#include "converter/writers/writers.h"
#include "textio/statement.h"

namespace converter {

namespace {

constexpr int console = units::console;

const std::array<std::string_view, 20> banner{
    "=============================================================================",
    "=                TALV to KIVO Boundary and Flow Processor                   =",
    "=                ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~                   =",
    "=  Uses:                                                                    =",
    "=         This program requires the user prepare a control file that maps   =",
    "=         TALV output and point source `csv files to KIVO boundary segments. =",
    "=                                                                           =",
    "=         The boundary segments must be entered in boundary segment order.  =",
    "=         To get the boundary segment order, load your kiw file, Click on   =",
    "=         File --> Export, this will export the full KIVO file to an ASCII  =",
    "=         file format, search for Boundary then segment. Get the number of  =",
    "=         boundary segments and segment numbers and enter in control file.  =",
    "=                                                                           =",
    "=             KIVO Models Supported           Control File Tag              =",
    "=         -------------------------------     ----------------              =",
    "=         Standard Eutrophication Model           EUTRO                     =",
    "=         Advanced Eutrophication Model           AEUTRO                    =",
    "=         Temperature Model                       TEMP                      =",
    "=                                                                           =",
    "=============================================================================",
};

constexpr std::string_view equals_line = "=============================================================";

void read_control_file_name()
{
    textio::write(console, "Enter Name of TALV to KIVO Control File");
    FixedText<512> typed = controlfile;
    textio::Statement s = textio::begin_read(units::console_input);
    s.get(typed.span());
    s.end();
    controlfile.set_trim_nul(typed.view());
}

void open_control_file()
{
    // The whole stored field goes to the open: a name typed as '' (or a line beginning with "/") leaves the
    // field beginning with its NUL, and the open then asks for the name on the console.
    textio::open(units::control, controlfile.view(), textio::Status::old_file, istat);
    if (istat > 0) {
        textio::write(console, equals_line);
        textio::write(console, "    Can not Read Control File: ", controlfile.view());
        textio::write(console, "          Aborting........");
        textio::write(console, equals_line);
        textio::stop_with_status(1);
    }
    if (debug) {
        textio::write(units::log, "Control File Opened: ", controlfile.view());
    }
    textio::write(console, "Reading Control File . . . . . . ");
    textio::write(console, "Summary Information and Errors will be Displayed to Screen");
    textio::write(console);
}

[[noreturn]] void refuse(std::string_view output)
{
    textio::write(console, "Output File Would Replace an Input File: ", output);
    textio::stop_with_status(1);
}

}  // namespace

bool model_tag_is(std::string_view word)
{
    FixedText<10> tag;
    tag.set_trim_nul(word);
    return kivo_module.view() == tag.view();
}

bool tag_chooses_boundary_writer()
{
    return model_tag_is("AEUTRO") || model_tag_is("EUTRO") || model_tag_is("TEMP");
}

void refuse_output_over_input()
{
    // Only files this run will write are checked: the boundary file for a known model tag, the flow file
    // when flows are listed, and always the network import file. Names are compared as the files they
    // reach, so another spelling of an input's name (a link, "./", another folder) is refused too.
    const bool writes_boundary = tag_chooses_boundary_writer();
    const std::array<const FixedText<512>*, 3> outputs{&pname, writes_boundary ? &boundfile : nullptr,
                                                       numflows > 0 ? &flowfile : nullptr};
    for (const FixedText<512>* output : outputs) {
        if (output == nullptr) {
            continue;
        }
        if (textio::same_file(output->view(), controlfile.view())) {
            refuse(output->trimmed());
        }
        for (std::int32_t k = 1; k <= numfiles; ++k) {
            if (textio::same_file(output->view(), fil(k).view())) {
                refuse(output->trimmed());
            }
        }
    }
    for (const FixedText<512>* output : {outputs[1], outputs[2]}) {
        if (output != nullptr && textio::same_file(pname.view(), output->view())) {
            refuse(pname.trimmed());
        }
    }
}

void talv_to_kivo()
{
    // The platform's double-precision arithmetic already rounds to a 53-bit significand, to nearest;
    // the text layer's number conversions rely on that and need no set-up here.
    debug = true;
    numflows = 0;

    for (std::string_view line : banner) {
        textio::write(console, line);
    }
    // The diagnostic log: created when missing, emptied only when the run writes to it.
    if (debug) {
        textio::open(units::log, "Debug.log", textio::Status::unknown);
    }
    read_control_file_name();
    open_control_file();

    read_control_head();
    scan_first_talv_file();
    allocate_series(numfiles, iroflow, iperoflow, itemp);
    read_control_tail();
    refuse_output_over_input();

    read_talv_files();
    read_csv_files();

    if (model_tag_is("AEUTRO")) {
        ma_out();
    }
    if (model_tag_is("EUTRO")) {
        eutro_out();
    }
    if (model_tag_is("TEMP")) {
        temp_out();
    }
    // The control file's echo has already announced a boundary file; a tag that is none of the three words
    // (they are matched exactly, upper case) writes none, and the console says so here, where the writer
    // would have started. The flows and the network import file still follow: a flows-only run may be meant.
    if (!tag_chooses_boundary_writer()) {
        textio::write(console, "No Boundary File Written: Module Type Must Be AEUTRO, EUTRO or TEMP");
    }
    if (numflows > 0) {
        write_flows();
    }

    textio::write(console, "Creating KIVO Network Import File: ", pname.view());
    write_network_import_file();

    // write_flows closes the log when it runs; closing a unit that is not open does nothing.
    textio::close(units::log);
    textio::stop();
}

}  // namespace converter
