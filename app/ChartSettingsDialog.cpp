#include "app/ChartSettingsDialog.h"
#include "controls/CvnChart.h"
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

namespace {
const TChartAxis AxisOrder[3] = {TChartAxis::caBottom, TChartAxis::caLeft, TChartAxis::caRight};
const char* const AxisNames[3] = {"Bottom", "Left", "Right"};
enum { colTitle, colColour, colWidth, colVisible };

QDoubleSpinBox* RangeEditor(QWidget* parent, const QString& name)
{
    auto* e = new QDoubleSpinBox(parent);
    e->setObjectName(name);
    e->setDecimals(6);
    e->setRange(-1e12, 1e12);
    return e;
}
} // namespace

TChartSettingsDialog::TChartSettingsDialog(TCvnChart* chart, QWidget* parent) : QDialog(parent), FChart(chart)
{
    setObjectName("dlgChartSettings");
    setWindowTitle("Chart settings");
    auto* layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    FPages->setObjectName("pgChartSettings");
    layout->addWidget(FPages);

    auto* chartPage = new QWidget(FPages);
    auto* chartForm = new QFormLayout(chartPage);
    FTitle = new QLineEdit(chartPage);
    FTitle->setObjectName("edtChartTitle");
    chartForm->addRow("Title", FTitle);
    FLegend = new QCheckBox("Show legend", chartPage);
    FLegend->setObjectName("cbLegend");
    chartForm->addRow(FLegend);
    FPages->addTab(chartPage, "Chart");

    auto* axesPage = new QWidget(FPages);
    auto* axesLayout = new QVBoxLayout(axesPage);
    for (int i = 0; i < 3; ++i) {
        auto* box = new QGroupBox(QString("%1 axis").arg(AxisNames[i]), axesPage);
        auto* form = new QFormLayout(box);
        TAxisEditors& e = FAxes[i];
        e.title = new QLineEdit(box);
        e.title->setObjectName(QString("edt%1Title").arg(AxisNames[i]));
        form->addRow("Title", e.title);
        e.automatic = new QCheckBox("Automatic range", box);
        e.automatic->setObjectName(QString("cb%1Automatic").arg(AxisNames[i]));
        form->addRow(e.automatic);
        e.minimum = RangeEditor(box, QString("ne%1Minimum").arg(AxisNames[i]));
        form->addRow("Minimum", e.minimum);
        e.maximum = RangeEditor(box, QString("ne%1Maximum").arg(AxisNames[i]));
        form->addRow("Maximum", e.maximum);
        e.logarithmic = new QCheckBox("Logarithmic", box);
        e.logarithmic->setObjectName(QString("cb%1Logarithmic").arg(AxisNames[i]));
        form->addRow(e.logarithmic);
        connect(e.automatic, &QCheckBox::toggled, this, [e](bool on) {
            e.minimum->setEnabled(!on);
            e.maximum->setEnabled(!on);
        });
        axesLayout->addWidget(box);
    }
    FPages->addTab(axesPage, "Axes");

    FSeries = new QTableWidget(0, 4, this);
    FSeries->setObjectName("grdSeries");
    FSeries->setHorizontalHeaderLabels({"Title", "Colour", "Width", "Visible"});
    FSeries->horizontalHeader()->setSectionResizeMode(colTitle, QHeaderView::Stretch);
    FPages->addTab(FSeries, "Series");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel,
                                         this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Apply();
        accept();
    });
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &TChartSettingsDialog::Apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(520, 480);
    Load();
}

void TChartSettingsDialog::Load()
{
    FTitle->setText(FChart->Title());
    FLegend->setChecked(FChart->LegendVisible());
    for (int i = 0; i < 3; ++i) {
        const TChartAxis axis = AxisOrder[i];
        TAxisEditors& e = FAxes[i];
        e.title->setText(FChart->AxisTitle(axis));
        e.minimum->setValue(FChart->AxisMinimum(axis));
        e.maximum->setValue(FChart->AxisMaximum(axis));
        e.logarithmic->setChecked(FChart->Logarithmic(axis));
        e.automatic->setChecked(FChart->AxisAutomatic(axis));
        e.minimum->setEnabled(!e.automatic->isChecked());
        e.maximum->setEnabled(!e.automatic->isChecked());
    }
    FSeries->setRowCount(FChart->SeriesCount());
    for (int row = 0; row < FChart->SeriesCount(); ++row) {
        QCPAbstractPlottable* s = FChart->Series(row);
        FSeries->setItem(row, colTitle, new QTableWidgetItem(FChart->SeriesTitle(row)));
        auto* colour = new QPushButton(FSeries);
        colour->setObjectName(QString("btnColour%1").arg(row));
        colour->setProperty("colour", FChart->SeriesColor(row));
        colour->setStyleSheet(QString("background: %1").arg(FChart->SeriesColor(row).name()));
        connect(colour, &QPushButton::clicked, this, [colour, this] {
            const QColor c = QColorDialog::getColor(colour->property("colour").value<QColor>(), this);
            if (c.isValid()) {
                colour->setProperty("colour", c);
                colour->setStyleSheet(QString("background: %1").arg(c.name()));
            }
        });
        FSeries->setCellWidget(row, colColour, colour);
        auto* width = new QSpinBox(FSeries);
        width->setRange(1, 10);
        width->setValue(qMax(1, int(s->pen().widthF())));
        FSeries->setCellWidget(row, colWidth, width);
        auto* visible = new QCheckBox(FSeries);
        visible->setChecked(s->visible());
        FSeries->setCellWidget(row, colVisible, visible);
    }
}

void TChartSettingsDialog::Apply()
{
    FChart->SetTitle(FTitle->text());
    FChart->SetLegendVisible(FLegend->isChecked());
    for (int i = 0; i < 3; ++i) {
        const TChartAxis axis = AxisOrder[i];
        const TAxisEditors& e = FAxes[i];
        FChart->SetAxisTitle(axis, e.title->text());
        FChart->SetLogarithmic(axis, e.logarithmic->isChecked());
        if (e.automatic->isChecked())
            FChart->SetAxisAutomatic(axis, true);
        else if (e.minimum->value() < e.maximum->value())
            FChart->SetAxisMinMax(axis, e.minimum->value(), e.maximum->value());
    }
    for (int row = 0; row < FSeries->rowCount() && row < FChart->SeriesCount(); ++row) {
        QCPAbstractPlottable* s = FChart->Series(row);
        FChart->SetSeriesTitle(row, FSeries->item(row, colTitle)->text());
        QPen pen = s->pen();
        pen.setColor(FSeries->cellWidget(row, colColour)->property("colour").value<QColor>());
        pen.setWidthF(static_cast<QSpinBox*>(FSeries->cellWidget(row, colWidth))->value());
        s->setPen(pen);
        s->setVisible(static_cast<QCheckBox*>(FSeries->cellWidget(row, colVisible))->isChecked());
    }
    FChart->replot();
}
