// A problem of a file is reported once per change of that problem.
#include "core/reported_file_problems.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/tests/temp_folder.h"

namespace orvanto {
namespace {

// The steps run in order against one record, so each result depends on those before it: the path
// spelled with "." counts as the same file, and after Clear the old problem text is new again.
TEST(ReportedFileProblemsTest, AProblemIsNewOnlyUntilItIsReported) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.File("CityData.txt");
    const std::filesystem::path other = folder.File("BioData.ini");
    std::ofstream(file) << "x\n";
    ReportedFileProblems reported;
    struct Step {
        const char* what;
        std::filesystem::path file;
        const char* problem;  // nullptr: the file was read without a problem
        bool isNew;
    };
    const Step steps[] = {
        {"first report", file, "line a", true},
        {"the same again", file, "line a", false},
        {"the same named another way", folder.Path() / "." / "CityData.txt", "line a", false},
        {"another file, the same lines", other, "line a", true},
        {"other lines", file, "line a\nline b", true},
        {"those again", file, "line a\nline b", false},
        {"the file mended", file, nullptr, false},
        {"the old problem back", file, "line a\nline b", true},
    };
    for (const Step& step : steps) {
        if (!step.problem) {
            // A step with no problem stands for a clean read, so Clear is called and nothing is
            // checked; its isNew value is never used.
            reported.Clear(step.file);
            continue;
        }
        EXPECT_EQ(reported.IsNew(step.file, step.problem), step.isNew) << step.what;
    }
}

TEST(ReportedFileProblemsTest, TheProcessHasOneRecord) {
    // OfProcess hands back the same object on each call, so equal addresses show one shared
    // record.
    EXPECT_EQ(&ReportedFileProblems::OfProcess(), &ReportedFileProblems::OfProcess());
}

}  // namespace
}  // namespace orvanto
