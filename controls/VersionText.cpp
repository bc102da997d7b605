#include "controls/VersionText.h"
#include "compute/PlatformSeams.h"
#include "controls/UVerInfoClass.h"

QString FormatVersionNumbers(const QString& pattern, int major, int minor, int release, int build)
{
    const int numbers[4] = {major, minor, release, build};
    int next = 0;
    QString result;
    result.reserve(pattern.size() + 16);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            const QChar kind = pattern[i + 1];
            if (kind == '%') {
                result += '%';
                ++i;
                continue;
            }
            if (kind == 'd' || kind == 'u') {
                if (next < 4)
                    result += QString::number(numbers[next++]);
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

namespace {
QString VersionText(const TVerInfo& info, const QString& pattern)
{
    if (!info.HasVerInfo())
        return QString();
    return FormatVersionNumbers(pattern, info.FileVersionMajor(), info.FileVersionMinor(),
                                info.FileVersionRelease(), info.FileVersionBuild());
}
} // namespace

QString GetFileVersionText(const QString& fileName, const QString& pattern)
{
    return VersionText(TVerInfo(fileName), pattern);
}

QString GetProgramVersionText(const QString& pattern)
{
    return VersionText(TVerInfo::FromRunningProgram(), pattern);
}

QDateTime GetBuildTimestamp()
{
    return TVerInfo::FromRunningProgram().BuildTimestamp();
}

QString GetVersionDescription(const TVerInfo& info, const QDateTime& buildTime)
{
    if (!info.HasVerInfo())
        return QString();
    QString text = " ver." +
                   FormatVersionNumbers("%d.%d.%d.%d", info.FileVersionMajor(), info.FileVersionMinor(),
                                        info.FileVersionRelease(), info.FileVersionBuild()) +
                   QString::asprintf("; %d bit", static_cast<int>(sizeof(void*) * 8));
    if (info.TranslationCount() == 0)
        return QString();
    if (buildTime.isValid() && Now() >= buildTime)
        text += "; compiled on: " + buildTime.toString("dd.MM.yyyy hh:mm");
    return text;
}

QString GetVersionDescription()
{
    const TVerInfo info = TVerInfo::FromRunningProgram();
    return GetVersionDescription(info, info.BuildTimestamp());
}
