// nelin-batch: the simulator without the window. main only wires the
// program to the process: its arguments, standard streams, signals and the
// module that draws pictures.
#include "batch/batch_program.h"
#include "batch/picture_module.h"
#include "platform/atomic_file.h"
#include "platform/byte_source.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopSignal = 0;

// The first SIGINT or SIGTERM asks the program to stop after the row at
// hand; a second ends it at once.
extern "C" void AskToStop(int signal)
{
    if (stopSignal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    stopSignal = signal;
}

class ProcessConsole : public nelin::Console {
public:
    void Out(std::string_view bytes) override { nelin::WriteStandardOutput(bytes); }
    void Err(std::string_view text) override
    {
        // Nothing is left to tell if standard error itself fails.
        while (!text.empty()) {
            const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return;
            text.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    bool ErrIsTerminal() const override { return ::isatty(STDERR_FILENO) == 1; }
    std::unique_ptr<nelin::ByteSource> OpenTable(const std::string& name) override
    {
        return std::make_unique<nelin::FileSource>(name);
    }
    void CatchStopSignals() override
    {
        struct sigaction action {};
        action.sa_handler = AskToStop;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    }
    int StopSignal() const override { return stopSignal; }
};

} // namespace

int main(int argc, char* argv[])
{
    // A file-size limit makes a write fail with its reason instead of
    // ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    ProcessConsole console;
    return nelin::RunProgram(std::vector<std::string>(argv + 1, argv + argc), console,
                             [](int width, int height) { return nelin::LoadRunPictures(width, height); });
}
