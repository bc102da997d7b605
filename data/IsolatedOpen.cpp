#include "data/IsolatedOpen.h"
#include "compute/CvnError.h"
#include <QByteArray>
#include <cerrno>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Verdict bytes at the start of the child's report; a message may follow the refusal.
constexpr char Accepted = 'A';
constexpr char Refused = 'R';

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

[[noreturn]] void ChildMain(int fd, const std::function<void()>& work)
{
    QByteArray report;
    try {
        work();
        report.append(Accepted);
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

void RunIsolated(const std::function<void()>& work)
{
    const QString crashed = QStringLiteral("database disk image is malformed");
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
    QByteArray report;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        report.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (report.startsWith(Accepted) && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return;
    if (report.startsWith(Refused) && report.size() > 1)
        throw ECvnError(QString::fromUtf8(report.mid(1)));
    throw ECvnError(crashed);
}
