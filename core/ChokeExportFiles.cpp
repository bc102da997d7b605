#include "core/ChokeExportFiles.h"
#include "compute/CvnError.h"
#include "compute/PlatformSeams.h"
#include "data/ChokeCatalogue.h"
#include "design/MasDocument.h"
#include "design/SpiceModel.h"
#include "export/ReplacingFile.h"
#include "forms/MessageDialogs.h"
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

QString AskFile(QWidget* owner, const QString& caption, const QString& filter, const QString& suffix,
                const TDesignedChoke& choke)
{
    TSaveFileRequest request;
    request.owner = owner;
    request.caption = caption;
    request.filters = QStringList{filter};
    QString name = choke.core ? ChokeCoreText(*choke.core) : QStringLiteral("choke");
    if (choke.material)
        name += QStringLiteral(" ") + choke.material->data.name;
    name.replace(u'/', u'-');
    request.fileName = name + QStringLiteral(".") + suffix;
    QString path = AskSaveFileName(request);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".") + suffix;
    return path;
}

// Writes text to path; false with an error message when it cannot be written.
bool WriteText(QWidget* owner, const QString& path, const QByteArray& text)
{
    try {
        TReplacingFile file(path);
        file.Write(text);
        file.Commit();
        return true;
    } catch (const ECvnError& e) {
        ShowMessageDialog(owner, e.Message(), QStringLiteral("Error"), MB_ICONERROR);
        return false;
    }
}

void Tell(QWidget* owner, const QString& what, const QString& path, const QStringList& notes)
{
    QString text = QStringLiteral("%1 written to %2.").arg(what, QDir::toNativeSeparators(path));
    for (const QString& note : notes)
        text += QStringLiteral("\n\n") + note;
    ShowMessageDialog(owner, text, QStringLiteral("Information"), MB_ICONINFORMATION);
}

} // namespace

QString ExportChokeSpice(QWidget* owner, const TDesignedChoke& choke, const QStringList& notes)
{
    const TSpiceChokeModel model =
        MakeSpiceChokeModel(ChokeSpiceInputs(choke, QString::fromLatin1(ChokeSpiceName)));
    if (!model.valid) {
        ShowMessageDialog(owner, model.refusal, QStringLiteral("Error"), MB_ICONERROR);
        return {};
    }
    const QString path = AskFile(owner, QStringLiteral("Export SPICE model"),
                                 QStringLiteral("SPICE netlist (*.cir *.lib *.sub)"), QStringLiteral("cir"), choke);
    if (path.isEmpty() || !WriteText(owner, path, model.netlist.toUtf8()))
        return {};
    Tell(owner, QStringLiteral("The SPICE model (subcircuit %1)").arg(QString::fromLatin1(ChokeSpiceName)), path, notes);
    return path;
}

QString ExportChokeMas(QWidget* owner, TDm& dm, const TDesignedChoke& choke, const QStringList& notes)
{
    if (!choke.core || !choke.material) {
        ShowMessageDialog(owner, QStringLiteral("The design has no winding: no MAS document."), QStringLiteral("Error"),
                          MB_ICONERROR);
        return {};
    }
    QStringList all = notes;
    const std::string text = MasChokeText(choke, MasMaterialFacts(dm, choke.material->data.id), &all);
    if (text == "{}\n") {
        ShowMessageDialog(owner, all.join(QStringLiteral("\n")), QStringLiteral("Error"), MB_ICONERROR);
        return {};
    }
    const QString path = AskFile(owner, QStringLiteral("Export MAS document"),
                                 QStringLiteral("MAS document (*.json)"), QStringLiteral("json"), choke);
    if (path.isEmpty() || !WriteText(owner, path, QByteArray::fromStdString(text)))
        return {};
    Tell(owner, QStringLiteral("The MAS document"), path, all);
    return path;
}
