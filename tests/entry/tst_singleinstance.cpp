#include "tst_entry.h"

#include "app/singleinstance.h"
#include "power/launcher.h"
#include "tests/support/testrunner.h"

#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>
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

} // namespace

void TestSingleInstance::secondCheckSeesFirst() {
    QTemporaryDir dir;
    const std::string lock = dir.filePath("ZOLMutex.lock").toStdString();
    // Each check stands for one process: the lock is per open file.
    QCOMPARE(inChild([&] { return singleinstancecheck(lock) ? 1 : singleinstancecheck(lock) ? 2 : 3; }), 2);
}

void TestSingleInstance::lockGoesWithProcess() {
    QTemporaryDir dir;
    const std::string lock = dir.filePath("ZOLMutex.lock").toStdString();
    QCOMPARE(inChild([&] { return singleinstancecheck(lock) ? 1 : 0; }), 0);
    // That process has ended: the next one starts a tray program again.
    QCOMPARE(inChild([&] { return singleinstancecheck(lock) ? 1 : 0; }), 0);
}

void TestSingleInstance::simultaneousStartsPassOnce() {
    QTemporaryDir dir;
    const std::string lock = dir.filePath("ZOLMutex.lock").toStdString();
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
            const char passed = singleinstancecheck(lock) ? '0' : '1';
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
    const std::string lock = dir.filePath("ZOLMutex.lock").toStdString();
    QCOMPARE(inChild([&] {
                 if (singleinstancecheck(lock))
                     return 1;
                 runprogram("sh -c \"exec sleep 3 >/dev/null 2>&1\"");
                 return 0;
             }),
             0);
    QCOMPARE(inChild([&] { return singleinstancecheck(lock) ? 1 : 0; }), 0);
}

static RegisterTest<TestSingleInstance> registered;
