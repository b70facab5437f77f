// SPDX-License-Identifier: GPL-3.0-or-later
// The process launcher: the shell's quoting, lookup, detached starts,
// captured runs and the decoding of what a tool printed.

#include "tst_launcher.h"

#include "platform/process.h"
#include "power/launcher.h"
#include "tests/support/envoverride.h"
#include "tests/support/testrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <unistd.h>

using Lines = std::vector<std::string>;
Q_DECLARE_METATYPE(Lines)

namespace {

// A shell script in `dir` named `name`.
QString writeScript(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QByteArray waitForFile(const QString& path) {
    QByteArray content;
    // The script writes to a temporary name and renames it when complete.
    if (!QTest::qWaitFor([&] { return QFile::exists(path); }, 10000))
        return content;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        content = f.readAll();
    return content;
}

// Writes its arguments, one a line, to the file named by its first argument.
const QByteArray kArgsScript = "out=$1; shift; printf '%s\\n' \"$@\" > \"$out.tmp\"; mv \"$out.tmp\" \"$out\"\n";

} // namespace

void TestLauncher::splitsLikeShell_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("problem"); // part of it; "" when the line splits
    const QString none;
    QTest::newRow("blanks separate") << "zol  showmessage a  b" << QStringList{"zol", "showmessage", "a", "b"} << none;
    QTest::newRow("tabs and line breaks separate")
        << "zol\tshowmessage\na \t\n b" << QStringList{"zol", "showmessage", "a", "b"} << none;
    QTest::newRow("words as they are") << "zol showmessage Hello, World!"
                                       << QStringList{"zol", "showmessage", "Hello,", "World!"} << none;
    QTest::newRow("double quotes group") << "zol showmessage \"Hello, World!\""
                                         << QStringList{"zol", "showmessage", "Hello, World!"} << none;
    QTest::newRow("double-quoted program")
        << "\"/opt/my tool/run\" -x" << QStringList{"/opt/my tool/run", "-x"} << none;
    QTest::newRow("single-quoted program") << "'/opt/my tool/run' -x" << QStringList{"/opt/my tool/run", "-x"} << none;
    QTest::newRow("single quotes group") << "sh -c 'touch /tmp/x'" << QStringList{"sh", "-c", "touch /tmp/x"} << none;
    QTest::newRow("double quotes inside single ones")
        << "sh -c 'echo \"a  b\" > f'" << QStringList{"sh", "-c", "echo \"a  b\" > f"} << none;
    QTest::newRow("single quote inside double ones")
        << "zol showmessage \"It's done\"" << QStringList{"zol", "showmessage", "It's done"} << none;
    QTest::newRow("quoted parts join the word") << "p a\"b c\"d 'e f'g" << QStringList{"p", "ab cd", "e fg"} << none;
    QTest::newRow("backslash keeps a blank") << "p a\\ b" << QStringList{"p", "a b"} << none;
    QTest::newRow("backslash keeps quotes") << "p a\\\"b \\'" << QStringList{"p", "a\"b", "'"} << none;
    QTest::newRow("backslash keeps a backslash") << "p a\\\\b" << QStringList{"p", "a\\b"} << none;
    QTest::newRow("backslash before a letter") << "p a\\b" << QStringList{"p", "ab"} << none;
    QTest::newRow("nothing escapes in single quotes") << "p 'a\\\"b\\'" << QStringList{"p", "a\\\"b\\"} << none;
    QTest::newRow("escapes in double quotes") << "p \"a\\\"b\\\\c\\$d\\`e\"" << QStringList{"p", "a\"b\\c$d`e"} << none;
    QTest::newRow("other backslashes stay in double quotes") << "p \"a\\b\\'\"" << QStringList{"p", "a\\b\\'"} << none;
    QTest::newRow("line breaks kept in quotes") << "p 'a\nb' \"c\nd\"" << QStringList{"p", "a\nb", "c\nd"} << none;
    QTest::newRow("backslash and line break join lines")
        << "p a\\\nb \"c\\\nd\"" << QStringList{"p", "ab", "cd"} << none;
    QTest::newRow("empty words") << "p \"\" x '' \"\"''" << QStringList{"p", "", "x", "", ""} << none;
    QTest::newRow("nothing expanded") << "p $HOME ~ *.txt `date` $(id) a;b c|d e&f <g >h #i"
                                      << QStringList{"p",   "$HOME", "~",   "*.txt", "`date`", "$(id)",
                                                     "a;b", "c|d",   "e&f", "<g",    ">h",     "#i"}
                                      << none;
    QTest::newRow("UTF-8 as it is") << "zol showmessage 'Grüße, Jürgen'"
                                    << QStringList{"zol", "showmessage", "Grüße, Jürgen"} << none;
    QTest::newRow("leading and trailing blanks") << "  p  " << QStringList{"p"} << none;
    QTest::newRow("empty") << "" << QStringList{} << none;
    QTest::newRow("only blanks") << " \t\n " << QStringList{} << none;
    QTest::newRow("double quote not closed")
        << "zol showmessage \"a b" << QStringList{} << "the \" at character 17 is not closed";
    QTest::newRow("single quote not closed")
        << "sh -c 'touch /tmp/x" << QStringList{} << "the ' at character 7 is not closed";
    QTest::newRow("apostrophe of a Windows line")
        << "zol showmessage It's done" << QStringList{} << "the ' at character 19 is not closed";
    QTest::newRow("escaped quote does not close")
        << "p 'it\\'s'" << QStringList{} << "the ' at character 9 is not closed";
    QTest::newRow("characters counted, not bytes") << "p ü 'x" << QStringList{} << "the ' at character 5 is not closed";
    QTest::newRow("lone backslash at the end") << "p a\\" << QStringList{} << "ends in a backslash";
}

void TestLauncher::splitsLikeShell() {
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    QFETCH(QString, problem);
    platform::UserText said{"stale", {}};
    QStringList got;
    for (const std::string& w : platform::splitCommandLine(line.toStdString(), said))
        got << QString::fromStdString(w);
    QCOMPARE(got, words);
    if (problem.isEmpty())
        QVERIFY(said.empty());
    else
        QVERIFY2(QString::fromStdString(said.english()).contains(problem), said.english().c_str());
}

// A program picked in the file dialog becomes a command line that the
// launcher splits back into exactly its path.
void TestLauncher::pickedProgramSplitsBack_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << "/usr/bin/true"
                           << "/usr/bin/true";
    QTest::newRow("blank") << "/opt/My Tools/run.sh"
                           << "\"/opt/My Tools/run.sh\"";
    QTest::newRow("apostrophe") << "/home/anna/Anna's/run"
                                << "\"/home/anna/Anna's/run\"";
    QTest::newRow("double quote") << "/a \"b\"/run"
                                  << "\"/a \\\"b\\\"/run\"";
    QTest::newRow("backslash") << "/a\\b/run"
                               << "\"/a\\\\b/run\"";
    QTest::newRow("dollar and backquote") << "/a $b `c`/run"
                                          << "\"/a \\$b \\`c\\`/run\"";
    QTest::newRow("tab and line break") << "/a\tb\nc/run"
                                        << "\"/a\tb\nc/run\"";
}

void TestLauncher::pickedProgramSplitsBack() {
    QFETCH(QString, path);
    QFETCH(QString, line);
    QCOMPARE(QString::fromStdString(programCommandLine(path.toStdString())), line);
    platform::UserText problem;
    QCOMPARE(platform::splitCommandLine(line.toStdString(), problem), std::vector<std::string>{path.toStdString()});
}

void TestLauncher::decodesOutput_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("nothing") << QByteArray() << QStringList{};
    QTest::newRow("final break adds no line") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lone LF and lone CR") << QByteArray("a\nb\rc") << QStringList{"a", "b", "c"};
    QTest::newRow("CR CR LF gives an empty line") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("each further break a line") << QByteArray("a\n\n") << QStringList{"a", ""};
    QTest::newRow("a break alone") << QByteArray("\n") << QStringList{""};
    QTest::newRow("NUL ends the text") << QByteArray("a\nb\0c\nd", 7) << QStringList{"a", "b"};
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F\x65\r\n") << QStringList{"Grüße"};
    QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE\x41\x00\xFC\x00\r\x00\n\x00\x42\x00", 12)
                                    << QStringList{"Aü", "B"};
    QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF\x00\x41\x20\xAC\x00\n", 8) << QStringList{"A€"};
    QTest::newRow("UTF-16 NUL ends the text") << QByteArray("\xFF\xFE\x41\x00\x00\x00\x42\x00", 8) << QStringList{"A"};
    QTest::newRow("UTF-16 surrogate pair") << QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6) << QStringList{"😀"};
    QTest::newRow("broken UTF-8 after a mark") << QByteArray("\xEF\xBB\xBF\x61\xFF\x62") << QStringList{"a\uFFFDb"};
}

void TestLauncher::decodesOutput() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    qputenv("LC_ALL", "C.UTF-8");
    QStringList got;
    for (const std::string& l : decodeOutputLines(bytes.toStdString()))
        got << QString::fromStdString(l);
    QCOMPARE(got, lines);
}

void TestLauncher::decodesWithLocaleCharset_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");
    QTest::newRow("UTF-8 locale") << QByteArray("C.UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F\x65") << "Grüße";
    QTest::newRow("UTF-8 locale, stray byte") << QByteArray("C.UTF-8") << QByteArray("a\xFC") << "a\uFFFD";
    QTest::newRow("ASCII locale, byte by byte") << QByteArray("C") << QByteArray("a\xC3\xBC") << "a\uFFFD\uFFFD";
}

void TestLauncher::decodesWithLocaleCharset() {
    QFETCH(QByteArray, locale);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    qputenv("LC_ALL", locale);
    const Lines got = decodeOutputLines(bytes.toStdString());
    qputenv("LC_ALL", "C.UTF-8");
    QCOMPARE(got.size(), size_t(1));
    QCOMPARE(QString::fromStdString(got[0]), line);
}

void TestLauncher::capturesBothStreams() {
    Lines out{"old"}, err{"old"};
    runCaptured("sh -c \"echo one; echo two; echo oops >&2\"", out, err);
    QCOMPARE(out, (Lines{"one", "two"}));
    QCOMPARE(err, (Lines{"oops"}));
    runCaptured("true", out, err);
    QCOMPARE(out, Lines{});
    QCOMPARE(err, Lines{});
}

void TestLauncher::sameListGetsErrorLines() {
    Lines both;
    runCaptured("sh -c \"echo out; echo err >&2\"", both, both);
    QCOMPARE(both, Lines{"err"});
}

void TestLauncher::childFillingStderrFirstDoesNotStall() {
    // Far more than a pipe holds goes to standard error before anything is
    // written to standard output.
    Lines out, err;
    runCaptured("sh -c \"yes e | head -n 200000 >&2; echo done\"", out, err);
    QCOMPARE(out, Lines{"done"});
    QCOMPARE(err.size(), size_t(200000));
}

void TestLauncher::capturedToolHasNoInput() {
    Lines out, err;
    runCaptured("sh -c \"cat; readlink /proc/self/fd/0\"", out, err);
    QCOMPARE(out, Lines{"/dev/null"});
}

void TestLauncher::unstartableCaptureLeavesListsEmpty_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("no such program") << "zol-no-such-program /a";
    QTest::newRow("empty") << "";
    QTest::newRow("empty program name") << "\"\" x";
    QTest::newRow("not executable") << "/etc/hostname";
}

void TestLauncher::unstartableCaptureLeavesListsEmpty() {
    QFETCH(QString, line);
    Lines out{"x"}, err{"y"};
    runCaptured(line.toStdString(), out, err);
    QCOMPARE(out, Lines{});
    QCOMPARE(err, Lines{});
}

namespace {
std::vector<bool> g_busy;
}

void TestLauncher::busyIndicatorAroundCapture() {
    g_busy.clear();
    setBusyIndicator([](bool busy) { g_busy.push_back(busy); });
    Lines out, err;
    runCaptured("true", out, err);
    runCaptured("zol-no-such-program", out, err);
    setBusyIndicator(nullptr);
    QCOMPARE(g_busy, (std::vector<bool>{true, false, true, false}));
}

void TestLauncher::runprogramPassesArguments() {
    QTemporaryDir dir;
    const QString script = writeScript(dir, "args", kArgsScript);
    const QString out = dir.filePath("out");
    QCOMPARE(runProgram(QStringLiteral("\"%1\" %2 \"a b\" c\\\"d \"\" e\\\\f 'g $h'").arg(script, out).toStdString()),
             std::string());
    QCOMPARE(waitForFile(out), QByteArray("a b\nc\"d\n\ne\\f\ng $h\n"));
}

// What a user types to have the shell do more than start one program.
void TestLauncher::runprogramRunsShellCommandLine() {
    QTemporaryDir dir;
    const QString made = dir.filePath("made by sh");
    QCOMPARE(runProgram(QStringLiteral("sh -c 'touch \"%1\"'").arg(made).toStdString()), std::string());
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(made); }, 10000));
}

void TestLauncher::runprogramPassesLongCommandLineWhole() {
    QTemporaryDir dir;
    const QString script = writeScript(dir, "args", kArgsScript);
    const QString out = dir.filePath("out");
    const QString word(400, u'x');
    const QString line = QStringLiteral("%1 %2 %3 end").arg(script, out, word);
    QVERIFY(line.size() > 260);
    runProgram(line.toStdString());
    QCOMPARE(waitForFile(out), (word + "\nend\n").toUtf8());
}

void TestLauncher::runprogramFindsOwnFolderFirst() {
    // A program of the same name earlier on PATH loses to the one beside the
    // running executable; one found only on PATH is started from there.
    QTemporaryDir dir;
    writeScript(dir, "zol", "exit 0\n");
    writeScript(dir, "args", kArgsScript);
    EnvOverride path("PATH", dir.path().toUtf8() + ":" + qgetenv("PATH"));
    const QString own = QString::fromStdString(platform::findProgram("zol"));
    const QString onPath = QString::fromStdString(platform::findProgram("args"));
    const QString out = dir.filePath("out");
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(QDir::rootPath());
    runProgram(QStringLiteral("args %1 found").arg(out).toStdString());
    QDir::setCurrent(cwd);
    QCOMPARE(own, QCoreApplication::applicationDirPath() + "/zol");
    QCOMPARE(onPath, dir.filePath("args"));
    QCOMPARE(waitForFile(out), QByteArray("found\n"));
}

void TestLauncher::runprogramReportsBadCommandLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("problem"); // part of it
    QTest::newRow("empty") << ""
                           << "names no program";
    QTest::newRow("blanks") << "   "
                            << "names no program";
    QTest::newRow("no program name") << "\"\" shutdown"
                                     << "names no program";
    QTest::newRow("quote not closed") << "sh -c 'touch " + QDir::tempPath() + "/zol-never-made"
                                      << "the ' at character 7 is not closed";
    QTest::newRow("no such program") << "zol-no-such-program"
                                     << "there is no program zol-no-such-program in ";
    QTest::newRow("no such file") << "/zol-no-such-folder/run"
                                  << "/zol-no-such-folder/run: No such file";
    QTest::newRow("a folder") << "/tmp"
                              << "/tmp is a folder";
    QTest::newRow("not executable") << "%dir/plain"
                                    << "%dir/plain is not an executable file";
    QTest::newRow("no program inside") << "%dir/text"
                                       << "%dir/text: Exec format error";
}

// Nothing starts, not even a part of the line, and the caller learns why.
void TestLauncher::runprogramReportsBadCommandLines() {
    QFETCH(QString, line);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    for (const char* name : {"plain", "text"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("hello\n");
        file.setPermissions(name == std::string_view("text") ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
    }
    line.replace("%dir", dir.path());
    problem.replace("%dir", dir.path());
    const QString said = QString::fromStdString(runProgram(line.toStdString()));
    QVERIFY2(said.contains(problem), qPrintable(said));
    platform::UserText again;
    QVERIFY(!platform::startDetached(line.toStdString(), again));
    QCOMPARE(QString::fromStdString(again.english()), said);
    QVERIFY(!QFile::exists(QDir::tempPath() + "/zol-never-made"));
}

void TestLauncher::runprogramGivesNullStandardHandles() {
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    runProgram(QStringLiteral("sh -c \"readlink /proc/self/fd/0 /proc/self/fd/2 > %1.tmp; mv %1.tmp %1\"")
                   .arg(out)
                   .toStdString());
    QCOMPARE(waitForFile(out), QByteArray("/dev/null\n/dev/null\n"));
}

void TestLauncher::runprogramInheritsNoDescriptors() {
    // Were the write end inherited, reading would not see the end of data
    // until the child ended.
    int fds[2];
    QCOMPARE(pipe(fds), 0); // deliberately without close-on-exec
    runProgram("sleep 2");
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, 500);
    char c;
    const ssize_t got = ready == 1 ? read(fds[0], &c, 1) : -1;
    close(fds[0]);
    QCOMPARE(ready, 1);
    QCOMPARE(got, ssize_t(0));
}

namespace {

// This process's children (running, or ended and not yet reaped) for
// which `which(command, state)` holds, from their /proc stat files.
int childrenWhere(const std::function<bool(const QByteArray&, const QByteArray&)>& which) {
    int count = 0;
    const QByteArray me = QByteArray::number(getpid());
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // pid (comm) state ppid ...
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (open >= 0 && rest.size() > 1 && rest[1] == me && which(line.mid(open + 1, close - open - 1), rest[0]))
            ++count;
    }
    return count;
}

int zombieChildren() {
    return childrenWhere([](const QByteArray&, const QByteArray& state) { return state == "Z"; });
}

int childrenNamed(const QByteArray& command) {
    return childrenWhere([&](const QByteArray& comm, const QByteArray&) { return comm == command; });
}

} // namespace

void TestLauncher::runprogramLeavesNoZombies() {
    for (int i = 0; i < 20; ++i)
        runProgram("true");
    // Every "true" has ended and been reaped (a zombie would still count),
    // and no other child is left a zombie.
    QTRY_COMPARE_WITH_TIMEOUT(childrenNamed("true"), 0, 5000);
    QCOMPARE(zombieChildren(), 0);
}

static RegisterTest<TestLauncher> registered;
