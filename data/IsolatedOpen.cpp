#include "data/IsolatedOpen.h"
#include "compute/CvnError.h"
#include <QByteArray>
#include <QElapsedTimer>
#include <atomic>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Verdict bytes at the start of the child's report; a message may follow the refusal.
constexpr char Accepted = 'A';
constexpr char Refused = 'R';
// The longest a first open may take: key derivation and the wait for another program's lock, with room for a
// busy machine.
constexpr qint64 ChildTimeoutMs = 60000;

std::atomic<int> GRunsStarted{0};

void WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

[[noreturn]] void ChildMain(int fd, const TIsolatedRun::TWork& work)
{
    QByteArray report;
    try {
        const QByteArray result = work();
        report.append(Accepted);
        report.append(result);
    } catch (const ECvnError& e) {
        report.append(Refused);
        report.append(e.Message().toUtf8());
    } catch (...) {
        report.append(Refused);
    }
    WriteAll(fd, report.constData(), static_cast<size_t>(report.size()));
    ::close(fd);
    // No exit handlers, no static destructors: they belong to the parent's state.
    ::_exit(0);
}
} // namespace

TIsolatedRun::TIsolatedRun(const TWork& work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        throw ECvnError(QStringLiteral("cannot start the catalogue check: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw ECvnError(QStringLiteral("cannot start the catalogue check: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    }
    if (child == 0) {
        ::close(fds[0]);
        ChildMain(fds[1], work);
    }
    ::close(fds[1]);
    FPipe = fds[0];
    FChild = child;
    ++GRunsStarted;
}

TIsolatedRun::~TIsolatedRun()
{
    if (FChild < 0)
        return;
    ::close(FPipe);
    ::kill(FChild, SIGKILL);
    while (::waitpid(FChild, nullptr, 0) < 0 && errno == EINTR) {
    }
}

QByteArray TIsolatedRun::Wait()
{
    const QString crashed = QStringLiteral("database disk image is malformed");
    if (FChild < 0)
        throw ECvnError(crashed);
    const pid_t child = std::exchange(FChild, -1);
    const int pipe = std::exchange(FPipe, -1);
    // The child's verdict, read until it closes its end; a child that hangs (it should take well under a
    // second, plus the lock wait) is stopped and counts as one that died.
    QByteArray report;
    char buffer[512];
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        const qint64 left = ChildTimeoutMs - elapsed.elapsed();
        pollfd watch{pipe, POLLIN, 0};
        const int ready = left > 0 ? ::poll(&watch, 1, static_cast<int>(left)) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            ::kill(child, SIGKILL);
            report.clear();
            break;
        }
        const ssize_t n = ::read(pipe, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        report.append(buffer, n);
    }
    ::close(pipe);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (report.startsWith(Accepted) && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return report.mid(1);
    if (report.startsWith(Refused) && report.size() > 1)
        throw ECvnError(QString::fromUtf8(report.mid(1)));
    throw ECvnError(crashed);
}

int IsolatedRunsStarted() { return GRunsStarted.load(); }

QByteArray RunIsolated(const TIsolatedRun::TWork& work)
{
    return TIsolatedRun(work).Wait();
}
