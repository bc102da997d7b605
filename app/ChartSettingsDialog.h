#pragma once
// Chart settings: on one page the title, the legend (shown or not, and where) and the axes (title, range,
// scale; the right axis only on a chart that has one); on a second the series' titles, colours, widths and
// visibility. Changes apply to the chart when the user presses OK or Apply.
#include <QColor>
#include <QDialog>
#include <QVector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QTableWidget;
class QTabWidget;
class TCvnChart;

class TChartSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    TChartSettingsDialog(TCvnChart* chart, QWidget* parent = nullptr);
    void Apply();

    // Colour shown in the series table's colour cell of row.
    QColor SeriesCellColour(int row) const;
    // Lets the user pick another colour for the series of row (a modal colour dialog).
    void ChooseSeriesColour(int row);

    struct TAxisEditors {
        QGroupBox* group = nullptr;
        QLineEdit* title = nullptr;
        QCheckBox* automatic = nullptr;
        QDoubleSpinBox* minimum = nullptr;
        QDoubleSpinBox* maximum = nullptr;
        QCheckBox* logarithmic = nullptr;
    };

private:
    void Load();
    void SetSeriesCellColour(int row, const QColor& colour);
    TCvnChart* FChart;
    QTabWidget* FPages = nullptr;
    QLineEdit* FTitle = nullptr;
    QCheckBox* FLegend = nullptr;
    QComboBox* FLegendPlace = nullptr;
    TAxisEditors FAxes[3];
    QTableWidget* FSeries = nullptr;
};
