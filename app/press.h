#pragma once
// What one press of each button does, for every front end. The front end
// owns the run state and hands it in, with the texts of its fields and the
// state of its box; the press writes the log and the charts through their
// interfaces and returns how it ended, with the message to show. What the
// user typed, the numbers and the files end a press as its outcome; a press
// throws nothing for them.

#include "app/runs.h"
#include "model/parameters.h"
#include "output/output_log.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace nelin {

enum class PressOutcome {
    Ok,
    Range,      // a parameter out of range; nothing was changed
    Conversion, // a field text that is no number; the fields before it were stored
    Fault,      // a floating-point fault; what the press did before it stands
    File,       // a file that could not be written; the files before it stand
};

struct PressResult {
    PressOutcome outcome = PressOutcome::Ok;
    std::string message; // the error's message; empty for Ok and Range
    // The samples 0 ... lastSample belong to what the log and the charts
    // show after the press (sample 0 is the start, which no chart shows);
    // -1 when the press failed before it showed any.
    std::int32_t lastSample = -1;
    // True when the run state's buffers hold those samples complete, as
    // after a full run; otherwise CompletedSamples computes them.
    bool samplesComplete = false;
    // True when the press got past reading and checking the fields: it
    // wrote the log anew or went on with the walk.
    bool ran = false;
    // For Conversion, Range and a fault while the fields were read: the
    // field whose text or value failed.
    FieldText failedField = nullptr;
};

// "Vykresli": reads the fields into the run state, checks them, and shows
// the whole run.
PressResult PressFullRun(RunState& state, const ParameterFieldTexts& fields, bool diodeTicked, OutputLog& log,
                         const RunCharts& charts);

// "Krokuj": reads the fields into the run state, checks them, and shows the
// next sample of the walk.
PressResult PressStep(RunState& state, const ParameterFieldTexts& fields, bool diodeTicked, OutputLog& log,
                      const RunCharts& charts);

// "Pomoc": the help text in the log.
PressResult PressHelp(RunState& state, OutputLog& log);

// The samples 0 ... last that a press left shown, completed as a full run
// completes them: a walk's presses complete only the sample they show, so
// the others are computed again from the same parameters.
struct ShownSamples {
    std::unique_ptr<SampleBuffers> samples; // null when there is none
    std::int32_t last = -1;                 // -1: none
};
ShownSamples CompletedSamples(const RunState& state, const PressResult& press);

// The local date and time, as the names of saved files take them.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
using LocalTimeSource = std::function<LocalTime()>;

// "yyMMdd_HHmmss" and the suffix: "090507_140509graf1.bmp" for 7 May 2009,
// 14:05:09. The clock is read twice, first for the date and then for the
// time, so across midnight the two may come from different days.
std::string StampedFileName(std::string_view suffix, const LocalTimeSource& clock);

// The front end's side of "Ulož": the pictures of its charts, the text of
// its log, and the writing of a file.
class SaveTarget {
public:
    virtual ~SaveTarget() = default;
    // The BMP file of chart `number` (1 ... 4) as it stands.
    virtual std::string ChartPicture(int number) = 0;
    // The log's whole text in UTF-8, as the user sees it.
    virtual std::string LogText() = 0;
    // Creates or replaces the file. Throws FileError.
    virtual void WriteFile(const std::string& name, std::string_view bytes) = 0;
};

// "Ulož": the four chart pictures and then the log (code page 1250, CR LF),
// each under a name made right before it is written. The first file that
// fails ends the press and leaves the walk where it was; once all are
// written the next "Krokuj" starts a new walk.
PressResult PressSave(RunState& state, SaveTarget& target, const LocalTimeSource& clock);

} // namespace nelin
