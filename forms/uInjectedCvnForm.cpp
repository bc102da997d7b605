#include "forms/uInjectedCvnForm.h"
#include "forms/FormUtils.h"
#include <QLayout>
#include <QVBoxLayout>
#include <qcustomplot.h>

TInjectedCvnForm::TInjectedCvnForm(QWidget* owner) : TExtendedOrvexForm(owner, Qt::Widget)
{
    // Borderless, at the panel's origin, showing the panel's background through.
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    setAutoFillBackground(false);
    move(0, 0);
}

TInjectedCvnForm::~TInjectedCvnForm() = default;

void TInjectedCvnForm::Loaded()
{
    TExtendedOrvexForm::Loaded();
    PrepareCharts(this);
    ApplyGroupBoxFonts(this);
}

void TInjectedCvnForm::PrepareCharts(QWidget* root)
{
    for (QCustomPlot* chart : root->findChildren<QCustomPlot*>()) {
        for (QCPAxis* axis : {chart->xAxis, chart->yAxis, chart->yAxis2}) {
            axis->setTickLabelFont(chart->font());
            axis->setLabelFont(chart->font());
        }
        chart->setAntialiasedElements(QCP::aeAll);
    }
}

void TInjectedCvnForm::SetOwnerHelpContext(int helpContext)
{
    FOwnerHelpContext = helpContext;
    if (QWidget* owner = Owner())
        owner->setProperty("helpContext", helpContext);
}

void TInjectedCvnForm::EmbedInPanel(TInjectedCvnForm* form, QWidget* panel)
{
    if (!form || !panel)
        return;
    form->setParent(panel, Qt::Widget | Qt::FramelessWindowHint);
    QLayout* layout = panel->layout();
    if (!layout) {
        layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    layout->addWidget(form);
    QPalette p = form->palette();
    p.setColor(QPalette::Window, panel->palette().color(QPalette::Window));
    form->setPalette(p);
    form->update();
}
