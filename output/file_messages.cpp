/*
 * Turns a FileError into the Slovak line the command line shows. FileErrorDetail picks a phrase
 * for the failed operation and appends SlovakReason of the error number. SlovakReason has its own
 * text for the common error numbers and falls back to SystemDescription for any other.
 */
#include "output/file_messages.h"

#include <cerrno>

namespace nelin {

std::string SlovakReason(int error)
{
    switch (error) {
    case ENOENT:
        return "taký súbor ani priečinok nie je";
    case EACCES:
    // EACCES and EPERM share one text, as EMFILE and ENFILE do below.
    case EPERM:
        return "prístup zamietnutý";
    case ENOSPC:
        return "na disku nie je miesto";
    case EDQUOT:
        return "kvóta disku je prekročená";
    case EFBIG:
        return "súbor by bol väčší, ako sa smie";
    case EROFS:
        return "systém súborov je len na čítanie";
    case EISDIR:
        return "je to priečinok";
    case ENOTDIR:
        return "časť cesty nie je priečinok";
    case EEXIST:
        return "už existuje";
    case ENAMETOOLONG:
        return "meno je príliš dlhé";
    case EIO:
        return "chyba vstupu a výstupu";
    case EMFILE:
    case ENFILE:
        return "priveľa otvorených súborov";
    default:
        break;
    }
    return SystemDescription(error);
}

std::string FileErrorDetail(const FileError& error)
{
    // Gives "súbor „path“ what: reason"; a Create on /tmp/a.csv failing with EACCES gives the
    // header's example.
    const auto about = [&error](const char* what) {
        return "súbor „" + error.Path() + "“ " + what + ": " + SlovakReason(error.Errno());
    };
    switch (error.Operation()) {
    case FileOperation::Other:
        break;
    case FileOperation::Create:
        return about("sa nedá vytvoriť");
    case FileOperation::Write:
        return about("sa nedá zapísať");
    case FileOperation::FlushToDisk:
        return about("sa nedá zapísať na disk");
    case FileOperation::Open:
        return about("sa nedá otvoriť");
    case FileOperation::Read:
        return about("sa nedá čítať");
    case FileOperation::Remove:
        return about("sa nedá zmazať");
    case FileOperation::ReadInput:
        // Standard input and output have no path, so these two name the stream instead of a file.
        return "štandardný vstup sa nedá čítať: " + SlovakReason(error.Errno());
    case FileOperation::WriteOutput:
        return "štandardný výstup sa nedá zapísať: " + SlovakReason(error.Errno());
    }
    // Other, and any value the switch does not list, falls back to the exception's own message.
    return error.what();
}

} // namespace nelin
