// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/usertext.h"

#include <string>
#include <string_view>
#include <vector>

// Starting other programs from a whole command line, as the program's users
// write them ("zol shutdown", "\"/opt/my tool/run\" -x", "sh -c 'touch /tmp/x'").
namespace platform {

// Starts the command line and does not wait for it. The first word names the
// program: looked for in the folder of the running executable first, then
// on PATH (a name with a slash is taken as a path). Nothing of ours is
// inherited: standard input, output and error are /dev/null;
// the child runs in a session of its own and is reaped when it ends, so it
// never lingers as a zombie. Returns false when nothing could be started,
// with `problem` saying why (a quote left open, no such program, ...).
// `variables` ("NAME=value" each) are put in the child's environment besides
// ours, in the place of ours of the same names.
bool startDetached(const std::string& commandLine, UserText& problem, const std::vector<std::string>& variables = {});

// Whether standard input is a terminal (a user typing the command).
bool inputIsTerminal();

// Runs the command line with standard input /dev/null and standard output and
// error captured; waits for it to end. Both streams are read together, so a
// tool that fills one of them first can't stall. Returns false (both byte
// strings empty) when it could not be started.
bool runCapturedBytes(const std::string& commandLine, std::string& out, std::string& err);

// Bytes in the character set of the user's locale (LC_CTYPE of the
// environment) as UTF-8; a byte that doesn't decode becomes U+FFFD.
std::string localeToUtf8(std::string_view bytes);

// The command line split into words by the quoting rules of the POSIX
// shell: blanks, tabs and line breaks separate words; '...' keeps what it
// holds as it stands; "..." too, except that a backslash before $ ` " \ or
// a line break is dropped; elsewhere a backslash keeps the next character
// as it stands (a backslash before a line break drops both); quoted parts
// and the rest of a word join, and "" or '' alone is an empty word. No shell
// runs, so nothing is expanded: $, `, ~, *, ?, [, ;, |, &, <, > and # are
// characters like any other. Empty, with `problem` saying where, when a quote
// is not closed or the line ends in a lone backslash; `problem` is cleared
// otherwise.
std::vector<std::string> splitCommandLine(std::string_view commandLine, UserText& problem);

// The folder of the running executable, without a trailing slash.
std::string executableFolder();

// Where startDetached() would find `program`; empty when it is not found.
std::string findProgram(const std::string& program);

// The program that opens an address (its one argument) in the user's
// browser and ends with an error when none could be started; empty when
// there is none (the caller then asks the toolkit).
std::string addressOpener();

} // namespace platform
