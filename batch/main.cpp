// nelin-batch: the simulator without the window. main only wires the
// program to the process: its arguments, standard streams and the module
// that draws pictures.
#include "batch/batch_program.h"
#include "batch/picture_module.h"
#include "platform/file_stream.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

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
    std::string In() override { return nelin::ReadWholeFile("-"); }
};

} // namespace

int main(int argc, char* argv[])
{
    // A file-size limit makes a write fail with its reason instead of
    // ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    ProcessConsole console;
    return nelin::RunProgram(std::vector<std::string>(argv + 1, argv + argc), console, nelin::LoadRunPictures);
}
