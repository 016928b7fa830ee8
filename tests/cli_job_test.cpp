// A job's steps in one run against the same steps as commands one after another, on
// intermediate files; and what a job file may and may not say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "workdir.h"

namespace {

using words = std::vector<std::string>;

// True when PLACETAB_RUNNER is set and not empty. An unset variable gives a null pointer, so that
// is tested before the first character is read. The multi-core test uses the answer to leave out
// its one-core runs.
bool windows_build()
{
    const char* runner = std::getenv("PLACETAB_RUNNER");
    return runner && *runner;
}

// A step as a job line says it and as a command line runs it: options, word, parameters.
struct chain_step {
    // Each element is one argument of the command line. An option's value is an element of its
    // own, as in {"--where", "Side=top"}.
    words options;
    std::string word;
    std::string params;  // empty for keep and drop
};

// Writes options, word and parameters with one space between them. An option with a space in it
// gets double quotes so that the job reads it as one word; a quote inside an option is not
// escaped. The parameters go in unquoted, which plot relies on: "pic1.svg X,Y,Rot" has to arrive
// as two words, and a list with a space in a column name must bring its own quotes.
std::string job_line(const chain_step& s)
{
    std::string line;
    for (const std::string& o : s.options)
        line += (o.find(' ') != std::string::npos ? "\"" + o + "\"" : o) + " ";
    line += s.word;
    if (!s.params.empty())
        line += " " + s.params;
    return line;
}

struct random_job {
    // The whole text of in.txt, line ends included; run_both writes it out unchanged.
    std::string table;
    words table_options;  // before the word, for the input (and --header, comments, for all)
    std::vector<chain_step> steps;
};

// A table of parts with a few quirks (cells that are not numbers, short rows, comments), and
// a chain of steps by name or by number, chosen or not by --where.
random_job make_job(std::mt19937& random, std::size_t rows)
{
    // Gives 0 to n - 1, so n must be above 0. Everything random here comes from the one generator
    // the caller passes, so adding or removing a pick changes every table and chain made after it.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    random_job job;
    // Two tables in three have a header. The flag goes in as the first option, and
    // SameBytesOnEveryCoreAndOnOne looks for it at index 0.
    bool header = pick(3) != 0;
    int comments = pick(3);  // none, passed, skipped
    if (header)
        job.table_options.push_back("--header");
    if (comments == 1)
        job.table_options.push_back("--pass-comments");
    if (comments == 2)
        job.table_options.push_back("--skip-comments");
    const char* sides[] = {"top", "bottom", "TOP", "Bottom"};
    const char* packages[] = {"0402", "0603", "SOT23", "QFN-32"};
    // The order of these names fixes the numbers passed to column() below: Ref 1, X 2, Y 3, Rot 4,
    // Side 5, Pkg 6. Change the two together.
    if (header)
        job.table += "Ref\tX\tY\tRot\tSide\tPkg\r\n";
    for (std::size_t i = 0; i < rows; ++i) {
        // Comment lines are written only when an option says how to treat them; under neither
        // option a "#" line would be one more row of data.
        if (comments != 0 && pick(10) == 0)
            job.table += "# note " + std::to_string(i) + "\r\n";
        // One cell in twenty is the text "x". Otherwise the whole part runs from -10000 to 9999
        // and the fraction is not padded: picks of 250 and 7 give "-9750.7", not "-9750.007".
        std::string x = pick(20) == 0 ? "x" : std::to_string(pick(20000) - 10000) + "." + std::to_string(pick(1000));
        std::string y = std::to_string(pick(20000) - 10000) + "." + std::to_string(pick(100));
        // One angle in twenty is an empty cell; the others are whole degrees from -360 to 359, so
        // negative angles and more than half a turn both occur.
        std::string a = pick(20) == 0 ? "" : std::to_string(pick(720) - 360);
        job.table += "R" + std::to_string(i) + "\t" + x + "\t" + y + "\t" + a;
        // One row in fifteen stops after its angle. Such a row has no Side for --where or
        // --color-by to look at and no Pkg for turn to match.
        if (pick(15) != 0)
            job.table += std::string("\t") + sides[pick(4)] + "\t" + packages[pick(4)];
        job.table += "\r\n";
    }
    // With a header, three references in four are by name and the rest by number, so one list can
    // mix both, such as "X,3,Rot". Without a header there is no name to find, and the number is
    // used.
    auto column = [&](const char* name, int number) {
        return header && pick(4) != 0 ? std::string(name) : std::to_string(number);
    };
    // From "-100.0" to "99.9", with one digit after the point.
    auto number = [&] { return std::to_string(pick(200) - 100) + "." + std::to_string(pick(10)); };
    int count = 1 + pick(5);
    for (int k = 0; k < count; ++k) {
        chain_step s;
        // Half of the steps start out with a --where. The value may be "TOP" or "Bottom" while the
        // cells hold any of the four spellings, so letter case comes into the comparison too.
        if (pick(2) == 0)
            s.options = {"--where", column("Side", 5) + "=" + sides[pick(4)]};
        std::string point = column("X", 2) + "," + column("Y", 3) + "," + column("Rot", 4);
        // Cases 0 to 4 and 7 are one step each; 5 and 6 both fall to default, so keep or drop
        // comes up two times in eight.
        switch (pick(8)) {
        case 7:
            // The step's number is in the picture's name, so two plots in one job write two files
            // and neither is the job's input or output.
            s.word = "plot";
            // The picture's name, then its columns.
            s.params = "pic" + std::to_string(k + 1) + ".svg " + point + (pick(2) == 0 ? "," + column("Ref", 1) : "");
            if (pick(3) == 0)
                s.options.insert(s.options.end(), {"--color-by", column("Side", 5)});
            break;
        case 0:
            s.word = "offset";
            s.params = point + "," + number() + "," + number() + ",0";
            break;
        case 1:
            s.word = "rotation";
            s.params = point + ",0,0," + number();
            if (pick(3) == 0)
                s.options.insert(s.options.end(), {"--about", number() + "," + number()});
            break;
        case 2:
            s.word = "mirror";
            s.params = point + "," + number() + "," + number() + "," + number();
            if (pick(3) == 0)
                s.options.insert(s.options.end(), {"--scale", "0.0254"});
            break;
        case 3:
            s.word = "turn";
            // rules.txt is named without a folder: run_both has to write it where both the job and
            // the turn command will look for it.
            s.params = column("Rot", 4) + "," + column("Pkg", 6) + ",rules.txt";
            break;
        case 4:
            s.options.clear();  // panel takes no --where
            s.word = "panel";
            s.params = column("X", 2) + "," + column("Y", 3) + "," + column("Ref", 1) + "," +
                       std::to_string(1 + pick(2)) + "," + std::to_string(1 + pick(2)) + ",50,40";
            break;
        default:
            // keep is refused without a --where, as BadJobsFailBeforeAnyOutputNamingTheLine shows,
            // so a step that drew none above is given one here.
            if (s.options.empty())
                s.options = {"--where", column("Side", 5) + "=top"};
            s.word = pick(2) == 0 ? "keep" : "drop";
            break;
        }
        job.steps.push_back(s);
    }
    return job;
}

// The job's output, and the same steps' as commands one after another.
struct both_ways {
    // last is the latest command the chain ran. As the chain stops at the first failure, a status
    // of 0 here means that every command succeeded.
    run_result job, last;
    // "(none)" stands for a file that was not written, so a missing output does not compare equal
    // to an empty one.
    std::string job_output, chain_output;
    std::vector<std::pair<std::string, std::string>> pictures;  // the job's, plot's
};

// Runs the job first and then the chain, both in dir, where they share in.txt and rules.txt. The
// starter, such as taskset and its arguments, goes before the job's command only; the commands of
// the chain run without it.
both_ways run_both(const workdir& dir, const random_job& j, const words& starter = {})
{
    // Of the packages make_job uses, 0402 matches the first rule and SOT23 the second, while 0603
    // and QFN-32 match none, so turn meets rows with and without a rule.
    dir.write("rules.txt", "04*\t90\nSOT*\t-90\n# the rest as drawn\n");
    dir.write("in.txt", j.table);
    std::string text = "# made by the test\n";
    for (const chain_step& s : j.steps)
        text += job_line(s) + "\n";
    dir.write("chain.job", text);
    both_ways r;
    // The table's options have to stand before the word job; on a step's own line they are an
    // error.
    words args = j.table_options;
    args.insert(args.end(), {"job", "chain.job", "in.txt", "job-out.txt"});
    r.job = dir.run_under(starter, args);
    r.job_output = dir.exists("job-out.txt") ? dir.read("job-out.txt") : "(none)";
    // The table's options: all for the first command; --header and the comments' for the rest.
    std::string from = "in.txt";
    // Each command reads the file the one before it wrote. For offset, plot, mirror the files are
    // in.txt to step1.txt, then a picture drawn from step1.txt, then step1.txt to step3.txt: plot
    // writes no table, so step2.txt never exists.
    for (std::size_t k = 0; k < j.steps.size(); ++k) {
        const chain_step& s = j.steps[k];
        std::string to = "step" + std::to_string(k + 1) + ".txt";
        words a;
        for (const std::string& o : j.table_options)
            if (k == 0 || o == "--header" || o == "--pass-comments" || o == "--skip-comments")
                a.push_back(o);
        a.insert(a.end(), s.options.begin(), s.options.end());
        if (s.word == "plot") {
            // plot draws the table as it stands, named as the job's input is; the rows go on.
            workdir drawn;
            // A folder of its own lets the table be called in.txt without overwriting the job's
            // input, and keeps plot's picture from replacing the one of the same name that the job
            // has already left in dir.
            drawn.write("in.txt", dir.read(from));
            // Cuts at the first space: "pic2.svg X,Y,Rot" becomes the picture pic2.svg and the
            // list X,Y,Rot, which the plot command takes as two arguments.
            std::string picture = s.params.substr(0, s.params.find(' '));
            a.insert(a.end(), {"plot", "in.txt", picture, s.params.substr(s.params.find(' ') + 1)});
            r.last = drawn.run(a);
            // Both pictures are read into strings now, because the folder drawn belongs to this
            // pass of the loop alone.
            r.pictures.push_back({dir.exists(picture) ? dir.read(picture) : "(none)",
                                  drawn.exists(picture) ? drawn.read(picture) : "(none)"});
            if (r.last.status != 0)
                break;
            continue;
        }
        a.insert(a.end(), {s.word, from, to});
        // keep and drop have no parameters. An empty string pushed here would still reach the
        // command as an extra argument.
        if (!s.params.empty())
            a.push_back(s.params);
        r.last = dir.run(a);
        // from moves on only after a success, so after a failure chain_output is the table the
        // failed command was given, and the status in last is what tells.
        if (r.last.status != 0)
            break;
        from = to;
    }
    r.chain_output = dir.exists(from) ? dir.read(from) : "(none)";
    return r;
}

// Text for a failure message: the table's options and then each step in brackets as its job line,
// such as "--header job: [offset X,Y,Rot,1.5,2.0,0] [--where Side=top keep]", enough to run the
// chain by hand.
std::string described(const random_job& j)
{
    std::string text;
    for (const std::string& o : j.table_options)
        text += o + " ";
    text += "job:";
    for (const chain_step& s : j.steps)
        text += " [" + job_line(s) + "]";
    return text;
}

TEST(CliJob, SameBytesAsTheStepsOneAfterAnother)
{
    // The seed is fixed, so a failing round comes back on the next run. The rounds share the
    // generator: a round depends on all the picks made before it.
    std::mt19937 random(2026);
    for (int round = 0; round < 24; ++round) {
        workdir dir;
        // Between 1 and 30 rows, so a table may hold a single row, and keep or drop may leave
        // none.
        random_job j = make_job(random, 1 + random() % 30);
        both_ways r = run_both(dir, j);
        EXPECT_EQ(r.last.status, 0) << described(j) << "\n" << dir.describe(r.last);
        EXPECT_EQ(r.job.status, 0) << described(j) << "\n" << dir.describe(r.job);
        EXPECT_EQ(r.job_output, r.chain_output) << described(j);
        for (const auto& [job_picture, plot_picture] : r.pictures)
            EXPECT_EQ(job_picture, plot_picture) << described(j);
    }
}

// Rows wider than 64 columns, whose steps change columns that are the same modulo 64 (2
// and 66), the latest step's cell winning in each.
TEST(CliJob, WideRowsKeepEachColumnsLatestCell)
{
    std::mt19937 random(64);
    random_job j;
    for (int row = 0; row < 40; ++row) {
        for (int column = 1; column <= 70; ++column) {
            if (column > 1)
                j.table += "\t";
            // True for columns 2 to 4 and 66 to 68, the x, y and angle cells the steps work on.
            // Column 69 is also 5 modulo 64 but holds plain text: only column 5 has the side.
            bool number = column % 64 >= 2 && column % 64 <= 4;
            j.table += number ? std::to_string(random() % 2000) + "." + std::to_string(random() % 100)
                              : column == 5 ? (random() % 2 ? "top" : "bottom") : "c" + std::to_string(column);
        }
        j.table += "\n";
    }
    // Column 66 is written by the mirror on top rows, then by the rotation and the panel, while
    // column 2 is written by the two offsets. The rotation takes x from 66 but y from 3, so it
    // needs the latest cells of both groups at once. Mixing up 2 and 66 would change the output.
    j.steps = {{{}, "offset", "2,3,4,1.5,-2,0"},
               {{"--where", "5=top"}, "mirror", "66,67,68,10,0,0"},
               {{}, "rotation", "66,3,68,0,0,30"},
               {{}, "offset", "2,67,4,0,0,45"},
               {{}, "panel", "66,3,1,2,1,50,0"}};
    workdir dir;
    both_ways r = run_both(dir, j);
    EXPECT_EQ(r.last.status, 0) << dir.describe(r.last);
    EXPECT_EQ(r.job.status, 0) << dir.describe(r.job);
    EXPECT_EQ(r.job_output, r.chain_output) << described(j);
}

// Zeros of either sign handed from step to step: each step gives the bytes its command
// gives the file the step before wrote (a panel's first board adds its place, 0, as the
// boards after it add theirs).
TEST(CliJob, SignedZerosAsTheCommandsGiveThem)
{
    random_job j;
    j.table = "R1\t-0\t-0.0\t-0\nR2\t0\t-0.000000\t180\nR3\t-0.5\t0.5\t-0\n";
    // One board, two boards, and two by two with steps of -0, so that the place added to a cell is
    // a zero of either sign.
    for (const char* panel : {"2,3,1,1,1,0,0", "2,3,1,2,1,0,0", "2,3,1,2,2,-0,-0"}) {
        // In floating point -0 + -0 stays -0 while -0 + 0 is 0, so a step that leaves out an
        // addition of zero can change a sign in the output. The panel comes twice, once with a
        // step after it and once as the last step.
        j.steps = {{{}, "offset", "2,3,4,-0,-0,0"},
                   {{}, "mirror", "2,3,4,-0,-0,0"},
                   {{}, "panel", panel},
                   {{}, "rotation", "2,3,4,0,0,0"},
                   {{}, "panel", panel}};
        workdir dir;
        both_ways r = run_both(dir, j);
        EXPECT_EQ(r.job.status, 0) << dir.describe(r.job);
        EXPECT_EQ(r.job_output, r.chain_output) << described(j);
    }
}

// Angles on the ends of the steps of 360 and beside them, turned step after step (the
// digits of one step's cells read by the next in a job, its text in the commands): the
// job's bytes are the commands', with turns that are exact decimals and one that is not.
TEST(CliJob, AnglesOnTheEndsAsTheCommandsGiveThem)
{
    random_job j;
    const char* angles[] = {"-180", "0", "-0", "90", "180", "270", "360", "540", "-360",
                            "179.999999", "180.000001", "-179.5", "719.999999", "89.5", "1e2"};
    // Fifteen angles by three keys make 45 rows. 04A and SOT2 match the two rules of rules.txt and
    // R1 matches none. Row 1 is P1, 1.25, -1.5, -180, B, 04A; odd rows are on side B, and as there
    // are three keys, each key gets both sides.
    int row = 0;
    for (const char* a : angles)
        for (const char* key : {"04A", "SOT2", "R1"}) {
            ++row;
            j.table += "P" + std::to_string(row) + "\t" + std::to_string(row % 7) + ".25\t-" +
                       std::to_string(row % 5) + ".5\t" + a + "\t" + (row % 2 ? "B" : "T") + "\t" +
                       key + "\n";
        }
    // 0.1234567 has seven decimals and cells are written with six. Added to an angle of 0 it is
    // written as 0.123457, and that is what the next command reads, so a job that handed on the
    // unrounded angle could drift from the commands.
    for (const char* da : {"-0.5", "90", "0.1234567"}) {
        std::string turn = std::string("2,3,4,0,0,") + da;
        j.steps = {{{}, "offset", "2,3,4,0.5,-0.25,0"},
                   {{"--where", "5=B"}, "mirror", "2,3,4,1,0," + std::string(da)},
                   {{}, "turn", "4,6,rules.txt"},
                   {{}, "rotation", turn},
                   {{}, "mirror", "2,3,4,-0,0,180"},
                   {{}, "turn", "4,6,rules.txt"},
                   {{}, "panel", "2,3,1,1,1,0,0"}};
        workdir dir;
        both_ways r = run_both(dir, j);
        EXPECT_EQ(r.job.status, 0) << dir.describe(r.job);
        EXPECT_EQ(r.job_output, r.chain_output) << described(j);
    }
}

// A table large enough to run on every core, and on one (where the build lets a test say so).
TEST(CliJob, SameBytesOnEveryCoreAndOnOne)
{
    std::mt19937 random(47);
    for (int round = 0; round < 2; ++round) {
        workdir dir;
        random_job j = make_job(random, 140000);
        // A panel of one board at 0,0 is put in front of the random steps. It names its columns
        // only when make_job gave the table a header, which is seen from --header being the first
        // option.
        j.steps.insert(j.steps.begin(), {{}, "panel", j.table_options.empty() || j.table_options[0] != "--header"
                                                          ? "2,3,1,1,1,0,0"
                                                          : "X,Y,Ref,1,1,0,0"});
        // More than 5 MiB, or 5242880 bytes. This guards the point of the test: if make_job's rows
        // became shorter, a small table could pass without being shared among cores.
        ASSERT_GT(j.table.size(), std::size_t{5} << 20);
        both_ways all = run_both(dir, j);
        EXPECT_EQ(all.job.status, 0) << dir.describe(all.job);
        EXPECT_EQ(all.job_output, all.chain_output) << described(j);
        for (const auto& [job_picture, plot_picture] : all.pictures)
            EXPECT_EQ(job_picture, plot_picture) << described(j);
        if (windows_build())
            continue;  // one core is the Linux build's affinity; the Windows one runs on all
        // taskset pins the job to processor 0. The same table and steps run again in the same
        // folder, so the files of the first run are replaced; its results are already held as
        // strings in all.
        both_ways one = run_both(dir, j, {"taskset", "-c", "0"});
        EXPECT_EQ(one.job.status, 0) << dir.describe(one.job);
        EXPECT_EQ(one.job_output, all.job_output) << described(j);
        // Each list ends early if its chain stopped at a failure, so the index is held within
        // both. The first of each pair is the job's picture, which sets one core against all.
        for (std::size_t k = 0; k < one.pictures.size() && k < all.pictures.size(); ++k)
            EXPECT_EQ(one.pictures[k].first, all.pictures[k].first) << described(j);
    }
    // The skip comes after the loop, so on Windows the comparison with the commands has still been
    // made in both rounds.
    if (windows_build())
        GTEST_SKIP() << "one core: the Windows build under Wine has no affinity a test can set";
}

// The first and the last step, alone, give what their commands give.
TEST(CliJob, ConvertAndWriteAsStepsGiveTheirCommandsBytes)
{
    struct row {
        const char* name;
        std::vector<std::string> options;
        std::string step;
        std::vector<std::string> command;  // writing b.out
        std::string output;                // what the job and the command write
    };
    const row rows[] = {
        {"convert under --csv", {"--csv", "--header"}, "convert", {"1001", "in.txt,b.out,"}, ""},
        {"convert with separators", {}, "convert \";\"", {"1001", "in.txt,b.out,;"}, ""},
        {"convert --aligned", {"--aligned"}, "convert", {"1001", "in.txt,b.out,"}, ""},
        {"write jlc", {"--header"}, "write jlc,1,2,3,4,5", {"write", "tab.txt", "b.out", "jlc,1,2,3,4,5"}, ""},
        {"write --split", {"--header"}, "--split 5 write tsv,1,2,3,4,5",
         {"--split", "5", "write", "tab.txt", "b.out", "tsv,1,2,3,4,5"}, "-top"},
    };
    for (const row& r : rows) {
        workdir dir;
        // in.txt has what convert must take apart: quotes, spaces around a field, a semicolon, and
        // a line with spaces only between its fields. tab.txt has a y that is not a number and an
        // angle of 400.
        dir.write("in.txt", "Ref,X,Y\r\n\"R1\", 1 ,2;x\r\nC1 C2  3 4\r\n");
        dir.write("tab.txt", "Ref\tX\tY\tRot\tSide\r\nR1\t1.5\t2\t-90\ttop\r\nR2\t3\tx\t400\tbottom\r\n");
        std::string input = r.command.front() == "1001" ? "in.txt" : "tab.txt";
        std::vector<std::string> job = r.options;
        job.insert(job.end(), {"job", "-e", r.step, input, "a.out"});
        run_result by_job = dir.run(job);
        std::vector<std::string> command = r.options;
        command.insert(command.end(), r.command.begin(), r.command.end());
        run_result by_command = dir.run(command);
        // The two statuses need only be equal. The job writes a.out and the command b.out, so
        // neither can pass on the other's file.
        EXPECT_EQ(by_job.status, by_command.status) << r.name << "\n" << dir.describe(by_job);
        // The suffix goes before the extension: "-top" gives a-top.out and b-top.out, the names
        // --split makes from a.out and b.out.
        std::string a = "a" + r.output + ".out", b = "b" + r.output + ".out";
        EXPECT_EQ(dir.exists(a) ? dir.read(a) : "(none)", dir.exists(b) ? dir.read(b) : "(none)") << r.name;
    }
}

TEST(CliJob, ColumnsByNameAreTheHeaderAtThatStep)
{
    // 1001 makes the header TAB-separated; the step after finds its names there.
    workdir dir;
    // The names with a space are why the job line below quotes its list. Under --csv the line of
    // spaces leaves no row, so R2 comes straight after R1 in the expected output.
    dir.write("in.csv", "Designator,Mid X,Mid Y,Rotation\r\nR1,1,2,90\r\n   \r\nR2,3,4,0\r\n");
    dir.write("a.job", "convert\n--where Designator=R1 offset \"Mid X,Mid Y,Rotation,10,20,0\"\n");
    run_result r = dir.run({"--csv", "--header", "job", "a.job", "in.csv", "out.txt"});
    EXPECT_EQ(r.status, 0) << dir.describe(r);
    // Only R1 is chosen: 1 + 10 and 2 + 20 are written with six decimals, and its angle too
    // although 0 is added. R2 keeps its cells as they were, "3" and not "3.000000".
    EXPECT_EQ(dir.read("out.txt"), "Designator\tMid X\tMid Y\tRotation\r\n"
                                   "R1\t11.000000\t22.000000\t90.000000\r\nR2\t3\t4\t0\r\n");
    // A line of spaces becomes an empty row in 1001's separators reading: the steps after
    // end the table there, as the next command would reading 1001's output.
    dir.write("b.job", "convert\noffset 2,3,4,1,1,0\n");
    // Without --csv the second line becomes an empty row, and R2 after it is missing from the
    // output below.
    dir.write("in.txt", "R1,1,2,3\n  \nR2,4,5,6\n");
    r = dir.run({"job", "b.job", "in.txt", "out.txt"});
    EXPECT_EQ(r.status, 0) << dir.describe(r);
    EXPECT_EQ(dir.read("out.txt"), "R1\t2.000000\t3.000000\t3.000000\r\n");
    EXPECT_NE(r.err.find("placetab: b.job:1: in.txt: warning: line 2 became an empty row here"),
              std::string::npos)
        << r.err;
}

TEST(CliJob, WarningsNameTheStepAndTheInputLine)
{
    workdir dir;
    dir.write("in.txt", "Ref\tX\tY\tRot\tPkg\r\nR1\t1\t2\t0\t0402\r\nR2\tx\t2\t0\t0603\r\n");
    // This file is a decoy in the folder the program runs in. Were it used in place of
    // jobs/rules.txt, R1 would be turned to 90 and R2 would match no rule.
    dir.write("rules.txt", "04*\t90\n");
    dir.make_folder("jobs");
    // The rules are found beside the job file.
    dir.write("jobs/rules.txt", "06*\t-90\n");
    dir.write("jobs/a.job", "# two steps\n\noffset X,Y,Rot,1,1,0\nturn Rot,Pkg,rules.txt\n");
    run_result r = dir.run({"--header", "job", "jobs/a.job", "in.txt", "out.txt"});
    EXPECT_EQ(r.status, 0) << dir.describe(r);
    // R2's "x" counts as 0 and becomes 1; its angle is 0 - 90, written as 270. R1 matches no 06*
    // rule and keeps 0.
    EXPECT_EQ(dir.read("out.txt"), "Ref\tX\tY\tRot\tPkg\r\nR1\t2.000000\t3.000000\t0.000000\t0402\r\n"
                                   "R2\t1.000000\t3.000000\t270.000000\t0603\r\n");
    EXPECT_EQ(r.err,
              stderr_text("placetab: jobs/a.job:3: in.txt: warning: an x, y or angle cell is not a number, read as 0 "
              "or as its leading number: line 3, column 2, \"x\"\n"
              "placetab: jobs/a.job:4: in.txt: warning: a row matches no rule, so its angle is as it "
              "was: line 2, key \"0402\"\n"));
}

TEST(CliJob, APipelineReadsStandardInputAndWritesStandardOutput)
{
    workdir dir;
    dir.write("in.txt", "R1\t1\t2\t0\r\nR2\t3\t4\t0\r\n");
    // The same bytes arrive once from a file opened as standard input and once through a pipe,
    // which cannot be sized or rewound. In the call below, the "sh" after the script becomes $0,
    // and the program with its arguments becomes "$@".
    for (const char* feed : {"exec \"$@\" < in.txt", "cat in.txt | \"$@\""}) {
        run_result r = dir.run_under({"sh", "-c", feed, "sh"},
                                     {"job", "-e", "offset 2,3,4,1,1,0; mirror 2,3,4,0,0,0", "-", "-"});
        EXPECT_EQ(r.status, 0) << dir.describe(r);
        // R1 goes from x 1 to 2 and is mirrored to -2, y goes from 2 to 3, and the angle 0 becomes
        // 180.
        EXPECT_EQ(r.out, "R1\t-2.000000\t3.000000\t180.000000\r\nR2\t-4.000000\t5.000000\t180.000000\r\n")
            << feed;
    }
}

TEST(CliJob, BadJobsFailBeforeAnyOutputNamingTheLine)
{
    struct bad {
        const char* name;
        std::string job;
        std::string err;
    };
    const bad cases[] = {
        {"an unknown word", "offset X,Y,Rot,1,1,0\nmove X,Y\n",
         "a.job:2: \"move\" is no step; the steps are offset, rotation, mirror, turn, panel, "
         "plot, convert, keep, drop"},
        {"a picture that is the job's own output", "plot out.txt X,Y,Rot\n",
         "a.job:1: out.txt is a file the job reads or writes already: give the picture a name of its own"},
        {"a name the header at that step lacks", "offset X,Y,Angle,1,1,0\n",
         "a.job:1: in.txt: no column is named \"Angle\"; the header's names: \"Ref\", \"X\", \"Y\", \"Rot\""},
        {"convert after another step", "offset X,Y,Rot,1,1,0\nconvert\n",
         "a.job:2: convert reads the input's lines, so it can only be the first step"},
        {"parameters in two words", "offset X,Y,Rot, 1,1,0\n",
         "a.job:1: offset takes column_x,column_y,column_a,dx,dy,da in a job, as one word"},
        {"a table's option on a step", "--header offset X,Y,Rot,1,1,0\n",
         "a.job:1: --header: the table's options go before the word job and hold for every step"},
        {"an option the step cannot take", "--about 1,1 offset X,Y,Rot,1,1,0\n",
         "a.job:1: --about: only rotation turns about a point"},
        {"keep without --where", "keep\n", "a.job:1: keep: needs --where COLUMN=VALUE before its "
                                           "word: the rows it chooses"},
        {"a quote not closed", "offset \"X,Y,Rot,1,1,0\n", "a.job:1: a double quote is not closed on this line"},
        {"a rules file not there", "turn Rot,Ref,none.txt\n", "a.job:1: none.txt: "},
        {"no step at all", "# nothing yet\n\n", "a.job: the job has no step"},
        {"more steps than a job holds", [] {
             std::string many;
             // 101 lines, one above the limit, so the error names the first step too many.
             for (int k = 0; k < 101; ++k)
                 many += "offset X,Y,Rot,1,1,0\n";
             return many;
         }(),
         "a.job:101: a job has at most 100 steps"},
    };
    for (const bad& c : cases) {
        workdir dir;
        dir.write("in.txt", "Ref\tX\tY\tRot\r\nR1\t1\t2\t0\r\n");
        // OUTPUT exists beforehand, so a job that emptied or removed it before finding the error
        // would be caught.
        dir.write("out.txt", "kept");
        dir.write("a.job", c.job);
        run_result r = dir.run({"--header", "job", "a.job", "in.txt", "out.txt"});
        EXPECT_EQ(r.status, 1) << c.name << "\n" << dir.describe(r);
        // rfind from position 0 tests for a prefix: the text expected for none.txt ends after the
        // colon, and the reason that follows is left open.
        EXPECT_EQ(r.err.rfind("placetab: " + c.err, 0), 0u) << c.name << "\n" << r.err;
        // One line end means one message: a bad job stops at its first error and does not go on to
        // list more.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << "\n" << r.err;
        EXPECT_EQ(dir.read("out.txt"), "kept") << c.name;
    }
}

TEST(CliJob, TheFilesAJobReadsAreNeverItsOutput)
{
    workdir dir;
    dir.write("in.txt", "R1\t1\t2\t0\r\n");
    dir.write("rules.txt", "R*\t90\n");
    dir.write("a.job", "turn 4,1,rules.txt\n");
    // The job file, the rules its step reads and the input table, each given as OUTPUT in turn.
    // The bytes are compared as well as the status, since a refusal that came after opening the
    // file for writing would already have lost them.
    for (const char* output : {"a.job", "rules.txt", "in.txt"}) {
        std::string before = dir.read(output);
        run_result r = dir.run({"job", "a.job", "in.txt", output});
        EXPECT_EQ(r.status, 1) << output << "\n" << dir.describe(r);
        EXPECT_EQ(dir.read(output), before) << output;
    }
}

}  // namespace
