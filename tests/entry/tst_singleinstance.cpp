// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_entry.h"

#include "app/showrequestlistener.h"
#include "app/singleinstance.h"
#include "platform/instance.h"
#include "power/launcher.h"
#include "requestwait.h"
#include "tests/support/envoverride.h"
#include "tests/support/testrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `body` in a forked child and returns its exit status.
template <typename F> int inChild(F body) {
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One start of the tray program (each stands for one process: the lock is
// per open file): true when it may start.
bool starts(const std::string& folder, bool askToShow = false) {
    return singleInstanceCheck(askToShow, folder).outcome == SingleInstance::Outcome::Start;
}

// A later start's end of the socket in `folder`, connected; -1 when not.
int connectTo(const QString& folder) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(folder + "/ZOLMutex.socket");
    if (size_t(path.size()) >= sizeof address.sun_path)
        return -1;
    memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// True once the listener has closed the connection `fd` (its end reads no more).
bool closedByListener(int fd) {
    char c;
    return recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

// The tray program's listener on a socket of its own, and what it heard.
struct ListenerRig {
    QTemporaryDir dir;
    std::string problem;
    int socket = platform::listenForRequests(dir.path().toStdString(), problem);
    QStringList heard;
    std::unique_ptr<ShowRequestListener> listener;
    explicit ListenerRig(std::chrono::milliseconds deadline) {
        if (socket >= 0)
            listener = std::make_unique<ShowRequestListener>(
                socket, [this](const std::string& request) { heard << QString::fromStdString(request); }, deadline);
    }
    ~ListenerRig() {
        listener.reset();
        close(socket);
    }
};

} // namespace

void TestSingleInstance::secondCheckSeesFirst() {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    QCOMPARE(inChild([&] { return !starts(folder) ? 1 : !starts(folder) ? 2 : 3; }), 2);
}

void TestSingleInstance::lockGoesWithProcess() {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    QCOMPARE(inChild([&] { return starts(folder) ? 0 : 1; }), 0);
    // That process has ended: the next one starts a tray program again.
    QCOMPARE(inChild([&] { return starts(folder) ? 0 : 1; }), 0);
}

void TestSingleInstance::simultaneousStartsPassOnce() {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    int gate[2], results[2];
    QCOMPARE(pipe(gate), 0);
    QCOMPARE(pipe(results), 0);
    constexpr int kInstances = 16;
    std::vector<pid_t> children;
    for (int i = 0; i < kInstances; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL); // gone with the test, also when it fails half-way
            close(gate[1]);
            char c;
            (void)!read(gate[0], &c, 1); // all start when the gate closes
            const char passed = starts(folder) ? '1' : '0';
            (void)!write(results[1], &passed, 1);
            pause(); // keep the lock while the others try
            _exit(0);
        }
        children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    int passed = 0;
    for (int i = 0; i < kInstances; ++i) {
        char c = 0;
        QCOMPARE(read(results[0], &c, 1), ssize_t(1));
        passed += c == '1';
    }
    for (pid_t pid : children) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(results[0]);
    close(results[1]);
    QCOMPARE(passed, 1);
}

void TestSingleInstance::startedProgramsDoNotKeepLock() {
    // A tray program starts a long-running command and ends; the command
    // must not keep the next tray program from starting.
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    QCOMPARE(inChild([&] {
                 if (!starts(folder))
                     return 1;
                 runProgram("sh -c \"exec sleep 3 >/dev/null 2>&1\"");
                 return 0;
             }),
             0);
    QCOMPARE(inChild([&] { return starts(folder) ? 0 : 1; }), 0);
}

// A start by the user while the tray program runs asks it to show its
// window, once; other starts that are no verb ask nothing.
void TestSingleInstance::secondStartAsksToShow() {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    QCOMPARE(inChild([&] {
                 const SingleInstance first = singleInstanceCheck(false, folder);
                 if (first.outcome != SingleInstance::Outcome::Start || first.showRequests < 0)
                     return 1;
                 if (singleInstanceCheck(false, folder).outcome != SingleInstance::Outcome::Running)
                     return 2;
                 if (!takeRequest(first.showRequests).empty())
                     return 3; // a start with a parameter asks nothing
                 if (singleInstanceCheck(true, folder).outcome != SingleInstance::Outcome::Running)
                     return 4;
                 if (takeRequest(first.showRequests) != kShowRequest)
                     return 5;
                 return takeRequest(first.showRequests).empty() ? 0 : 6;
             }),
             0);
}

// A sender that takes its time is read as its bytes come: the event loop
// goes on meanwhile (here it is what sends the bytes, one every 50 ms).
void TestSingleInstance::slowSenderDoesNotHoldUpTheLoop() {
    ListenerRig rig(std::chrono::seconds(60));
    QVERIFY(rig.listener);
    const int sender = connectTo(rig.dir.path());
    QVERIFY(sender >= 0);
    const QByteArray line = "show\n";
    int sent = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (sent < line.size() && send(sender, line.constData() + sent, 1, MSG_NOSIGNAL) == 1)
            ++sent;
    });
    ticks.start(50);
    QTRY_COMPARE_WITH_TIMEOUT(rig.heard, QStringList{"show"}, 10000);
    QCOMPARE(sent, line.size());
    QCOMPARE(rig.listener->connectionsBeingRead(), 0);
    QVERIFY(closedByListener(sender));
    close(sender);
}

// A sender that sends too little (or too much) holds up no later start
// while it is read, and is dropped at the deadline, or at once for a line
// too long.
void TestSingleInstance::stuckSenderIsDropped_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("waitedFor");
    QTest::newRow("nothing") << QByteArray() << true;
    QTest::newRow("half a word") << QByteArray("sh") << true;
    QTest::newRow("no line break in 64 bytes") << QByteArray(64, 's') << false;
}

void TestSingleInstance::stuckSenderIsDropped() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, waitedFor);
    {
        ListenerRig rig(std::chrono::seconds(60));
        QVERIFY(rig.listener);
        const int stuck = connectTo(rig.dir.path());
        QVERIFY(stuck >= 0);
        QCOMPARE(send(stuck, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL), ssize_t(bytes.size()));
        std::string problem;
        QVERIFY(platform::sendRequest(rig.dir.path().toStdString(), kShowRequest, problem));
        QTRY_COMPARE(rig.heard, QStringList{"show"});
        QCOMPARE(rig.listener->connectionsBeingRead(), waitedFor ? 1 : 0);
        QCOMPARE(closedByListener(stuck), !waitedFor);
        close(stuck);
    }
    ListenerRig rig(std::chrono::milliseconds(100));
    QVERIFY(rig.listener);
    const int stuck = connectTo(rig.dir.path());
    QVERIFY(stuck >= 0);
    QCOMPARE(send(stuck, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL), ssize_t(bytes.size()));
    QTRY_VERIFY(closedByListener(stuck));
    QCOMPARE(rig.listener->connectionsBeingRead(), 0);
    QCOMPARE(rig.heard, QStringList());
    close(stuck);
}

// The socket lives in the user's own folder; a request that still comes
// from another user (here through a folder opened to all) is not taken.
void TestSingleInstance::requestOfAnotherUserIgnored() {
    if (geteuid() != 0)
        QSKIP("needs root to send as another user");
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    std::string problem;
    const int socket = platform::listenForRequests(folder, problem);
    QVERIFY(socket >= 0);
    chmod((folder + "/ZOLMutex.socket").c_str(), 0777);
    QCOMPARE(inChild([&] {
                 if (setgid(65534) != 0 || setuid(65534) != 0)
                     return 1;
                 return platform::sendRequest(folder, kShowRequest, problem) ? 0 : 2;
             }),
             0);
    QCOMPARE(takeRequest(socket), std::string());
    QCOMPARE(inChild([&] { return platform::sendRequest(folder, kShowRequest, problem) ? 0 : 2; }), 0);
    QCOMPARE(takeRequest(socket), std::string(kShowRequest));
    close(socket);
}

// Without XDG_RUNTIME_DIR the lock goes into a folder of the user's own in
// the temporary folder; anything else already there refuses the start.
void TestSingleInstance::privateFolder_data() {
    QTest::addColumn<QString>("there");   // what is at <tmp>/zol-<uid> before
    QTest::addColumn<QString>("problem"); // part of the reason, "" when it is safe
    QTest::newRow("nothing yet") << ""
                                 << "";
    QTest::newRow("the user's private folder") << "folder 0700"
                                               << "";
    QTest::newRow("a folder open to others") << "folder 0755"
                                             << "mode 0755";
    QTest::newRow("another user's folder") << "foreign"
                                           << "another user";
    QTest::newRow("a symbolic link to a private folder") << "link"
                                                         << "symbolic link";
    QTest::newRow("a file") << "file"
                            << "not a folder";
    QTest::newRow("a FIFO") << "fifo"
                            << "not a folder";
}

void TestSingleInstance::privateFolder() {
    QFETCH(QString, there);
    QFETCH(QString, problem);
    QTemporaryDir tmp;
    const EnvOverride noRuntime("XDG_RUNTIME_DIR", "");
    const QString path = tmp.filePath(QStringLiteral("zol-%1").arg(getuid()));
    const QByteArray native = QFile::encodeName(path);
    if (there.startsWith(u"folder"))
        QCOMPARE(mkdir(native, there.section(u' ', 1).toUInt(nullptr, 8)), 0);
    if (there.startsWith(u"folder"))
        QCOMPARE(chmod(native, there.section(u' ', 1).toUInt(nullptr, 8)), 0);
    if (there == u"foreign") {
        if (geteuid() != 0)
            QSKIP("needs root to make a folder of another user");
        QCOMPARE(mkdir(native, 0700), 0);
        QCOMPARE(chown(native, 65534, 65534), 0);
    }
    if (there == u"link") {
        QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("elsewhere")));
        QCOMPARE(chmod(QFile::encodeName(tmp.filePath("elsewhere")), 0700), 0);
        QVERIFY(QFile::link(tmp.filePath("elsewhere"), path));
    }
    if (there == u"file") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (there == u"fifo")
        QCOMPARE(mkfifo(native, 0600), 0);

    std::string why;
    const std::string folder = platform::instanceFolder(why, tmp.path().toStdString());
    if (!problem.isEmpty()) {
        QVERIFY(folder.empty());
        QVERIFY2(QString::fromStdString(why).contains(problem), why.c_str());
        QVERIFY(QString::fromStdString(why).contains(path));
        return;
    }
    QCOMPARE(QString::fromStdString(folder), path);
    struct stat st {};
    QCOMPARE(lstat(native, &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_mode & 0777, mode_t(0700));
    QCOMPARE(st.st_uid, getuid());
    QCOMPARE(inChild([&] { return starts(folder) && !starts(folder) ? 0 : 1; }), 0);
}

static RegisterTest<TestSingleInstance> registered;
