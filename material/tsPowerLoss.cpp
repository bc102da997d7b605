#include "material/tsPowerLoss.h"
#include "compute/ComputingUnit.h"
#include "compute/CvnError.h"
#include "compute/PlatformSeams.h"
#include "controls/BusyCursor.h"
#include "controls/CvnChart.h"
#include "controls/QelCheckBox.h"
#include "controls/QelNumEdit.h"
#include "data/PowerLossData.h"
#include "data/uDataModule.h"
#include "design/InputRange.h"
#include "design/MaterialCurveMath.h"
#include "design/PvInterpolation.h"
#include "export/DataTable.h"
#include "export/SpreadsheetWriter.h"
#include "forms/FormUtils.h"
#include "forms/MessageDialogs.h"
#include "material/MaterialDisplayText.h"
#include "forms/FieldRows.h"
#include "material/MaterialFormKit.h"
#include "material/fMaterialProperties.h"
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace {
// Entries of the parameter lists by mode.
const QStringList FrequenciesOverT = PvFrequencyEntriesOverT();
const QStringList FluxDensitiesOverF = {"13", "25", "50", "100", "200", "300"};
const QStringList FrequenciesOverB = {"25", "50", "100", "200", "300", "500", "700", "1000"};
const QStringList Temperatures = {"25", "30", "40", "50", "60", "70", "80", "90", "100", "110", "120", "130", "140", "150"};
// Loss levels [kW/m³] of the performance factor: 50 to 550 in steps of 50.
QStringList LossLevels()
{
    QStringList levels;
    for (int level = 50; level <= 550; level += 50)
        levels << QString::number(level);
    return levels;
}
// The B values offered over T are those measured at this temperature [°C].
constexpr int ReferenceTemperature = PvListReferenceTemperature;

constexpr int PvOverT = 1;
constexpr int PvOverF = 2;
constexpr int PvOverB = 3;
constexpr int PvPerVolume = 2;
constexpr int PvPerMass = 3;
constexpr int PvPerformanceFactor = 4;

// The catalogue's name of the x axis quantity of a loss-curve mode.
TPvCurveAxis PvCurveAxis(int typX)
{
    switch (typX) {
    case PvOverT:
        return TPvCurveAxis::pcaTemperature;
    case PvOverF:
        return TPvCurveAxis::pcaFrequency;
    default:
        return TPvCurveAxis::pcaFluxDensity;
    }
}

const char* const SteinmetzCaption = "Steinmetz coefficients for material %1";
const QStringList SteinmetzValueTitles = {"Pvsin [kW/m3]", QString::fromUtf8("α [-]"), QString::fromUtf8("β [-]")};

// Help topic of the Steinmetz view.
constexpr int SteinmetzHelpContext = 7;

// One radio button of a group: where the tab keeps it, its object name and caption.
struct TRadioDef {
    QRadioButton*& button;
    const char* name;
    const char* caption;
};

// A framed group of radio buttons laid out in the given direction.
QGroupBox* NewRadioGroup(const QString& title, const char* name, QWidget* parent, QBoxLayout::Direction direction,
                         std::initializer_list<TRadioDef> buttons)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    auto* layout = new QBoxLayout(direction, group);
    for (const TRadioDef& def : buttons) {
        def.button = new QRadioButton(def.caption, group);
        def.button->setObjectName(def.name);
        layout->addWidget(def.button);
    }
    return group;
}

void FillList(QListWidget* list, const QStringList& entries)
{
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(entries);
    list->setCurrentRow(-1);
}

// A spreadsheet cell for a stored number: whole numbers stored without a point are integers, the rest doubles.
QVariant NumberCell(const QString& stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return QVariant();
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    return ParseDecimal(text);
}
} // namespace

TPowerLossTab::TPowerLossTab(TfrmMaterialProp* form) : TMaterialTab(form, 2) {}

void TPowerLossTab::Build()
{
    tsPvvsFBT = CreatePage("tsPvvsFBT", "Pv vs. f,B,T");
    auto* page = new QHBoxLayout(tsPvvsFBT);

    // Left: the two parameter lists, the axis choices and the operating point.
    auto* controls = new QWidget(tsPvvsFBT);
    controls->setObjectName("pnlPvControls");
    auto* controlsLayout = new QVBoxLayout(controls);
    controlsLayout->setContentsMargins(0, 0, 0, 0);

    auto* lists = new QGridLayout;
    lblFreq = new QLabel("f [kHz]", controls);
    lblFreq->setObjectName("lblFreq");
    lstFreq = new QListWidget(controls);
    lstFreq->setObjectName("lstFreq");
    lblB = new QLabel("B [mT]", controls);
    lblB->setObjectName("lblB");
    lstB = new QListWidget(controls);
    lstB->setObjectName("lstB");
    for (QListWidget* list : {lstFreq, lstB}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setFixedWidth(90);
        list->setMinimumHeight(150);
    }
    lists->addWidget(lblFreq, 0, 0);
    lists->addWidget(lblB, 0, 1);
    lists->addWidget(lstFreq, 1, 0);
    lists->addWidget(lstB, 1, 1);
    controlsLayout->addLayout(lists, 1);

    controlsLayout->addWidget(NewRadioGroup("x - axis", "grpPvXAxis", controls, QBoxLayout::LeftToRight,
                                            {{rbT, "rbT", "T"}, {rbf, "rbf", "f"}, {rbB, "rbB", "B"}}));
    controlsLayout->addWidget(NewRadioGroup(
        "y - axis", "grpPvYAxis", controls, QBoxLayout::TopToBottom,
        {{rbPlv, "rbPlv", "Pl/V [kW/m3]"}, {rbPlm, "rbPlm", "Pl/m [mW/g]"}, {rbPerFact, "rbPerFact", "Perf. factor"}}));

    auto* point = new QGroupBox("Operating point", controls);
    point->setObjectName("grpPvPoint");
    auto* pointLayout = new QVBoxLayout(point);
    auto* grid = new QGridLayout;
    nePvT = AddNumberField(grid, point, "nePvT", QString::fromUtf8("T [°C]"), 0, false);
    nePvf = AddNumberField(grid, point, "nePvf", "f [kHz]", 0, false);
    nePvB = AddNumberField(grid, point, "nePvB", "B [mT]", 0, false, &lblPvB, "lblPvB");
    nePvPv = AddNumberField(grid, point, "nePvPv", "Plm [kW/m3]", 2, true, &lblPvPv, "lblPvPv");
    nePvPv->SetSignificantDigits(4); // losses span 0.4 to 4500 kW/m³
    pointLayout->addLayout(grid);
    cbPvReader = new TQelCheckBox(point);
    cbPvReader->setObjectName("cbPvReader");
    cbPvReader->SetCaption("Use data reader");
    cbPvReader->SetChecked(true);
    pointLayout->addWidget(cbPvReader);
    btnCalcPv = new QPushButton("Calculate", point);
    btnCalcPv->setObjectName("btnCalcPv");
    pointLayout->addWidget(btnCalcPv);
    controlsLayout->addWidget(point);
    page->addWidget(controls);

    // Right: the chart and the coefficient table on an inner tab set.
    pgcPv = new QTabWidget(tsPvvsFBT);
    pgcPv->setObjectName("pgcPv");
    auto* chartPage = new QWidget(pgcPv);
    chartPage->setObjectName("tsPvChart");
    auto* chartLayout = new QVBoxLayout(chartPage);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    PvChart = CreateMaterialChart(chartPage, "PvChart", "Power loss vs. T", QString::fromUtf8("T [°C]"),
                                  QString::fromUtf8("Pv [kW/m³]"));
    PvChart->SetEmptyRange(TChartAxis::caBottom, -40, 160);
    chartLayout->addWidget(PvChart);
    pgcPv->addTab(chartPage, "Power loss vs. T");

    auto* steinmetzPage = new QWidget(pgcPv);
    steinmetzPage->setObjectName("tsSteinmetz");
    auto* steinmetzLayout = new QVBoxLayout(steinmetzPage);
    pnlSteinCoeff = new QLabel(QString(SteinmetzCaption).arg(QString()), steinmetzPage);
    pnlSteinCoeff->setObjectName("pnlSteinCoeff");
    pnlSteinCoeff->setFrameShape(QFrame::Panel);
    pnlSteinCoeff->setFrameShadow(QFrame::Raised);
    pnlSteinCoeff->setAlignment(Qt::AlignCenter);
    pnlSteinCoeff->setMinimumHeight(28);
    steinmetzLayout->addWidget(pnlSteinCoeff);
    auto* toolBar = new QToolBar(steinmetzPage);
    toolBar->setObjectName("tbSteinmetz");
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    acSteinmetzExcelExport = new QAction("Export data into Excel", Form());
    acSteinmetzExcelExport->setObjectName("acSteinmetzExcelExport");
    acSteinmetzExcelExport->setToolTip("Export data into Excel");
    acSteinmetzExcelExport->setStatusTip("Export data into Excel");
    acSteinmetzExcelExport->setEnabled(false);
    toolBar->addAction(acSteinmetzExcelExport);
    steinmetzLayout->addWidget(toolBar);
    dbgSteinmetz = new QTableView(steinmetzPage);
    dbgSteinmetz->setObjectName("dbgSteinmetz");
    FSteinmetzModel = new QStandardItemModel(0, 4, dbgSteinmetz);
    FSteinmetzModel->setHorizontalHeaderLabels(QStringList{"x-axis"} + SteinmetzValueTitles);
    dbgSteinmetz->setModel(FSteinmetzModel);
    dbgSteinmetz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgSteinmetz->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgSteinmetz->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgSteinmetz->verticalHeader()->setVisible(false);
    dbgSteinmetz->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    steinmetzLayout->addWidget(dbgSteinmetz, 1);
    pgcPv->addTab(steinmetzPage, "Steinmetz coefficients");
    page->addWidget(pgcPv, 1);
    MakeDefaultButton(tsPvvsFBT, btnCalcPv);

    for (QRadioButton* b : {rbT, rbf, rbB})
        connect(b, &QRadioButton::toggled, this, [this, b](bool checked) {
            if (checked)
                rbTClick(b);
        });
    connect(rbPlv, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            rbPlvClick();
    });
    connect(rbPlm, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            rbPlmClick();
    });
    connect(rbPerFact, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            rbPerFactClick();
    });
    ConnectListClick(lstFreq, [this] { lstFreqClick(); });
    ConnectListClick(lstB, [this] { lstBClick(); });
    connect(pgcPv, &QTabWidget::currentChanged, this, [this](int) { pgcPvChange(); });
    FPvResults = NewResultGroup({nePvPv}, {nePvT, nePvf, nePvB});
    // The y axis decides what the result is (kW/m³, mW/g or f·B): a switch empties it.
    FPvResults->WatchMeaning({rbPlv, rbPlm, rbPerFact});
    connect(btnCalcPv, &QPushButton::clicked, this, &TPowerLossTab::btnCalcPvClick);
    connect(acSteinmetzExcelExport, &QAction::triggered, this, &TPowerLossTab::acSteinmetzExcelExportExecute);
    connect(PvChart, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) { PvChartMouseMove(event->pos()); });
}

void TPowerLossTab::Init()
{
    FPvTypX = PvOverT;
    FPvTypY = PvPerVolume;
}

void TPowerLossTab::FillMaterialList()
{
    Form()->ShowMaterials(TMaterialListKind::mlWithLossData);
}

TCvnChart* TPowerLossTab::ActiveChart() const
{
    return pgcPv->currentIndex() == 0 ? PvChart : nullptr;
}

void TPowerLossTab::pgcPvChange()
{
    Form()->SetOwnerHelpContext(pgcPv->currentIndex() == 0 ? HelpTopic() : SteinmetzHelpContext);
}

void TPowerLossTab::NoMaterial()
{
    TMaterialTab::NoMaterial();
    lstFreq->clear();
    lstB->clear();
}

void TPowerLossTab::Entered()
{
    // The power-loss tab starts with an empty chart and its default axes; the page then reselects the material
    // chosen before where this tab's list offers it and fills the parameter lists for it.
    Form()->cbMaterial->setCurrentIndex(-1);
    ClearSeries(PvChart);
    ResetPvAxisMaximum();
    rbT->setChecked(true);
    rbPlv->setChecked(true);
    pgcPv->setCurrentIndex(0);
}

void TPowerLossTab::rbTClick(QObject* sender)
{
    PvXAxisChanged(sender);
}

void TPowerLossTab::PvXAxisChanged(QObject* sender)
{
    if (auto* button = qobject_cast<QRadioButton*>(sender)) {
        const QString name = button->objectName();
        if (name == QLatin1String("rbT")) {
            FPvTypX = PvOverT;
            PvChart->SetLogarithmic(TChartAxis::caBottom, false);
        } else if (name == QLatin1String("rbf")) {
            FPvTypX = PvOverF;
            PvChart->SetLogarithmic(TChartAxis::caBottom, true);
        } else if (name == QLatin1String("rbB")) {
            FPvTypX = PvOverB;
            PvChart->SetLogarithmic(TChartAxis::caBottom, true);
        }
    }
    UpdatePvCaptions();
    ClearSeries(PvChart);
    ResetPvAxisMaximum();
    FillPvFirstList();
}

void TPowerLossTab::ResetPvAxisMaximum()
{
    // The next curve sets the range afresh, whatever the last one left: a change of the y quantity needs
    // this as much as a change of x, or a scale of f·B in kHz·mT would stay over losses in mW/g.
    PvChart->SetAxisAutomatic(TChartAxis::caLeft, true);
    FPvAxisFresh = true;
}

void TPowerLossTab::rbPlvClick()
{
    FPvTypY = PvPerVolume;
    PvChart->SetLogarithmic(TChartAxis::caLeft, true);
    // Temperatures (down to -40 °C) have no logarithmic scale: over T the bottom axis stays linear.
    PvChart->SetLogarithmic(TChartAxis::caBottom, FPvTypX != PvOverT);
    rbT->setEnabled(true);
    rbB->setEnabled(true);
    UpdatePvCaptions();
    ClearSeries(PvChart);
    ResetPvAxisMaximum();
    FillPvFirstList();
}

void TPowerLossTab::rbPlmClick()
{
    FPvTypY = PvPerMass;
    PvChart->SetLogarithmic(TChartAxis::caLeft, true);
    PvChart->SetLogarithmic(TChartAxis::caBottom, FPvTypX != PvOverT);
    rbT->setEnabled(true);
    rbB->setEnabled(true);
    UpdatePvCaptions();
    ClearSeries(PvChart);
    ResetPvAxisMaximum();
    FillPvFirstList();
}

void TPowerLossTab::rbPerFactClick()
{
    FPvTypY = PvPerformanceFactor;
    PvChart->SetLogarithmic(TChartAxis::caLeft, false);
    PvChart->SetLogarithmic(TChartAxis::caBottom, true);
    // The performance factor is a function of frequency only.
    if (rbf->isChecked())
        PvXAxisChanged(rbf);
    else
        rbf->setChecked(true);
    rbT->setEnabled(false);
    rbB->setEnabled(false);
    ClearSeries(PvChart);
    LoadSteinmetzCoefficients(-1, QString(), QString(), QString(), QString());
}

void TPowerLossTab::UpdatePvCaptions()
{
    switch (FPvTypX) {
    case PvOverT:
        lblFreq->setText("f [kHz]");
        lblB->setText("B [mT]");
        PvChart->SetTitle("Power loss vs. T");
        PvChart->SetAxisTitle(TChartAxis::caBottom, QString::fromUtf8("T [°C]"));
        break;
    case PvOverF:
        lblFreq->setText("B [mT]");
        lblB->setText(QString::fromUtf8("T[°C]"));
        PvChart->SetTitle("Power loss vs. f");
        PvChart->SetAxisTitle(TChartAxis::caBottom, "f [kHz]");
        break;
    case PvOverB:
        lblFreq->setText("f [kHz]");
        lblB->setText(QString::fromUtf8("T[°C]"));
        PvChart->SetTitle("Power loss vs. B");
        PvChart->SetAxisTitle(TChartAxis::caBottom, "B [mT]");
        break;
    default:
        break;
    }
    switch (FPvTypY) {
    case PvPerVolume:
        PvChart->SetAxisTitle(TChartAxis::caLeft, QString::fromUtf8("Pv [kW/m³]"));
        lblPvPv->setText("Plm [kW/m3]");
        lblPvB->setText("B [mT]");
        break;
    case PvPerMass:
        PvChart->SetAxisTitle(TChartAxis::caLeft, "Pv [mW/g]");
        lblPvPv->setText("Plm [mW/g]");
        lblPvB->setText("B [mT]");
        break;
    case PvPerformanceFactor:
        PvChart->SetAxisTitle(TChartAxis::caLeft, QString::fromUtf8("f·Bmax [kHz·mT]"));
        lblPvPv->setText("f*B [kHz*mT]");
        lblPvB->setText("Pl [kW/m3]");
        PvChart->SetTitle("Performance factor vs. f");
        lblFreq->setText("Pl [kW/m3]");
        break;
    default:
        break;
    }
}

void TPowerLossTab::FillPvFirstList()
{
    TBusyCursor busy;
    FillList(lstB, {});
    if (FPvTypY == PvPerformanceFactor) {
        FillList(lstFreq, LossLevels());
        return;
    }
    switch (FPvTypX) {
    case PvOverF:
        FillList(lstFreq, FluxDensitiesOverF);
        break;
    case PvOverB:
        FillList(lstFreq, FrequenciesOverB);
        break;
    default:
        FillList(lstFreq, FrequenciesOverT);
        break;
    }
    Form()->lblQb1->setVisible(Form()->cbMaterial->currentText() == QLatin1String("QB1"));
}

void TPowerLossTab::lstFreqClick()
{
    FillPvSecondList();
}

void TPowerLossTab::FillPvSecondList()
{
    FillList(lstB, {});
    const int id = MaterialId();
    const QString entry = SelectedEntry(lstFreq);
    if (id <= 0 || entry.isEmpty())
        return;
    // Over f the second list holds the temperatures whatever the level: nothing to look up.
    if (FPvTypY == PvPerformanceFactor) {
        FillList(lstB, Temperatures);
        return;
    }
    if (FPvTypX == PvOverT) {
        QStringList values;
        for (double b : PvFluxDensitiesMeasured(*Dm(), id, ParseDecimalText(entry), ReferenceTemperature))
            values << ListEntryText(QString::number(b, 'g', QLocale::FloatingPointShortest));
        FillList(lstB, values);
        return;
    }
    const TPvCurveAxis column = FPvTypX == PvOverF ? TPvCurveAxis::pcaFluxDensity : TPvCurveAxis::pcaFrequency;
    if (PvRowCount(*Dm(), id, column, ParseDecimalText(entry)) == 0)
        return;
    FillList(lstB, Temperatures);
}

void TPowerLossTab::lstBClick()
{
    DrawPvCurve();
}

QString TPowerLossTab::SelectedEntry(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

QVector<double> TPowerLossTab::ListNumbers(const QListWidget* list)
{
    QVector<double> numbers;
    for (int i = 0; i < list->count(); ++i)
        numbers << ParseDecimalText(list->item(i)->text());
    return numbers;
}

double TPowerLossTab::MaterialDensity(int matId)
{
    const TMaterialData* material = Dm()->ValidMaterial(matId);
    return material ? Value(material->density) : 0.0;
}

void TPowerLossTab::WidenPvAxis(double m)
{
    // The maximum never shrinks here: curves added later share the scale of those already drawn. After a
    // mode change the first curve sets it whatever it was.
    const double current =
        FPvAxisFresh ? -std::numeric_limits<double>::infinity() : PvChart->AxisMaximum(TChartAxis::caLeft);
    if (PvChart->Logarithmic(TChartAxis::caLeft)) {
        const double upper = AxisMaxDecade(m);
        if (upper > current) {
            PvChart->SetAxisMaximum(TChartAxis::caLeft, upper);
            FPvAxisFresh = false;
        }
    } else if (m > current) {
        PvChart->SetAxisMaximum(TChartAxis::caLeft, m * 1.05);
        FPvAxisFresh = false;
    }
}

void TPowerLossTab::DrawPvCurve()
{
    TBusyCursor busy;
    const QString first = SelectedEntry(lstFreq);
    const QString second = SelectedEntry(lstB);
    const int id = MaterialId();
    if (first.isEmpty() || second.isEmpty() || id <= 0)
        return;
    const QString name = MaterialName();
    const double firstValue = ParseDecimalText(first);
    const double secondValue = ParseDecimalText(second);
    const bool performance = FPvTypY == PvPerformanceFactor;

    QString title;
    const TPvCurveAxis axis = PvCurveAxis(FPvTypX);
    if (performance) {
        nePvT->SetValue(secondValue);
        nePvB->SetValue(firstValue);
        title = name + ", " + first + QString::fromUtf8(" kW/m³, ") + second + QString::fromUtf8(" °C");
        LoadSteinmetzCoefficients(id, name, QString(), QString(), QString());
    } else if (FPvTypX == PvOverT) {
        nePvf->SetValue(firstValue);
        nePvB->SetValue(secondValue);
        title = name + ", " + first + " kHz, " + second + " mT";
        LoadSteinmetzCoefficients(id, name, first, second, QString());
    } else if (FPvTypX == PvOverF) {
        nePvB->SetValue(firstValue);
        nePvT->SetValue(secondValue);
        title = name + ", " + first + " mT, " + second + QString::fromUtf8(" °C");
        LoadSteinmetzCoefficients(id, name, QString(), first, second);
    } else {
        nePvT->SetValue(secondValue);
        nePvf->SetValue(firstValue);
        title = name + ", " + first + " kHz, " + second + QString::fromUtf8(" °C");
        LoadSteinmetzCoefficients(id, name, first, QString(), second);
    }

    // Loss per mass: kW/m³ · 1000 / (kg/m³) = mW/g; without a density there is nothing to plot.
    const bool perMass = FPvTypY == PvPerMass;
    const double density = perMass ? MaterialDensity(id) : 0.0;

    // The exponent fits give (f, performance factor); the measured rows give (x, loss).
    TCurve points;
    if (performance) {
        const std::optional<TCurve> factor = PerformanceFactorOverFrequency(*Dm(), id, firstValue, secondValue);
        if (!factor) {
            ShowNoDataWarning();
            return;
        }
        points = *factor;
    } else {
        const TCurve measured = PvCurve(*Dm(), id, axis, firstValue, secondValue);
        if (measured.empty()) {
            ShowNoDataWarning();
            return;
        }
        for (const TCurvePoint& point : measured)
            points.push_back({point.x, perMass ? LossPerMass(point.y, density) : point.y});
    }
    double m = 0.01;
    QVector<QPointF> shown;
    for (const TCurvePoint& point : points) {
        if (point.y > 0)
            shown.append({point.x, point.y});
        m = std::max(m, point.y);
        WidenPvAxis(m);
    }
    PvChart->AddSeries(2, title, id, shown);
    // The maximum follows the decades above; below and along x a small margin keeps points off the frame.
    FitAxisToData(PvChart, TChartAxis::caBottom, true, true);
    FitAxisToData(PvChart, TChartAxis::caLeft, true, false);
}

void TPowerLossTab::LoadSteinmetzCoefficients(int matId, const QString& matName, const QString& f, const QString& b,
                                              const QString& t)
{
    TCvnQuery* query = Dm()->fdqrySteinmetz;
    query->Close();
    FSteinmetzModel->removeRows(0, FSteinmetzModel->rowCount());
    DisableAction(acSteinmetzExcelExport);
    if (FPvTypY == PvPerformanceFactor || matId <= 0)
        return;

    QString firstTitle;
    switch (FPvTypX) {
    case PvOverT:
        firstTitle = QString::fromUtf8("T [°C]");
        break;
    case PvOverF:
        firstTitle = "f [kHz]";
        break;
    default:
        firstTitle = "B [mT]";
        break;
    }
    pnlSteinCoeff->setText(QString(SteinmetzCaption).arg(matName));
    FSteinmetzModel->setHorizontalHeaderLabels(QStringList{firstTitle} + SteinmetzValueTitles);
    try {
        OpenSteinmetzCoefficients(*Dm(), matId, PvCurveAxis(FPvTypX), f, b, t);
    } catch (const std::exception&) {
        query->Close();
        pnlSteinCoeff->setText(pnlSteinCoeff->text() + " - " + "No data for this selection!");
        return;
    }
    for (query->First(); !query->Eof(); query->Next()) {
        QList<QStandardItem*> row;
        for (int c = 0; c < 4; ++c) {
            auto* item = new QStandardItem(MaterialDisplayText(query->Field(c).AsString()));
            item->setTextAlignment(Qt::AlignCenter);
            row << item;
        }
        FSteinmetzModel->appendRow(row);
    }
    query->First();
    EnableAction(acSteinmetzExcelExport);
}

double TPowerLossTab::GetPvExact(int matId, double f, double b, double t)
{
    const std::optional<double> pv = PvMeasured(*Dm(), matId, f, b, t);
    if (!pv) {
        ShowNoDataWarning();
        return 0.0;
    }
    return *pv;
}

double TPowerLossTab::PerformanceFactorAt(int matId, double f, double level, double t, bool& ok)
{
    const std::optional<double> value = ::PerformanceFactorAt(*Dm(), matId, f, level, t);
    ok = value.has_value();
    if (!ok) {
        ShowNoDataWarning();
        return 0.0;
    }
    return *value;
}

double TPowerLossTab::GetPvAtPoint(int matId, double f, double b, double t)
{
    const double density = MaterialDensity(matId);
    switch (FPvTypY) {
    case PvPerMass:
        return density != 0.0 ? LossPerMass(GetPvExact(matId, f, b, t), density) : 0.0;
    case PvPerformanceFactor: {
        bool ok = false;
        return PerformanceFactorAt(matId, f, b, t, ok);
    }
    default:
        return GetPvExact(matId, f, b, t);
    }
}

double TPowerLossTab::InterpolatePv(double f, double t, double b)
{
    const int id = MaterialId();
    if (id <= 0)
        return 0.0;
    // The first list is read as frequencies and the second as flux densities.
    return ::InterpolatePv(f, b, ListNumbers(lstFreq), ListNumbers(lstB),
                           [&](double fi, double bj) { return GetPvAtPoint(id, fi, bj, t); });
}

void TPowerLossTab::btnCalcPvClick()
{
    TBusyCursor busy;
    TResultRun run(*FPvResults); // current only when a value was found
    const int id = MaterialId();
    if (id < 0)
        return;
    // The catalogue holds whole-number operating points. The three fields hold f, B and T whatever the x axis:
    // a curve writes its fixed values into them by their meaning, never by list position.
    const double f = RoundHalfEven(nePvf->Value(), 0);
    const double t = RoundHalfEven(nePvT->Value(), 0);
    const double b = RoundHalfEven(nePvB->Value(), 0); // the loss level for the performance factor
    const double density = MaterialDensity(id);
    double value = 0.0;
    if (FPvTypY == PvPerformanceFactor) {
        bool ok = false;
        value = PerformanceFactorAt(id, f, b, t, ok);
        if (!ok)
            return;
        if (value == 0.0) {
            value = InterpolatePv(f, t, b);
            if (value == 0.0)
                ShowWarning(PerformanceFactorRefusal(MaterialName(), f, b, t));
        }
        nePvPv->SetValue(RoundHalfEven(value, 2));
        if (value != 0.0)
            run.Done();
        return;
    }
    // The loss from the material's measured rows: measured, or between the measured points around (f, B, T).
    const TPvPointResult point = PvAtPoint(PvMeasuredRows(*Dm(), id), f, b, t);
    if (!point.found) {
        ShowWarning(point.message); // the field keeps its value, shown out of date
        return;
    }
    value = point.pv;
    if (FPvTypY == PvPerMass) {
        if (density == 0.0) { // no mass without a density
            ShowWarning(NoDensityRefusal(MaterialName()));
            return;
        }
        value = LossPerMass(value, density);
    }
    nePvPv->SetValue(RoundHalfEven(value, 2));
    run.Done();
}

void TPowerLossTab::PvChartMouseMove(const QPoint& position)
{
    if (!cbPvReader->Checked() || PvChart->SeriesCount() == 0)
        return;
    const QPointF value = PvChart->MouseToAxisValues(position);
    TResultRun run(*FPvResults); // the point under the mouse: its coordinate and loss belong together
    run.Done();
    const double x = RoundHalfEven(value.x(), 2);
    switch (FPvTypX) {
    case PvOverT:
        nePvT->SetValue(x);
        break;
    case PvOverF:
        nePvf->SetValue(x);
        break;
    default:
        nePvB->SetValue(x);
        break;
    }
    nePvPv->SetValue(RoundHalfEven(value.y(), 2));
}

void TPowerLossTab::acSteinmetzExcelExportExecute()
{
    TCvnQuery* query = Dm()->fdqrySteinmetz;
    if (!query->Active() || query->IsEmpty())
        return;
    TSaveFileRequest request;
    request.owner = DialogOwner();
    request.caption = "Export data into Excel";
    request.filters = QStringList{"Microsoft Office Excel (*.xlsx)"};
    QString path = AskSaveFileName(request);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += ".xlsx";

    TBusyCursor busy;
    TDataTable table;
    table.sheetName = "sheet1";
    for (int c = 0; c < FSteinmetzModel->columnCount(); ++c)
        table.headers << FSteinmetzModel->headerData(c, Qt::Horizontal).toString();
    const int current = query->RecNo();
    for (query->First(); !query->Eof(); query->Next()) {
        QVector<QVariant> row;
        for (int c = 0; c < table.headers.size(); ++c)
            row << NumberCell(query->Field(c).AsString());
        table.rows << row;
    }
    query->SetRecNo(current);
    if (WriteXlsx(path, table))
        OpenUrlOrDocument(path);
}
