#pragma once
// The base of the two working forms that live embedded in the pages of the main window: a borderless child
// that fills its panel, sets up its charts and group-box fonts, forwards the help topic of the tab on view to
// its owner and adapts its visible controls to the selected tab.
#include "forms/SoapOrvexForm.h"
#include <QString>

class TInjectedCvnForm : public TExtendedOrvexForm
{
    Q_OBJECT
public:
    explicit TInjectedCvnForm(QWidget* owner = nullptr);
    ~TInjectedCvnForm() override;

    QString PathToIniFile() const { return FPathToIniFile; }
    void SetPathToIniFile(const QString& path) { FPathToIniFile = path; }

    int OwnerHelpContext() const { return FOwnerHelpContext; }
    // Stores the topic and, when the owner is a widget, sets the owner's "helpContext" property to it.
    void SetOwnerHelpContext(int helpContext);

    // Shows and hides the controls that depend on the selected tab.
    virtual void SetControlsVisibility() = 0;

    // Creates a hosted form: constructs TForm(owner), runs FinishCreate and embeds the form in panel. Each
    // hosted form offers it as its own CreateAsSubform:
    //     static TfrmCore* CreateAsSubform(QWidget* owner, QWidget* panel)
    //     { return CreateSubform<TfrmCore>(owner, panel); }
    template <class TForm, class... TArgs> static TForm* CreateSubform(QWidget* owner, QWidget* panel, TArgs... args)
    {
        auto* form = new TForm(owner, args...);
        form->FinishCreate();
        EmbedInPanel(form, panel);
        return form;
    }
    // Makes panel the form's parent, fills the panel with it (through the panel's layout, created when it has
    // none), gives it the panel's colour and has it repainted.
    static void EmbedInPanel(TInjectedCvnForm* form, QWidget* panel);

protected:
    // Charts: axis label fonts follow the chart's font and anti-aliased drawing is on; then the group-box fonts.
    void Loaded() override;
    // Charts below root: axis label fonts follow the chart's font and anti-aliased drawing is on.
    static void PrepareCharts(QWidget* root);

private:
    QString FPathToIniFile;
    int FOwnerHelpContext = 0;
};
