#include "material/MaterialDisplayText.h"
#include <QLocale>
#include <cmath>

QString MaterialDisplayText(const QString& stored)
{
    const QString trimmed = stored.trimmed();
    if (trimmed.isEmpty())
        return QString("");
    bool ok = false;
    // The database writes numbers with a decimal point, whatever the locale.
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return stored;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value == 0.0 ? 0.0 : value, 'f', QLocale::FloatingPointShortest);
}
