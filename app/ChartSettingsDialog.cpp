#include "app/ChartSettingsDialog.h"
#include "app/ChartOutput.h"
#include "controls/CvnChart.h"
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const TChartAxis AxisOrder[3] = {TChartAxis::caBottom, TChartAxis::caLeft, TChartAxis::caRight};
const char* const AxisNames[3] = {"Bottom", "Left", "Right"};
enum { colTitle, colColour, colWidth, colVisible };

const std::pair<TLegendPlace, const char*> LegendPlaces[] = {
    {TLegendPlace::lpAuto, "Where it covers no curve"},
    {TLegendPlace::lpRight, "Beside the plot"},
    {TLegendPlace::lpBelow, "Below the plot"},
    {TLegendPlace::lpTopRight, "In the plot, top right"},
    {TLegendPlace::lpTopLeft, "In the plot, top left"},
    {TLegendPlace::lpBottomRight, "In the plot, bottom right"},
    {TLegendPlace::lpBottomLeft, "In the plot, bottom left"},
};

QDoubleSpinBox* RangeEditor(QWidget* parent, const QString& name)
{
    auto* e = new QDoubleSpinBox(parent);
    e->setObjectName(name);
    e->setDecimals(6);
    e->setRange(-1e12, 1e12);
    return e;
}

QPixmap Swatch(const QColor& colour)
{
    QPixmap pixmap(28, 14);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(QColor(110, 110, 110));
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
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
    auto* grid = new QGridLayout(chartPage);
    auto* titleForm = new QFormLayout;
    FTitle = new QLineEdit(chartPage);
    FTitle->setObjectName("edtChartTitle");
    titleForm->addRow("Title", FTitle);
    grid->addLayout(titleForm, 0, 0, 1, 2);

    auto* legendBox = new QGroupBox("Legend", chartPage);
    legendBox->setObjectName("gbLegend");
    auto* legendForm = new QFormLayout(legendBox);
    FLegend = new QCheckBox("Show legend", legendBox);
    FLegend->setObjectName("cbLegend");
    legendForm->addRow(FLegend);
    FLegendPlace = new QComboBox(legendBox);
    FLegendPlace->setObjectName("cbLegendPlace");
    for (const auto& [place, text] : LegendPlaces)
        FLegendPlace->addItem(text, int(place));
    legendForm->addRow("Place", FLegendPlace);
    connect(FLegend, &QCheckBox::toggled, FLegendPlace, &QWidget::setEnabled);

    // Axis groups side by side; the right axis only where the chart shows one.
    const bool rightAxis = FChart->Axis(TChartAxis::caRight)->visible();
    for (int i = 0; i < 3; ++i) {
        if (AxisOrder[i] == TChartAxis::caRight && !rightAxis)
            continue;
        auto* box = new QGroupBox(QString("%1 axis").arg(AxisNames[i]), chartPage);
        box->setObjectName(QString("gb%1Axis").arg(AxisNames[i]));
        auto* form = new QFormLayout(box);
        TAxisEditors& e = FAxes[i];
        e.group = box;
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
        grid->addWidget(box, 1 + i / 2, i % 2);
    }
    grid->addWidget(legendBox, 2, rightAxis ? 1 : 0, 1, rightAxis ? 1 : 2);
    grid->setRowStretch(3, 1);
    FPages->addTab(chartPage, "Chart");

    FSeries = new QTableWidget(0, 4, this);
    FSeries->setObjectName("grdSeries");
    FSeries->setHorizontalHeaderLabels({"Title", "Colour", "Width", "Visible"});
    FSeries->horizontalHeader()->setSectionResizeMode(colTitle, QHeaderView::Stretch);
    FSeries->horizontalHeader()->setSectionResizeMode(colColour, QHeaderView::ResizeToContents);
    FSeries->setSelectionMode(QAbstractItemView::NoSelection);
    connect(FSeries, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == colColour)
            ChooseSeriesColour(row);
    });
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
    resize(620, rightAxis ? 470 : 400);
    Load();
}

void TChartSettingsDialog::SetSeriesCellColour(int row, const QColor& colour)
{
    auto* item = FSeries->item(row, colColour);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        item->setToolTip("Double-click to choose another colour");
        FSeries->setItem(row, colColour, item);
    }
    item->setData(Qt::UserRole, colour);
    item->setData(Qt::DecorationRole, Swatch(colour));
    item->setText(colour.name());
}

QColor TChartSettingsDialog::SeriesCellColour(int row) const
{
    const QTableWidgetItem* item = FSeries->item(row, colColour);
    return item ? item->data(Qt::UserRole).value<QColor>() : QColor();
}

void TChartSettingsDialog::ChooseSeriesColour(int row)
{
    if (row < 0 || row >= FSeries->rowCount())
        return;
    QColorDialog dialog(SeriesCellColour(row), this);
    dialog.setObjectName("dlgSeriesColour");
    if (RunModal(dialog) == QDialog::Accepted && dialog.selectedColor().isValid())
        SetSeriesCellColour(row, dialog.selectedColor());
}

void TChartSettingsDialog::Load()
{
    FTitle->setText(FChart->Title());
    FLegend->setChecked(FChart->LegendVisible());
    FLegendPlace->setEnabled(FLegend->isChecked());
    FLegendPlace->setCurrentIndex(FLegendPlace->findData(int(FChart->LegendPlace())));
    for (int i = 0; i < 3; ++i) {
        const TChartAxis axis = AxisOrder[i];
        TAxisEditors& e = FAxes[i];
        if (!e.group)
            continue;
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
        SetSeriesCellColour(row, FChart->SeriesColor(row));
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
    FChart->SetLegendPlace(TLegendPlace(FLegendPlace->currentData().toInt()));
    for (int i = 0; i < 3; ++i) {
        const TChartAxis axis = AxisOrder[i];
        const TAxisEditors& e = FAxes[i];
        if (!e.group)
            continue;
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
        const QColor colour = SeriesCellColour(row);
        pen.setColor(colour);
        pen.setWidthF(static_cast<QSpinBox*>(FSeries->cellWidget(row, colWidth))->value());
        s->setPen(pen);
        if (auto* graph = qobject_cast<QCPGraph*>(s)) {
            QCPScatterStyle scatter = graph->scatterStyle();
            if (scatter.shape() != QCPScatterStyle::ssNone) {
                scatter.setPen(QPen(colour));
                scatter.setBrush(colour);
                graph->setScatterStyle(scatter);
            }
        }
        s->setVisible(static_cast<QCheckBox*>(FSeries->cellWidget(row, colVisible))->isChecked());
    }
    FChart->replot();
}
