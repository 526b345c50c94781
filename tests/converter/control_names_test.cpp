// Names the control file decides: the boundary and flow file names derived from the project name, and the
// model tags that choose a boundary writer.
#include <gtest/gtest.h>

#include <string>

#include "converter/driver/run.h"
#include "converter/input/control_file.h"
#include "converter/store/store.h"

namespace {

struct NameRow {
    std::string project;
    std::string stem;
};

TEST(ControlNames, StemEndsAtFirstDotOrIsTheWholeNameCutTo508)
{
    const std::string x508(508, 'x');
    const NameRow rows[] = {
        {"run1.prj", "run1"},
        {"a.b.c", "a"},
        {".prj", ""},
        {"C:\\work.old\\run1.prj", "C:\\work"},
        {"proj", "proj"},
        {"", ""},
        {"my proj.txt", "my proj"},
        // No room for the extension after a long stem: the stem is cut so that ".bnd" still fits.
        {std::string(512, 'x'), x508},
        {std::string(509, 'x') + ".prj", x508},
        {std::string(508, 'x') + ".prj", x508},
        {std::string(507, 'x') + ".prj", std::string(507, 'x')},
        // A dot in the 512th character lies outside the searched 511: the name has no stem dot.
        {std::string(511, 'x') + ".", x508},
    };
    for (const NameRow& row : rows) {
        converter::pname.set_trim_nul(row.project);
        converter::derive_output_names();
        textio::FixedText<512> bnd;
        bnd.set_trim_nul(row.stem + ".bnd");
        textio::FixedText<512> flw;
        flw.set_trim_nul(row.stem + ".flw");
        EXPECT_EQ(converter::boundfile.view(), bnd.view()) << "project name " << row.project;
        EXPECT_EQ(converter::flowfile.view(), flw.view()) << "project name " << row.project;
    }
}

TEST(ControlNames, OnlyTheThreeExactUpperCaseTagsChooseABoundaryWriter)
{
    const struct {
        std::string tag;
        bool chooses;
    } rows[] = {
        {"AEUTRO", true},  {"EUTRO", true}, {"TEMP", true},    {"eutro", false}, {"Temp", false},
        {"aeutro", false}, {"EUTR", false}, {"EUTROS", false}, {"AEUTR", false}, {"TEMPS", false},
        {"NONE", false},   {"", false},     {" EUTRO", false},
        // Ten characters fill the tag: no end mark follows, so it cannot equal a shorter word.
        {"TEMPERATUR", false},
    };
    for (const auto& row : rows) {
        converter::kivo_module.set_trim_nul(row.tag);
        EXPECT_EQ(converter::tag_chooses_boundary_writer(), row.chooses) << "model tag '" << row.tag << "'";
    }
}

}  // namespace
