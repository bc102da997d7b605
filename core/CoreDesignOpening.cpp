#include "core/CoreDesignOpening.h"
#include "compute/CvnError.h"
#include "core/CoreSelection.h"
#include "core/CoreTab.h"
#include "core/fCoreForm.h"
#include "core/tsDataOverview.h"
#include "data/UserCores.h"
#include "data/uDataModule.h"
#include "forms/DesignBinding.h"
#include "forms/MessageDialogs.h"
#include "forms/RadioGroup.h"
#include <QComboBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

namespace {

int PageIndex(const QTabWidget* tabs, const QString& name)
{
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName() == name)
            return i;
    return -1;
}

// Chooses the list item of the design's name (the identifier first, for an unchanged catalogue).
template <class TChoose>
bool ChooseByIdOrName(QComboBox* list, qint64 id, const QString& name, TChoose choose)
{
    if (id != 0 && choose(id) && (name.isEmpty() || list->currentText() == name))
        return true;
    const int index = name.isEmpty() ? -1 : list->findText(name);
    return index >= 0 && choose(list->itemData(index).toLongLong());
}

// A user core of the design that the catalogue no longer holds: on the user's yes, written anew from the
// design's data as the user-core grid writes one, the core lists read again and the new core chosen.
bool RecreateUserCore(TfrmCore& core, const TCoreData& data)
{
    TDm* dm = Dm();
    if (!dm || data.name.isEmpty() ||
        ShowMessageDialog(&core,
                          QStringLiteral("The user core \"%1\" of the design is not in the catalogue. Create it "
                                         "from the design's data?")
                              .arg(data.name),
                          QStringLiteral("Open design"), MB_YESNO | MB_ICONQUESTION) != mrYes)
        return false;
    qint64 id = 0;
    try {
        id = InsertUserCoreFromData(*dm, data);
    } catch (const ECvnError& e) {
        ShowMessageDialog(&core, e.Message(), QStringLiteral("Open design"), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (TDataOverviewTab* overview = core.DataOverview())
        overview->ReadUserCores(true);
    else
        core.UserCoresChanged();
    return core.ChooseCore(id);
}

} // namespace

TCoreSelectionOpened ChooseDesignSelection(TfrmCore& core, const TDesignSelection& s)
{
    TCoreSelectionOpened out;
    const int coreTab = PageIndex(core.pgMain, s.coreTab);
    if (const TCoreTab* tab = coreTab >= 0 ? core.Tab(coreTab) : nullptr) {
        {
            const QSignalBlocker blocker(core.pgMain);
            core.pgMain->setCurrentIndex(coreTab);
        }
        const TStripSetup strip = tab->Strip();
        if (strip.cores)
            core.SetCoreHeadFilter(*strip.cores);
        if (strip.materials)
            core.SetMaterialFilter(*strip.materials);
    }
    const QString coreName = s.userCore ? s.userCore->name : s.coreName;
    if (s.coreId != 0 || !coreName.isEmpty()) {
        if (ChooseByIdOrName(core.dblkcbbCore, s.userCore ? 0 : s.coreId, coreName,
                             [&core](qint64 id) { return core.ChooseCore(id); }) ||
            (s.userCore && RecreateUserCore(core, *s.userCore))) {
            TCoreSelection* selection = core.Selection();
            if (s.lowProfile != selection->LowProfile() || s.withHole != selection->WithHole()) {
                selection->ChooseVariant(s.lowProfile, s.withHole, false);
                core.RestoreSelection();
            }
        } else {
            out.complete = false;
            out.missing << (s.userCore ? QStringLiteral("the user core \"%1\"") : QStringLiteral("the core \"%1\""))
                               .arg(coreName);
        }
    }
    if ((s.coreMaterialId != 0 || !s.coreMaterialName.isEmpty()) &&
        !ChooseByIdOrName(core.dblkcbbMaterial, s.coreMaterialId, s.coreMaterialName,
                          [&core](qint64 id) { return core.ChooseMaterial(id); })) {
        out.complete = false;
        out.missing << QStringLiteral("the material \"%1\" of the core page").arg(s.coreMaterialName);
    }
    if (s.temperature) {
        bool found = false;
        for (int i = 0; i < core.rgTemperature->Count(); ++i)
            if (core.rgTemperature->ItemValue(i).toInt() == *s.temperature) {
                core.rgTemperature->SetItemIndex(i);
                core.Selection()->ChooseTemperature(*s.temperature);
                found = true;
            }
        if (!found)
            out.missing << QStringLiteral("the temperature %1 °C").arg(*s.temperature);
    }
    return out;
}

QStringList OpenDesignOnCorePage(TfrmCore& core, const TDesignDocument& d)
{
    core.BuildHiddenTabs();
    TfrmCore::TRecalculationHold hold(core);
    TCoreSelectionOpened opened = ChooseDesignSelection(core, d.selection);
    if (core.nmbrbxTurns && core.nmbrbxTurns->parentWidget())
        if (const auto tab = d.tabs.find(core.nmbrbxTurns->parentWidget()->objectName()); tab != d.tabs.end())
            if (const auto v = tab->second.inputs.find(core.nmbrbxTurns->objectName()); v != tab->second.inputs.end())
                if (!SetInputValue(core.nmbrbxTurns, v->second))
                    opened.missing << QStringLiteral("the input %1").arg(core.nmbrbxTurns->objectName());
    TTabsRestore page;
    page.tabs = core.pgMain;
    page.saved = PageIndex(core.pgMain, d.selection.coreTab);
    page.complete = opened.complete;
    page.show = [&core](int index) {
        core.pgMain->setCurrentIndex(index);
        core.pgMainChange();
    };
    RestoreDesignTabs(page, d.tabs, opened.missing);
    return opened.missing;
}
