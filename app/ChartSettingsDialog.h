#pragma once
// Chart settings: titles, axis ranges and scales, series titles, colours, widths and visibility, legend.
// Changes apply to the chart when the user presses OK or Apply.
#include <QDialog>
#include <QVector>

class QCheckBox;
class QDoubleSpinBox;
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

    struct TAxisEditors {
        QLineEdit* title = nullptr;
        QCheckBox* automatic = nullptr;
        QDoubleSpinBox* minimum = nullptr;
        QDoubleSpinBox* maximum = nullptr;
        QCheckBox* logarithmic = nullptr;
    };

private:
    void Load();
    TCvnChart* FChart;
    QTabWidget* FPages = nullptr;
    QLineEdit* FTitle = nullptr;
    QCheckBox* FLegend = nullptr;
    TAxisEditors FAxes[3];
    QTableWidget* FSeries = nullptr;
};
