// write: the table in the shape a machine or an assembly house takes, by a shipped shape
// or a shape file, as a command and as the last step of a job.
#include <gtest/gtest.h>
#include <algorithm>

#include <string>
#include <vector>

#include "shipped_shapes.h"
#include "workdir.h"

namespace {

const char* const board =
    "Ref\tVal\tPosX\tPosY\tRot\tSide\r\n"
    "R1\t10k\t1.23456\t-2.5\t90\ttop\r\n"
    "C1\t100n, 50V\t10\t20.000049\t270\tBottom\r\n"
    "U1\t\"big\" chip\t-0.00001\t3\t-90\tTOP\r\n";

TEST(CliWrite, ShapesWriteTheTableAsTheyDescribe)
{
    struct row {
        const char* name;
        std::string shape;  // a shape file's text, or a shipped shape's name
        std::vector<std::string> args;
        std::string want;
    };
    const row rows[] = {
        // The house CPL (columns as BerkeleyHCI/PolymorphicBlocks
        // examples/JLC_PCBA_Notes.md describes them, and in the order of the public sample
        // festlv/mso5000-logic-probe probe-pcb/outputs/jlc/pos.csv): four decimals, mm,
        // Top/Bottom.
        {"jlc", "", {"--header", "write", "in.txt", "out.csv", "jlc,Ref,PosX,PosY,Rot,Side"},
         "Designator,Mid X,Mid Y,Layer,Rotation\r\n"
         "R1,1.2346mm,-2.5000mm,Top,90.0000\r\n"
         "C1,10.0000mm,20.0000mm,Bottom,270.0000\r\n"
         "U1,-0.0000mm,3.0000mm,Top,270.0000\r\n"},
        {"tsv, by number", "", {"--header", "write", "in.txt", "out.csv", "tsv,1,3,4,5,6"},
         "Designator\tX\tY\tRotation\tSide\r\n"
         "R1\t1.234560\t-2.500000\t90.000000\ttop\r\n"
         "C1\t10.000000\t20.000049\t270.000000\tBottom\r\n"
         "U1\t-0.000010\t3.000000\t270.000000\tTOP\r\n"},
        // Semicolons, LF, no header, a preamble, decimals each, the angle signed, a column of
        // the table quoted where it needs it, a constant, a map that keeps what it lacks.
        {"a shape file of every setting",
         "# a machine of our own\n"
         "separator comma\nline-end lf\nheader no\npreamble MACHINE,1\npreamble\n"
         "decimals x 2\ndecimals y 0\ndecimals angle 1\nangle -180..180\n"
         "column Part = ref\ncolumn Value = @Val\ncolumn X = x\ncolumn Y = y\ncolumn A = angle\n"
         "column Side = side\ncolumn Feeder = \"F, 1\"\nmap side top:T\nmap Value = 10K:10 kOhm\n"
         "unmapped keep\n",
         {"--header", "write", "in.txt", "out.csv", "my.shape,Ref,PosX,PosY,Rot,Side"},
         "MACHINE,1\n\n"
         "R1,10 kOhm,1.23,-2,90.0,T,\"F, 1\"\n"
         "C1,\"100n, 50V\",10.00,20,-90.0,Bottom,\"F, 1\"\n"
         "U1,\"\"\"big\"\" chip\",-0.00,3,-90.0,T,\"F, 1\"\n"},
        // OpenPnP's Reference CSV (openpnp/openpnp Importing-Centroid-Data.md describes it):
        // its first six columns by the names it looks for, mm without a unit, the side by
        // its first letter.
        {"openpnp", "", {"--header", "write", "in.txt", "out.csv", "openpnp,Ref,PosX,PosY,Rot,Side"},
         "Designator,Value,Footprint,X,Y,Rotation,Side\r\n"
         "R1,10k,,1.2346,-2.5000,90.0000,top\r\n"
         "C1,\"100n, 50V\",,10.0000,20.0000,270.0000,bottom\r\n"
         "U1,\"\"\"big\"\" chip\",,-0.0000,3.0000,270.0000,top\r\n"},
        // The NeoDen 4's file (szczys/kicad_to_neoden README.md describes it).
        {"neoden4", "", {"--header", "write", "in.txt", "out.csv", "neoden4,Ref,PosX,PosY,Rot,Side"},
         "Designator,Footprint,Mid X,Mid Y,Layer,Rotation,Comment\r\n"
         "R1,,1.23mm,-2.50mm,T,90.00,10k\r\n"
         "C1,,10.00mm,20.00mm,B,-90.00,\"100n, 50V\"\r\n"
         "U1,,-0.00mm,3.00mm,T,-90.00,\"\"\"big\"\" chip\"\r\n"},
        // A column of the first name the header has, or empty where it has none of them.
        {"columns by other tools' names",
         "separator comma\ndecimals 1\ncolumn Ref = ref\ncolumn Comment = @Comment|Val\n"
         "column Footprint = @Package|Footprint|\"\"\ncolumn X = x\n",
         {"--header", "write", "in.txt", "out.csv", "my.shape,Ref,PosX,PosY,Rot"},
         "Ref,Comment,Footprint,X\r\nR1,10k,,1.2\r\nC1,\"100n, 50V\",,10.0\r\nU1,\"\"\"big\"\" chip\",,-0.0\r\n"},
        // 2.5 and 0.125 are exact in binary: rounded half to even, as printf does.
        {"rounding", "separator semicolon\ndecimals 0\ncolumn X = x\ncolumn Y = y\n",
         {"write", "ties.txt", "out.csv", "my.shape,1,2,3,4"},
         "X;Y\r\n2;0\r\n4;2\r\n-2;1\r\n"},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", board);
        dir.write("ties.txt", "a\t2.5\t0.125\t0\r\nb\t3.5\t1.5\t0\r\nc\t-2.5\t0.5000001\t0\r\n");
        if (!r.shape.empty())
            dir.write("my.shape", r.shape);
        run_result run = dir.run(r.args);
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(dir.read("out.csv"), r.want) << r.name;
    }
}

TEST(CliWrite, ASideTheMapLacks)
{
    workdir dir;
    dir.write("in.txt", "Ref\tX\tY\tA\tSide\r\nR1\t1\t2\t0\ttop\r\nR2\t1\t2\t0\tinner\r\n");
    dir.write("out.csv", "kept");
    // The house's map fails: the job fails, naming the line, and OUTPUT stays.
    run_result run = dir.run({"--header", "write", "in.txt", "out.csv", "jlc,Ref,X,Y,A,Side"});
    EXPECT_EQ(run.status, 1) << dir.describe(run);
    EXPECT_EQ(run.err, stderr_text("placetab: in.txt: line 3: \"inner\" is not in the shape's map of its column\n"));
    EXPECT_EQ(dir.read("out.csv"), "kept");
    // unmapped keep: written as it is, with one warning.
    dir.write("keep.shape", "column S = side\nmap side top:T\nunmapped keep\n");
    run = dir.run({"--header", "write", "in.txt", "out.csv", "keep.shape,Ref,X,Y,A,Side"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(dir.read("out.csv"), "S\r\nT\r\ninner\r\n");
    EXPECT_NE(run.err.find("warning: a value its column's map in the shape lacks was written as it is: line 3"),
              std::string::npos)
        << run.err;
}

TEST(CliWrite, BadShapesFailBeforeAnyOutputNamingTheLine)
{
    struct bad {
        const char* name;
        std::string shape;
        std::string list;
        std::string err;
    };
    const bad cases[] = {
        {"a line that is no setting", "separator comma\ncolumn X = q\n", "s.shape,1,2,3,4",
         "s.shape:2: is no setting of a shape: \"column X = q\""},
        {"decimals past 9", "decimals 12\ncolumn X = x\n", "s.shape,1,2,3,4",
         "s.shape:1: is no setting of a shape: \"decimals 12\""},
        {"no column", "separator tab\n", "s.shape,1,2,3,4",
         "s.shape: the shape writes no column"},
        {"a shape that is neither", "", "nosuch,1,2,3,4",
         "nosuch: is neither a shipped shape (jlc, neoden-yy1, neoden4, openpnp, tsv) nor a shape file"},
        {"the side not given", "", "jlc,1,2,3,4",
         "jlc,1,2,3,4: the shape jlc writes the side"},
        {"an empty name among a column's", "column C = @Val||Comment\n", "s.shape,1,2,3,4",
         "s.shape:1: is no setting of a shape: \"column C = @Val||Comment\""},
        {"a map of no column", "column X = x\nmap Layer = top:Top\n", "s.shape,1,2,3,4",
         "s.shape:2: is no setting of a shape: \"map Layer = top:Top\""},
        {"a list of the wrong length", "", "jlc,1,2",
         "jlc,1,2: write takes SHAPE,column_ref,column_x,column_y,column_a[,column_side]"},
    };
    for (const bad& c : cases) {
        workdir dir;
        dir.write("in.txt", "R1\t1\t2\t0\ttop\r\n");
        dir.write("out.csv", "kept");
        if (!c.shape.empty())
            dir.write("s.shape", c.shape);
        run_result run = dir.run({"write", "in.txt", "out.csv", c.list});
        EXPECT_EQ(run.status, 1) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err.rfind("placetab: " + c.err, 0), 0u) << c.name << "\n" << run.err;
        EXPECT_EQ(dir.read("out.csv"), "kept") << c.name;
    }
}

// Three tools' exports become the house's CPL, and the Neoden YY1's file, in one job
// each: read, the bottom mirrored, written in the shape; every value worked out by hand
// from the export's numbers. The YY1's rows are read back as the format is described
// (elec-otago/neoden-yy1-kicad data/CPL-out.csv is a public sample): its preamble, then a
// header of 13 columns and a row of 13 fields a part, the angle signed.
TEST(CliWrite, ExportsBecomeTheHousesFileInOneJob)
{
    struct row {
        const char* name;
        std::string file;  // the export
        std::vector<std::string> options;
        std::string job;
        std::string want;
        std::string yy1;   // the YY1 file's rows, written by the same job with neoden-yy1
    };
    const std::string yy1_head =
        "NEODEN,YY1,P&P FILE,,,,,,,,,,,\r\n,,,,,,,,,,,,,\r\n"
        "PanelizedPCB,UnitLength,0,UnitWidth,0,Rows,1,Columns,1,\r\n,,,,,,,,,,,,,\r\n"
        "Fiducial,1-X,0,1-Y,0,OverallOffsetX,0,OverallOffsetY,0,\r\n,,,,,,,,,,,,,\r\n"
        "NozzleChange,OFF,BeforeComponent,1,Head1,Drop,Station1,PickUp,Station1,\r\n"
        "NozzleChange,OFF,BeforeComponent,1,Head2,Drop,Station2,PickUp,Station2,\r\n"
        "NozzleChange,OFF,BeforeComponent,1,Head3,Drop,Station3,PickUp,Station3,\r\n"
        "NozzleChange,OFF,BeforeComponent,1,Head4,Drop,Station4,PickUp,Station4,\r\n,,,,,,,,,,,,,\r\n"
        "Designator,Comment,Footprint,Mid X,Mid Y,Rotation,Head,FeederNo,Mount Speed (%),"
        "Pick Height(mm),Place Height(mm),Mode,Skip\r\n";
    const std::string easyeda_utf8 =
        "\"Designator\"\t\"Footprint\"\t\"Mid X\"\t\"Mid Y\"\t\"Rotation\"\t\"Layer\"\r\n"
        "\"U6\"\t\"QFN-48\"\t\"57.15\"\t\"18.415\"\t\"90\"\t\"T\"\r\n"
        "\"R1\"\t\"R0603\"\t\"10\"\t\"20\"\t\"0\"\t\"B\"\r\n";
    std::string easyeda = "\xFF\xFE";  // UTF-16 with its mark, as the tool writes it
    for (char c : easyeda_utf8) {
        easyeda += c;
        easyeda += '\0';
    }
    const row rows[] = {
        // R1: x 100 - 150 = -50; the angle 180 - 270 = -90, in [0, 360) 270.
        {"KiCad CSV",
         "Ref,Val,Package,PosX,PosY,Rot,Side\r\n"
         "\"C1\",\"100nF\",\"C_0402\",148.5,-97.25,90,top\r\n"
         "\"R1\",\"10k\",\"R_0402\",150,-99,270,bottom\r\n",
         {"--csv", "--header"},
         "convert\n--where Side=bottom mirror PosX,PosY,Rot,100,0,0\nwrite jlc,Ref,PosX,PosY,Rot,Side\n",
         "Designator,Mid X,Mid Y,Layer,Rotation\r\n"
         "C1,148.5000mm,-97.2500mm,Top,90.0000\r\n"
         "R1,-50.0000mm,-99.0000mm,Bottom,270.0000\r\n",
         // Comment from Val, Footprint from Package; 270 is -90 signed.
         "C1,100nF,C_0402,148.50,-97.25,90.00,1,1,100,0,0,1,0\r\n"
         "R1,10k,R_0402,-50.00,-99.00,-90.00,1,1,100,0,0,1,0\r\n"},
        // In mil, each cell with its unit: 1000 mil is 25.4 mm; R1's -250 mil is -6.35 mm,
        // mirrored about 0 to 6.35; its 270 degrees to 180 - 270 = -90, that is 270.
        {"Altium text in mil",
         "Altium Designer Pick and Place Locations\r\n\r\nUnits used: mil\r\n\r\n"
         "Designator Comment Layer       Footprint Center-X(mil) Center-Y(mil) Rotation\r\n"
         "C1         \"100nF\" TopLayer    C0603     1000mil       500mil        90\r\n"
         "R1         \"10k\"   BottomLayer R0603     -250mil       2000mil       270\r\n",
         {"--skip-to", "Designator", "--aligned", "--header"},
         "convert\n"
         "--scale mil:mm --where Layer=BottomLayer mirror Center-X(mil),Center-Y(mil),Rotation,0,0,0\n"
         "write jlc,Designator,Center-X(mil),Center-Y(mil),Rotation,Layer\n",
         "Designator,Mid X,Mid Y,Layer,Rotation\r\n"
         "C1,25.4000mm,12.7000mm,Top,90.0000\r\n"
         "R1,6.3500mm,50.8000mm,Bottom,270.0000\r\n",
         "C1,100nF,C0603,25.40,12.70,90.00,1,1,100,0,0,1,0\r\n"
         "R1,10k,R0603,6.35,50.80,-90.00,1,1,100,0,0,1,0\r\n"},
        // R1 on layer B: x 40 - 10 = 30, the angle 180 - 0 = 180.
        {"EasyEDA, UTF-16", easyeda, {"--csv", "--header"},
         "convert\n--where Layer=B mirror \"Mid X,Mid Y,Rotation,40,0,0\"\n"
         "write \"jlc,Designator,Mid X,Mid Y,Rotation,Layer\"\n",
         "Designator,Mid X,Mid Y,Layer,Rotation\r\n"
         "U6,57.1500mm,18.4150mm,Top,90.0000\r\n"
         "R1,30.0000mm,20.0000mm,Bottom,180.0000\r\n",
         // No column of values: Comment empty. 18.415 is 18.41499999... in binary.
         "U6,,QFN-48,57.15,18.41,90.00,1,1,100,0,0,1,0\r\n"
         "R1,,R0603,30.00,20.00,180.00,1,1,100,0,0,1,0\r\n"},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("export.txt", r.file);
        dir.write("cpl.job", r.job);
        std::vector<std::string> args = r.options;
        args.insert(args.end(), {"job", "cpl.job", "export.txt", "cpl.csv"});
        run_result run = dir.run(args);
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, "") << r.name;
        EXPECT_EQ(dir.exists("cpl.csv") ? dir.read("cpl.csv") : "(none)", r.want) << r.name;
        std::string job = r.job;
        job.replace(job.find("jlc,"), 4, "neoden-yy1,");
        dir.write("yy1.job", job);
        args.back() = "yy1.csv";
        args[args.size() - 3] = "yy1.job";
        run = dir.run(args);
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        std::string yy1 = dir.exists("yy1.csv") ? dir.read("yy1.csv") : "(none)";
        EXPECT_EQ(yy1, yy1_head + r.yy1) << r.name;
        // Read back as described: 13 fields in the header and in every row after it.
        std::size_t header = yy1.find("\r\nDesignator,");
        if (header == std::string::npos)
            continue;  // no file, or not this one: said above
        for (std::size_t at = header + 2, end; at < yy1.size(); at = end + 2) {
            end = std::min(yy1.find("\r\n", at), yy1.size());
            std::string line = yy1.substr(at, end - at);
            std::size_t fields = 1, quoted = 0;
            for (char c : line)
                quoted ^= c == '"', fields += c == ',' && !quoted;
            EXPECT_EQ(fields, 13u) << r.name << ": " << line;
        }
    }
}

TEST(CliWrite, WriteEndsAJob)
{
    workdir dir;
    dir.write("kicad.csv", "Ref,PosX,PosY,Rot,Side\r\nC1,1,2,0,top\r\n");
    dir.write("bad.job", "write jlc,Ref,PosX,PosY,Rot,Side\noffset PosX,PosY,Rot,1,1,0\n");
    run_result run = dir.run({"--csv", "--header", "job", "bad.job", "kicad.csv", "cpl.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, stderr_text("placetab: bad.job:1: write makes the file the job ends in, so it can "
                                   "only be the last step\n"));
}

TEST(CliWrite, SplitWritesAFilePerValueBesideOutput)
{
    workdir dir;
    dir.write("in.txt", board);
    // top and TOP are one value, as 2001 compares them: its first spelling names the file.
    run_result run = dir.run({"--header", "--split", "Side", "write", "in.txt", "cpl.csv",
                              "jlc,Ref,PosX,PosY,Rot,Side"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"cpl-Bottom.csv", "cpl-top.csv", "in.txt"}));
    EXPECT_EQ(dir.read("cpl-top.csv"), "Designator,Mid X,Mid Y,Layer,Rotation\r\n"
                                       "R1,1.2346mm,-2.5000mm,Top,90.0000\r\n"
                                       "U1,-0.0000mm,3.0000mm,Top,270.0000\r\n");
    EXPECT_EQ(dir.read("cpl-Bottom.csv"), "Designator,Mid X,Mid Y,Layer,Rotation\r\n"
                                          "C1,10.0000mm,20.0000mm,Bottom,270.0000\r\n");
    // As a job's last step, the same files; a job that fails writes none of them.
    workdir job;
    job.write("in.txt", board);
    job.write("a.job", "--split 6 write tsv,1,3,4,5,6\n");
    run = job.run({"--header", "job", "a.job", "in.txt", "out/pos.txt"});
    EXPECT_EQ(run.status, 1);  // no folder out/
    job.make_folder("out");
    job.write("out/pos-top.txt", "kept");
    job.write("b.job", "--split 6 write jlc,1,3,4,5,2\n");  // column 2 is no side the map holds
    run = job.run({"--header", "job", "b.job", "in.txt", "out/pos.txt"});
    EXPECT_EQ(run.status, 1) << job.describe(run);
    EXPECT_EQ(job.read("out/pos-top.txt"), "kept");
    run = job.run({"--header", "job", "a.job", "in.txt", "out/pos.txt"});
    EXPECT_EQ(run.status, 0) << job.describe(run);
    EXPECT_EQ(job.read("out/pos-Bottom.txt"),
              "Designator\tX\tY\tRotation\tSide\r\nC1\t10.000000\t20.000049\t270.000000\tBottom\r\n");
    EXPECT_FALSE(job.exists("out/pos.txt"));
    // Files beside a name, not a stream; and only write splits.
    run = dir.run({"--header", "--split", "Side", "write", "in.txt", "-", "tsv,1,3,4,5,6"});
    EXPECT_EQ(run.status, 1);
    run = dir.run({"--header", "--split", "Side", "offset", "in.txt", "o.txt", "3,4,5,0,0,0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, stderr_text("placetab: --split: only write writes one file per value; offset writes one\n"));
}

TEST(CliWrite, HelpListsTheShippedShapes)
{
    workdir dir;
    run_result run = dir.run({"help", "write"});
    EXPECT_EQ(run.status, 0);
    for (const shipped_shape& shape : shipped_shapes())
        EXPECT_NE(run.out.find(std::string("  ") + shape.name + " "), std::string::npos) << shape.name;
}

}  // namespace
