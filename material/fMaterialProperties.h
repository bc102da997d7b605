#pragma once
// The material properties page: one ferrite material's measured characteristics on six tabs (catalogue
// values, hysteresis loop, µi over temperature, power loss, amplitude and complex permeability). The
// selection strip above the tabs holds the material list, whose contents depend on the tab, and the
// temperature and complex-parameter choices. Each tab's drawing lives in its own source file.
#include "forms/uInjectedCvnForm.h"
#include <QString>
#include <QStringList>
#include <QVector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QMouseEvent;
class QCPAbstractPlottable;
class TCvnChart;
class TCvnQuery;
class TQelCheckBox;
class TQelNumEdit;
class TRadioGroup;

class TfrmMaterialProp : public TInjectedCvnForm
{
    Q_OBJECT
public:
    explicit TfrmMaterialProp(QWidget* owner = nullptr);
    ~TfrmMaterialProp() override;

    static TfrmMaterialProp* CreateAsSubform(QWidget* owner, QWidget* panel);

    // Tab indexes of pgMain.
    enum TMaterialTab { mtSpecification = 0, mtHysteresis, mtInitialPermeability, mtPowerLoss, mtAmplitude, mtComplex };

    // Shows the temperature and parameter choices for the active tab and sets the owner's help topic.
    void SetControlsVisibility() override;
    // Tab change: carries the selected material over to the new tab's list and redraws.
    void pgMainChange();
    // The chart of the visible tab, if it has one (none on the specifications and Steinmetz views).
    TCvnChart* ActiveChart() const;

    // Refills the material list for the active tab, reselects the last material where the list has it and
    // redraws.
    void FillMaterialCombo();
    // Draws the active tab for the selected material.
    void RefreshActivePage();
    void ShowNoDataWarning();

    // Selection state.
    QString LastMaterial() const { return FLastMaterial; }
    int PvTypX() const { return FPvTypX; }
    int PvTypY() const { return FPvTypY; }

    // Selection strip.
    QGroupBox* grpMaterialSelection = nullptr;
    QComboBox* cbMaterial = nullptr;
    TRadioGroup* rgTemperature = nullptr;
    TRadioGroup* rgParam = nullptr;
    QLabel* lblQb1 = nullptr;
    QTabWidget* pgMain = nullptr;
    QWidget* tsMatSpec = nullptr;
    QWidget* tsHysteresis = nullptr;
    QWidget* tsuiT = nullptr;
    QWidget* tsPvvsFBT = nullptr;
    QWidget* tsUaB = nullptr;
    QWidget* tsCmplPerm = nullptr;

    // Material specifications.
    QGroupBox* grpMatSpec = nullptr;
    QVector<QLineEdit*> FSpecFields; // bound to the column named by the property "DataField"

    // Hysteresis.
    TCvnChart* HysteresisChart = nullptr;
    QPushButton* btnZoomIn = nullptr;
    QPushButton* btnZoomOut = nullptr;
    TQelNumEdit* neHystB = nullptr;
    TQelNumEdit* neHystH = nullptr;

    // µi vs. T.
    TCvnChart* UiTChart = nullptr;
    TQelNumEdit* neuiT = nullptr;
    TQelNumEdit* neuiui = nullptr;
    QPushButton* btnuiCalc = nullptr;

    // Pv vs. f,B,T.
    QListWidget* lstFreq = nullptr;
    QLabel* lblFreq = nullptr;
    QListWidget* lstB = nullptr;
    QLabel* lblB = nullptr;
    QRadioButton* rbT = nullptr;
    QRadioButton* rbf = nullptr;
    QRadioButton* rbB = nullptr;
    QRadioButton* rbPlv = nullptr;
    QRadioButton* rbPlm = nullptr;
    QRadioButton* rbPerFact = nullptr;
    QTabWidget* pgcPv = nullptr;
    TCvnChart* PvChart = nullptr;
    QTableView* dbgSteinmetz = nullptr;
    QStandardItemModel* FSteinmetzModel = nullptr;
    QLabel* pnlSteinCoeff = nullptr;
    QAction* acSteinmetzExcelExport = nullptr;
    TQelNumEdit* nePvT = nullptr;
    TQelNumEdit* nePvf = nullptr;
    TQelNumEdit* nePvB = nullptr;
    QLabel* lblPvB = nullptr;
    TQelNumEdit* nePvPv = nullptr;
    QLabel* lblPvPv = nullptr;
    TQelCheckBox* cbPvReader = nullptr;
    QPushButton* btnCalcPv = nullptr;

    // µa vs. B.
    TCvnChart* UaBChart = nullptr;
    TRadioGroup* rgUaXaxis = nullptr;
    TQelNumEdit* neMuaB = nullptr;
    QLabel* lblMuaB = nullptr;
    TQelNumEdit* neuaua = nullptr;
    TQelNumEdit* neuaH = nullptr;
    QLabel* lbluaH = nullptr;
    QPushButton* btnCalcUa = nullptr;

    // µ' - µ'' vs. f.
    TCvnChart* CmplChart = nullptr;
    TQelNumEdit* neuiFreq = nullptr;
    TQelNumEdit* neuiRes = nullptr;
    QLabel* lbluiRes = nullptr;
    QPushButton* btnCalcCmplx = nullptr;

    // Handlers, public so that the main window's commands and tests can drive them like the controls do.
    void cbMaterialChange();
    void rgTemperatureClick();
    void pgcPvChange();

    // Hysteresis and µi(T).
    void DrawHysteresis();
    // Symmetric axes around all loops on the chart.
    void FitHysteresisAxes();
    void DrawInitialPermeability();
    void btnZoomInClick();
    void btnZoomOutClick();
    void btnuiCalcClick();
    void HysteresisChartMouseMove(const QPoint& position);
    void UiTChartMouseMove(const QPoint& position);

    // Power loss.
    void rbTClick(QObject* sender);
    void PvXAxisChanged(QObject* sender);
    void rbPlvClick();
    void rbPlmClick();
    void rbPerFactClick();
    void UpdatePvCaptions();
    void FillPvFirstList();
    void FillPvSecondList();
    void lstFreqClick();
    void lstBClick();
    void DrawPvCurve();
    void LoadSteinmetzCoefficients(int matId, const QString& matName, const QString& f, const QString& b,
                                   const QString& t);
    double GetPvExact(int matId, double f, double b, double t);
    double GetPvAtPoint(int matId, double f, double b, double t);
    double InterpolatePv(double f, double t, double b);
    void btnCalcPvClick();
    void PvChartMouseMove(const QPoint& position);
    void acSteinmetzExcelExportExecute();

    // Amplitude and complex permeability.
    void DrawAmplitudePermeability();
    void rgUaXaxisClick();
    void btnCalcUaClick();
    void UaBChartMouseMove(const QPoint& position);
    void DrawComplexPermeability(bool draw);
    void rgParamClick();
    void btnCalcCmplxClick();
    void CmplChartMouseMove(const QPoint& position);

    // Fills the series from the two named fields of every row of the open query (numbers read from text).
    void AddQueryPointsToSeries(QCPAbstractPlottable* series, TCvnQuery* query, const QString& xField,
                                const QString& yField);

private:
    void FormCreate();
    void CreateSelectionStrip();
    void CreateSpecificationTab();
    void CreateHysteresisTab();
    void CreateInitialPermeabilityTab();
    void CreatePowerLossTab();
    void CreateAmplitudePermeabilityTab();
    void CreateComplexPermeabilityTab();

    void pgMainCurrentChanged(int index);
    void tsHysteresisShow();
    void tsuiTShow();
    void tsPvvsFBTShow();
    void tsCmplPermShow();
    void ShowMaterialSpecifications();
    void ShowMaterialDataFields();

    // Selected material: identifier (-1 when none) and name.
    int SelectedMaterialId() const;
    QString SelectedMaterialName() const;
    // Entries of a parameter list as numbers.
    static QVector<double> ListNumbers(const QListWidget* list);
    // Text of the list's selected entry; empty when none is selected.
    static QString SelectedEntry(const QListWidget* list);
    // Widens the power-loss chart's left axis for the running maximum m.
    void WidenPvAxis(double m);
    // Lets the next curve set the left axis maximum of the power-loss chart afresh.
    void ResetPvAxisMaximum();
    // Density [kg/m³] of the material.
    double MaterialDensity(int matId);
    // The performance-factor value from the fit row of (T, f), through the scratch query; ok is false when
    // the catalogue has no fit for that point (after the no-data warning).
    double PerformanceFactorAt(int matId, double f, double level, double t, bool& ok);

    QString FLastMaterial;
    int FPvTypX = 1;
    int FPvTypY = 2;
    // The tab change that the tab set reported has already been handled in this turn of the event loop.
    bool FTabChangeHandled = false;
    // The power-loss chart was cleared by a mode change: the next curve sets the left axis maximum.
    bool FPvAxisFresh = true;
    // The same for the complex-permeability chart after its list was reloaded.
    bool FCmplAxisFresh = true;
    int FLastTemperatureIndex = 0;
    int FLastUaXIndex = 0;
    int FLastParamIndex = 0;
};
