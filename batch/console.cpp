/*
 * Writes the program's complaints to standard error and maps run outcomes to exit statuses.
 * WorseStatus keeps the larger of two statuses, so a table's rows combine into the highest one.
 */
#include "batch/console.h"

#include "platform/utf8.h"

namespace nelin {
namespace {

constexpr std::string_view ProgramName = "nelin-batch";

} // namespace

void Complain(Console& console, std::string_view message)
{
    console.Err(std::string(ProgramName) + ": " + ShownOnTerminal(message) + "\n");
}

ExitStatus StatusOf(BatchOutcome outcome)
{
    switch (outcome) {
    case BatchOutcome::Ok:
        return ExitOk;
    case BatchOutcome::Fault:
        return ExitFault;
    case BatchOutcome::File:
        return ExitFileError;
    case BatchOutcome::Range:
    case BatchOutcome::Conversion:
        break;
    }
    // Range, Conversion and any value outside the enum give ExitBadInput.
    return ExitBadInput;
}

ExitStatus WorseStatus(ExitStatus a, ExitStatus b)
{
    return a > b ? a : b;
}

} // namespace nelin
