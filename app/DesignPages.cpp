#include "app/DesignPages.h"
#include "app/fMain.h"
#include "compute/CvnError.h"
#include "controls/VersionText.h"
#include "core/CoreSelection.h"
#include "core/CoreDesignOpening.h"
#include "core/CoreTab.h"
#include "core/fCoreForm.h"
#include "core/tsDataOverview.h"
#include "data/UserCores.h"
#include "data/uDataModule.h"
#include "export/ReplacingFile.h"
#include "forms/FormUtils.h"
#include "forms/MessageDialogs.h"
#include "forms/RadioGroup.h"
#include "material/MaterialTab.h"
#include "material/fMaterialProperties.h"
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <map>

namespace {

// The inputs of the selection strips that belong to no tab: the core page's number of turns (impedance), the
// material page's temperature and complex parameter. They are kept as a tab of their strip's object name.
QList<QWidget*> StripInputs(TfrmCore* core, TfrmMaterialProp* material)
{
    QList<QWidget*> inputs;
    if (core)
        inputs << core->nmbrbxTurns;
    if (material)
        inputs << material->rgTemperature << material->findChild<TRadioGroup*>("rgParam");
    inputs.removeAll(nullptr);
    return inputs;
}

QString StripKey(const QWidget* input)
{
    return input->parentWidget() ? input->parentWidget()->objectName() : QString();
}

QList<TResultFreshness*> GroupsOfCorePage(TfrmCore* core, int index)
{
    const TCoreTab* tab = core->Tab(index);
    return tab ? tab->ResultGroups() : QList<TResultFreshness*>();
}

QList<TResultFreshness*> GroupsOfMaterialPage(TfrmMaterialProp* material, QWidget* page)
{
    for (const TMaterialTab* tab : material->Tabs())
        if (tab->Page() == page)
            return tab->ResultGroups();
    return {};
}

int PageIndex(const QTabWidget* tabs, const QString& name)
{
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName() == name)
            return i;
    return -1;
}

// A field's caption for a message: the text of the label that names it, else its object name.
QString FieldCaption(const QWidget* page, const QString& field)
{
    if (page)
        for (const QLabel* label : page->findChildren<QLabel*>())
            if (label->buddy() && label->buddy()->objectName() == field) {
                QString text = label->text();
                return text.remove(u'&').trimmed();
            }
    return field;
}

} // namespace

QString FileSha256(const QString& path)
{
    static std::map<QString, std::pair<QString, QString>> known; // path -> (size and time, hash)
    const QFileInfo info(path);
    const QString stamp = QString::number(info.size()) + '@' + QString::number(info.lastModified().toMSecsSinceEpoch());
    if (const auto it = known.find(path); it != known.end() && it->second.first == stamp)
        return it->second.second;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    const QString hex = QString::fromLatin1(hash.result().toHex());
    known[path] = {stamp, hex};
    return hex;
}

TDesignDocument CaptureDesign(TfrmMain& window)
{
    TDesignDocument d;
    d.programVersion = GetProgramVersionText("%d.%d.%d");
    if (TDm* dm = Dm()) {
        d.catalogueFile = QFileInfo(dm->DbDestination()).fileName();
        d.catalogueSha256 = FileSha256(dm->DbDestination());
    }
    TfrmCore* core = window.CoreForm();
    TfrmMaterialProp* material = window.MaterialForm();
    TDesignSelection& s = d.selection;
    s.page = window.CorePageShown() ? QStringLiteral("core") : QStringLiteral("material");
    if (core) {
        if (QWidget* page = core->pgMain->currentWidget())
            s.coreTab = page->objectName();
        const TCoreSelection* selection = core->Selection();
        s.coreId = selection->ChosenCoreId();
        s.coreName = core->dblkcbbCore->currentText();
        s.lowProfile = selection->LowProfile();
        s.withHole = selection->WithHole();
        if (const TCoreData* calc = core->CalcCore(); calc && calc->valid == 5)
            s.userCore = *calc;
        s.coreMaterialId = selection->ChosenMaterialId();
        s.coreMaterialName = core->dblkcbbMaterial->currentText();
        s.temperature = selection->Temperature();
        for (int i = 0; i < core->pgMain->count(); ++i)
            if (core->Tab(i)) {
                TDesignTab tab = CaptureTab(core->pgMain->widget(i), GroupsOfCorePage(core, i));
                if (!tab.inputs.empty() || !tab.results.empty())
                    d.tabs[core->pgMain->widget(i)->objectName()] = std::move(tab);
            }
    }
    if (material) {
        if (QWidget* page = material->pgMain->currentWidget())
            s.materialTab = page->objectName();
        const QString name = material->SelectedMaterialName();
        s.material = name.isEmpty() ? material->LastMaterial() : name;
        for (int i = 0; i < material->pgMain->count(); ++i) {
            QWidget* page = material->pgMain->widget(i);
            TDesignTab tab = CaptureTab(page, GroupsOfMaterialPage(material, page));
            if (!tab.inputs.empty() || !tab.results.empty())
                d.tabs[page->objectName()] = std::move(tab);
        }
    }
    for (QWidget* input : StripInputs(core, material))
        d.tabs[StripKey(input)].inputs[input->objectName()] = InputValue(input);
    return d;
}

TDesignOpenOutcome OpenDesignOnPages(TfrmMain& window, const TDesignDocument& d)
{
    TDesignOpenOutcome out;
    TfrmCore* core = window.CoreForm();
    TfrmMaterialProp* material = window.MaterialForm();
    if (!core || !material)
        throw ECvnError(QStringLiteral("The pages are not ready to take a design."));
    core->BuildHiddenTabs();
    // Selection changes and tabs entered calculate nothing while the design goes in (see TRecalculationHold):
    // each tab with results is calculated once with its own inputs, by its calculation.
    TfrmCore::TRecalculationHold hold(*core);
    if (TDm* dm = Dm())
        out.otherCatalogue = (!d.catalogueFile.isEmpty() && d.catalogueFile != QFileInfo(dm->DbDestination()).fileName()) ||
                             (!d.catalogueSha256.isEmpty() && d.catalogueSha256 != FileSha256(dm->DbDestination()));
    const TDesignSelection& s = d.selection;
    // A page whose core or material is gone is not calculated: its results would be another design's, and its
    // refusals false messages.
    const TCoreSelectionOpened coreSelection = ChooseDesignSelection(*core, s);
    out.missing << coreSelection.missing;
    const bool coreSelectionComplete = coreSelection.complete;
    bool materialSelectionComplete = true;
    if (!s.material.isEmpty()) {
        if (SelectComboText(material->cbMaterial, s.material))
            material->cbMaterialChange();
        else {
            materialSelectionComplete = false;
            out.missing << QStringLiteral("the material \"%1\" of the material page").arg(s.material);
        }
    }

    // Inputs, tab by tab, on both pages (forms/DesignBinding.h, RestoreDesignTabs); the saved page last, so that
    // it stays on view as saved.
    for (QWidget* input : StripInputs(core, material))
        if (const auto tab = d.tabs.find(StripKey(input)); tab != d.tabs.end())
            if (const auto v = tab->second.inputs.find(input->objectName()); v != tab->second.inputs.end())
                if (!SetInputValue(input, v->second))
                    out.missing << QStringLiteral("the input %1").arg(input->objectName());
    TTabsRestore corePage;
    corePage.tabs = core->pgMain;
    corePage.saved = PageIndex(core->pgMain, s.coreTab);
    corePage.complete = coreSelectionComplete;
    corePage.show = [&window](int index) { window.ShowCoreTab(index); };
    TTabsRestore materialPage;
    materialPage.tabs = material->pgMain;
    materialPage.saved = PageIndex(material->pgMain, s.materialTab);
    materialPage.complete = materialSelectionComplete;
    materialPage.enterEveryTab = true;
    materialPage.show = [&window](int index) { window.ShowMaterialTab(index); };
    const bool materialOnView = s.page == QLatin1String("material");
    RestoreDesignTabs(materialOnView ? corePage : materialPage, d.tabs, out.missing);
    RestoreDesignTabs(materialOnView ? materialPage : corePage, d.tabs, out.missing);
    // Results of a page not calculated again are not compared.
    TDesignDocument compared = d;
    for (const QTabWidget* tabs : {core->pgMain, material->pgMain})
        if (!(tabs == core->pgMain ? coreSelectionComplete : materialSelectionComplete))
            for (int i = 0; i < tabs->count(); ++i)
                compared.tabs.erase(tabs->widget(i)->objectName());
    out.changed = ChangedResults(compared, CaptureDesign(window));
    return out;
}

QString TDesignOpenOutcome::Message(const TfrmMain& window) const
{
    QStringList parts;
    if (!missing.isEmpty())
        parts << QStringLiteral("Not restored (no longer in the catalogue or the program): %1. The rest of the "
                                "design is restored.")
                     .arg(missing.join(QStringLiteral("; ")));
    if (!changed.isEmpty()) {
        QStringList lines;
        const TfrmCore* core = window.CoreForm();
        const auto* material = window.findChild<TfrmMaterialProp*>();
        for (const TResultChange& c : changed) {
            QWidget* page = nullptr;
            QString tabCaption = c.tab;
            for (const QTabWidget* tabs : {core ? core->pgMain : nullptr, material ? material->pgMain : nullptr})
                if (const int i = PageIndex(tabs, c.tab); i >= 0) {
                    page = tabs->widget(i);
                    tabCaption = tabs->tabText(i);
                }
            lines << QStringLiteral("%1, %2: %3 → %4")
                         .arg(tabCaption, FieldCaption(page, c.field), c.before,
                              c.after.isEmpty() ? QStringLiteral("not calculated") : c.after);
        }
        parts << (otherCatalogue ? QStringLiteral("The design was saved with another catalogue; these results "
                                                  "changed when calculated again:\n")
                                 : QStringLiteral("These results changed when calculated again:\n")) +
                     lines.join('\n');
    }
    return parts.join(QStringLiteral("\n\n"));
}

TDesignDocument ReadDesignFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ECvnError(QStringLiteral("Cannot read the file \"%1\": %2").arg(path, file.errorString()));
    // One byte beyond the limit is enough to refuse a file that is too large, without reading it all.
    return ReadDesignDocument(file.read(DesignMaxBytes + 1));
}

void WriteDesignFile(const QString& path, const TDesignDocument& design)
{
    TReplacingFile file(path);
    file.Write(DesignDocumentJson(design));
    file.Commit();
}
