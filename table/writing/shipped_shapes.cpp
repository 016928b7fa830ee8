#include "shipped_shapes.h"

#include "text_compare.h"

// Each shape is written from its format's public description and checked against a public
// sample of it by the tests (tests/cli_write_test.cpp names the samples).
namespace {

constexpr shipped_shape shapes[] = {
    {"jlc", "an assembly house's CPL: Designator, Mid X, Mid Y, Layer, Rotation",
     // Described by converters of KiCad's positions into the house's CPL, such as
     // BerkeleyHCI/PolymorphicBlocks examples/JLC_PCBA_Notes.md (the columns renamed
     // Ref -> Designator, PosX -> Mid X, PosY -> Mid Y, Side -> Layer, Rot -> Rotation).
     "separator comma\n"
     "line-end crlf\n"
     "header yes\n"
     "decimals 4\n"
     "unit mm\n"
     "angle 0..360\n"
     "column Designator = ref\n"
     "column Mid X = x\n"
     "column Mid Y = y\n"
     "column Layer = side\n"
     "column Rotation = angle\n"
     "map side top:Top,bottom:Bottom,t:Top,b:Bottom,toplayer:Top,bottomlayer:Bottom,"
     "front:Top,back:Bottom\n"
     "unmapped fail\n"},
    {"neoden-yy1", "the Neoden YY1's import file: its preamble, then one row a part",
     // Described by converters for the machine, such as elec-otago/neoden-yy1-kicad, whose
     // data/CPL-out.csv is a sample (the machine's own demo files end lines with CR LF): a preamble (the file's kind, the panel, the
     // fiducial, the nozzle changes) between lines of commas, then Designator, Comment,
     // Footprint, Mid X, Mid Y, Rotation (signed), Head, FeederNo, Mount Speed (%), Pick
     // Height(mm), Place Height(mm), Mode, Skip. The panel, fiducial and nozzles are set on
     // the machine; leave the fiducials' rows out before write.
     "separator comma\n"
     "line-end crlf\n"
     "header yes\n"
     "decimals 2\n"
     "angle -180..180\n"
     "preamble NEODEN,YY1,P&P FILE,,,,,,,,,,,\n"
     "preamble ,,,,,,,,,,,,,\n"
     "preamble PanelizedPCB,UnitLength,0,UnitWidth,0,Rows,1,Columns,1,\n"
     "preamble ,,,,,,,,,,,,,\n"
     "preamble Fiducial,1-X,0,1-Y,0,OverallOffsetX,0,OverallOffsetY,0,\n"
     "preamble ,,,,,,,,,,,,,\n"
     "preamble NozzleChange,OFF,BeforeComponent,1,Head1,Drop,Station1,PickUp,Station1,\n"
     "preamble NozzleChange,OFF,BeforeComponent,1,Head2,Drop,Station2,PickUp,Station2,\n"
     "preamble NozzleChange,OFF,BeforeComponent,1,Head3,Drop,Station3,PickUp,Station3,\n"
     "preamble NozzleChange,OFF,BeforeComponent,1,Head4,Drop,Station4,PickUp,Station4,\n"
     "preamble ,,,,,,,,,,,,,\n"
     "column Designator = ref\n"
     "column Comment = @Val|Value|Comment|\"\"\n"
     "column Footprint = @Package|Footprint|\"\"\n"
     "column Mid X = x\n"
     "column Mid Y = y\n"
     "column Rotation = angle\n"
     "column Head = \"1\"\n"
     "column FeederNo = \"1\"\n"
     "column Mount Speed (%) = \"100\"\n"
     "column Pick Height(mm) = \"0\"\n"
     "column Place Height(mm) = \"0\"\n"
     "column Mode = \"1\"\n"
     "column Skip = \"0\"\n"},
    {"neoden4", "the NeoDen 4's import file: two decimals and mm, the layer T or B",
     // Described by converters for the machine, such as szczys/kicad_to_neoden README.md:
     // those columns in that order, x and y with two decimals and mm, the layer T or B, the
     // angle in (-180, 180].
     "separator comma\n"
     "line-end crlf\n"
     "header yes\n"
     "decimals 2\n"
     "unit mm\n"
     "angle -180..180\n"
     "column Designator = ref\n"
     "column Footprint = @Package|Footprint|\"\"\n"
     "column Mid X = x\n"
     "column Mid Y = y\n"
     "column Layer = side\n"
     "column Rotation = angle\n"
     "column Comment = @Val|Value|Comment|\"\"\n"
     "map side top:T,bottom:B,t:T,b:B,toplayer:T,bottomlayer:B,front:T,back:B\n"
     "unmapped fail\n"},
    {"openpnp", "OpenPnP's Reference CSV import: Designator, Value, Footprint, X, Y, Rotation, Side",
     // Described by openpnp/openpnp Importing-Centroid-Data.md: comma-separated, the
     // columns found by those names (the first six needed), x and y in mm, the side told
     // by its first letter, t or b.
     "separator comma\n"
     "line-end crlf\n"
     "header yes\n"
     "decimals 4\n"
     "angle 0..360\n"
     "column Designator = ref\n"
     "column Value = @Val|Value|Comment|\"\"\n"
     "column Footprint = @Package|Footprint|\"\"\n"
     "column X = x\n"
     "column Y = y\n"
     "column Rotation = angle\n"
     "column Side = side\n"
     "map side top:top,bottom:bottom,t:top,b:bottom,toplayer:top,bottomlayer:bottom,"
     "front:top,back:bottom\n"
     "unmapped fail\n"},
    {"tsv", "placetab's own table: TAB-separated, six decimals, the angle in [0, 360)",
     "separator tab\n"
     "line-end crlf\n"
     "header yes\n"
     "decimals 6\n"
     "angle 0..360\n"
     "column Designator = ref\n"
     "column X = x\n"
     "column Y = y\n"
     "column Rotation = angle\n"
     "column Side = side\n"},
};

}  // namespace

std::span<const shipped_shape> shipped_shapes()
{
    return shapes;
}

const shipped_shape* shipped_shape_named(std::string_view name)
{
    for (const shipped_shape& s : shapes)
        if (equal_ignoring_case(name, s.name))
            return &s;
    return nullptr;
}
