// The page's core natively: what each press does to the log and the
// charts, and the files of a save.
#include "web/page_core.h"

#include "app/parameter_fields.h"
#include "output/log_file.h"

#include <gtest/gtest.h>

namespace nelin {
namespace {

std::array<std::string, 7> Defaults()
{
    std::array<std::string, 7> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = std::string(ParameterFields[i].defaultText);
    return texts;
}

TEST(PageCore, PressesChangeTheLogAndTheCharts)
{
    PageCore page;
    LogChanges log;
    EXPECT_EQ(page.Press("Vykresli", Defaults(), false, log).outcome, PressOutcome::Ok);
    EXPECT_TRUE(log.cleared);
    EXPECT_EQ(log.lines.size(), 510u);
    for (int chart = 1; chart <= 4; ++chart) EXPECT_EQ(page.Chart(chart).Points().size(), 500u) << chart;

    LogChanges step;
    page.Press("Krokuj", Defaults(), false, step); // a new walk: the header and sample 1
    EXPECT_TRUE(step.cleared);
    EXPECT_EQ(step.lines.size(), 11u);
    LogChanges next;
    page.Press("Krokuj", Defaults(), false, next);
    EXPECT_FALSE(next.cleared);
    EXPECT_EQ(next.lines.size(), 1u);
    EXPECT_EQ(page.Chart(1).Points().size(), 2u);
    page.FieldChanged(); // starts the walk over
    LogChanges again;
    page.Press("Krokuj", Defaults(), false, again);
    EXPECT_TRUE(again.cleared);

    LogChanges none;
    EXPECT_EQ(page.Press("Ulož", Defaults(), false, none).outcome, PressOutcome::Ok);
    EXPECT_FALSE(none.cleared);
    EXPECT_TRUE(none.lines.empty());

    auto range = Defaults();
    range[0] = "2000";
    LogChanges unchanged;
    const PressResult result = page.Press("Vykresli", range, false, unchanged);
    EXPECT_EQ(result.outcome, PressOutcome::Range);
    EXPECT_EQ(MessageText(result), "Hodnota parametra je mimo rozsah!");
    EXPECT_FALSE(unchanged.cleared);
}

TEST(PageCore, SavesFourBitmapsAndTheLog)
{
    PageCore page;
    const std::string white(static_cast<std::size_t>(SavedChartWidth) * SavedChartHeight * 4, '\xFF');
    std::vector<SavedFile> files;
    const PressResult result =
        page.Save({white, white, white, white}, "Výstup\n", [] { return LocalTime{2009, 5, 7, 9, 5, 3}; }, files);
    ASSERT_EQ(result.outcome, PressOutcome::Ok);
    ASSERT_EQ(files.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(files[static_cast<std::size_t>(i)].name, "090507_090503graf" + std::to_string(i + 1) + ".bmp");
        EXPECT_EQ(files[static_cast<std::size_t>(i)].bytes.size(), 54u + 1200u * 350u);
    }
    EXPECT_EQ(files[4].name, "090507_090503.txt");
    EXPECT_EQ(files[4].bytes, LogFileBytes("Výstup\n"));
    // Pixels of another size are the view's error: the save stops before
    // any file, and the bindings show it in the error box.
    std::vector<SavedFile> none;
    EXPECT_THROW(page.Save({"", "", "", ""}, "", [] { return LocalTime{}; }, none), std::invalid_argument);
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace nelin
