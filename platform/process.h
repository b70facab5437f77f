#pragma once

#include <string>
#include <string_view>
#include <vector>

// Starting other programs from a whole command line, as the program's users
// write them ("zol shutdown", "\"/opt/my tool/run\" -x").
namespace platform {

// Starts the command line and does not wait for it. The first word names the
// program: looked for in the folder of the running executable first, then
// on PATH (a name with a slash is taken as a path). Nothing of ours is
// inherited: standard input, output and error are /dev/null;
// the child runs in a session of its own and is reaped when it ends, so it
// never lingers as a zombie. Returns false when nothing could be started.
bool startDetached(const std::string& commandLine);

// Runs the command line with standard input /dev/null and standard output and
// error captured; waits for it to end. Both streams are read together, so a
// tool that fills one of them first can't stall. Returns false (both byte
// strings empty) when it could not be started.
bool runCapturedBytes(const std::string& commandLine, std::string& out, std::string& err);

// Bytes in the character set of the user's locale (LC_CTYPE of the
// environment) as UTF-8; a byte that doesn't decode becomes U+FFFD.
std::string localeToUtf8(std::string_view bytes);

// The command line split into words by the Windows rules: blanks and tabs
// separate, double quotes group (and aren't kept), 2n backslashes before a
// quote give n backslashes and a grouping quote, 2n+1 give n backslashes and
// a literal quote, other backslashes are literal, "" inside quotes is a
// literal quote. The first word (the program) takes quotes but no escapes.
// An unbalanced quote runs to the end of the line.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

// The folder of the running executable, without a trailing slash.
std::string executableFolder();

// Where startDetached() would find `program`; empty when it is not found.
std::string findProgram(const std::string& program);

// The program that opens an address (its one argument) in the user's
// browser and ends with an error when none could be started; empty when
// there is none (the caller then asks the toolkit).
std::string addressOpener();

} // namespace platform
