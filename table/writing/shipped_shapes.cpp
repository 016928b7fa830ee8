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
