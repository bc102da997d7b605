#include "material/tsWaveformLoss.h"
#include "compute/NumberText.h"
#include "compute/PlatformSeams.h"
#include "controls/BusyCursor.h"
#include "controls/CvnChart.h"
#include "controls/QelNumEdit.h"
#include "data/LossModelData.h"
#include "data/uDataModule.h"
#include "design/LossModelFile.h"
#include "forms/FieldRows.h"
#include "forms/FormUtils.h"
#include "material/MaterialFormKit.h"
#include "material/fMaterialProperties.h"
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int WaveLossHelpTopic = 29;

// The shape list's items, in TWaveformKind order of the shape built below.
const TWaveformKind ShapeKinds[] = {TWaveformKind::wkTriangle, TWaveformKind::wkSine, TWaveformKind::wkTrapezoid,
                                    TWaveformKind::wkPoints, TWaveformKind::wkImported};

// A loss density [W/m³] as the table shows it: kW/m³ with two decimals, as corvana-calc loss rounds it.
QString LossText(double pv) { return QLocale().toString(RoundHalfEven(pv * 1e-3, 2), 'f', 2); }

QString ReadText(const QString& path, bool& ok)
{
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    return ok ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

TWaveformLossTab::TWaveformLossTab(TfrmMaterialProp* form) : TMaterialTab(form, WaveLossHelpTopic) {}

void TWaveformLossTab::Build()
{
    tsWaveLoss = CreatePage("tsWaveLoss", "Loss of a wave form");
    tsWaveLoss->setProperty("helpContext", HelpTopic());
    auto* page = new QHBoxLayout(tsWaveLoss);

    auto* inputs = new QWidget(tsWaveLoss);
    auto* column = new QVBoxLayout(inputs);
    column->setContentsMargins(0, 0, 0, 0);

    auto* source = new QGroupBox("Loss data", inputs);
    source->setObjectName("grpWaveSource");
    auto* sourceLayout = new QVBoxLayout(source);
    rbWaveCatalogue = new QRadioButton("Catalogue material (Steinmetz coefficients)", source);
    rbWaveCatalogue->setObjectName("rbWaveCatalogue");
    rbWaveCatalogue->setChecked(true);
    rbWaveModel = new QRadioButton("Loss model file", source);
    rbWaveModel->setObjectName("rbWaveModel");
    rbWaveModel->setEnabled(false); // until a model is loaded
    btnWaveLoadModel = new QPushButton("Load model...", source);
    btnWaveLoadModel->setObjectName("btnWaveLoadModel");
    lblWaveModel = new QLabel("No model loaded", source);
    lblWaveModel->setObjectName("lblWaveModel");
    lblWaveModel->setWordWrap(true);
    for (QWidget* w : {static_cast<QWidget*>(rbWaveCatalogue), static_cast<QWidget*>(rbWaveModel),
                       static_cast<QWidget*>(btnWaveLoadModel), static_cast<QWidget*>(lblWaveModel)})
        sourceLayout->addWidget(w);
    column->addWidget(source);

    auto* waveGroup = new QGroupBox("Wave form", inputs);
    waveGroup->setObjectName("grpWaveShape");
    auto* grid = new QGridLayout(waveGroup);
    cbWaveShape = new QComboBox(waveGroup);
    cbWaveShape->setObjectName("cbWaveShape");
    cbWaveShape->addItems({"Triangle", "Sine", "Trapezoid", "Points", "Imported CSV"});
    AddFieldRow(grid, 0, "Shape", cbWaveShape, false);
    neWaveF = AddNumberField(grid, waveGroup, "neWaveF", "f [kHz]", 3, false);
    neWaveB = AddNumberField(grid, waveGroup, "neWaveB", QString::fromUtf8("B̂ [mT]"), 2, false);
    neWaveDuty = AddNumberField(grid, waveGroup, "neWaveDuty", "Duty cycle D", 3, false);
    neWaveT1 = AddNumberField(grid, waveGroup, "neWaveT1", "t1/T (end of rise)", 3, false);
    neWaveT2 = AddNumberField(grid, waveGroup, "neWaveT2", "t2/T (start of fall)", 3, false);
    neWaveT3 = AddNumberField(grid, waveGroup, "neWaveT3", "t3/T (end of fall)", 3, false);
    edWavePoints = new QLineEdit("0:-100; 0.3:100; 1:-100", waveGroup);
    edWavePoints->setObjectName("edWavePoints");
    edWavePoints->setToolTip("Points t/T:B with B in mT, from t/T = 0 to 1, the last B equal to the first");
    AddFieldRow(grid, grid->rowCount(), "Points t/T:B [mT]", edWavePoints, false);
    column->addWidget(waveGroup);
    column->addStretch(1);
    page->addWidget(inputs);

    // Second column: the imported wave form, the bias and the temperature.
    auto* inputs2 = new QWidget(tsWaveLoss);
    auto* column2 = new QVBoxLayout(inputs2);
    column2->setContentsMargins(0, 0, 0, 0);
    auto* importGroup = new QGroupBox("Imported wave form", inputs2);
    importGroup->setObjectName("grpWaveImport");
    auto* importGrid = new QGridLayout(importGroup);
    btnWaveImport = new QPushButton("Import CSV...", importGroup);
    btnWaveImport->setObjectName("btnWaveImport");
    lblWaveImport = new QLabel("No file imported", importGroup);
    lblWaveImport->setObjectName("lblWaveImport");
    AddFieldRow(importGrid, 0, "Rows t [s], value", btnWaveImport, false);
    importGrid->addWidget(lblWaveImport, 1, 0, 1, 2);
    cbWaveQuantity = new QComboBox(importGroup);
    cbWaveQuantity->setObjectName("cbWaveQuantity");
    cbWaveQuantity->addItems({"B [T]", "current [A] (L, N, Ae)", "voltage [V] (N, Ae)"});
    AddFieldRow(importGrid, 2, "Values", cbWaveQuantity, false);
    neWaveL = AddNumberField(importGrid, importGroup, "neWaveL", "L [mH]", 4, false);
    neWaveN = AddNumberField(importGrid, importGroup, "neWaveN", "N", 0, false);
    neWaveAe = AddNumberField(importGrid, importGroup, "neWaveAe", QString::fromUtf8("Ae [mm²]"), 2, false);
    column2->addWidget(importGroup);

    auto* biasGroup = new QGroupBox("DC bias and temperature", inputs2);
    biasGroup->setObjectName("grpWaveBias");
    auto* biasGrid = new QGridLayout(biasGroup);
    cbWaveBias = new QComboBox(biasGroup);
    cbWaveBias->setObjectName("cbWaveBias");
    cbWaveBias->addItems({"Hdc", "Idc with N and le"});
    AddFieldRow(biasGrid, 0, "DC bias as", cbWaveBias, false);
    neWaveHdc = AddNumberField(biasGrid, biasGroup, "neWaveHdc", "Hdc [A/m]", 2, false);
    neWaveIdc = AddNumberField(biasGrid, biasGroup, "neWaveIdc", "Idc [A]", 3, false);
    neWaveLe = AddNumberField(biasGrid, biasGroup, "neWaveLe", "le [mm]", 2, false);
    neWaveTemp = AddNumberField(biasGrid, biasGroup, "neWaveTemp", QString::fromUtf8("T [°C]"), 1, false);
    column2->addWidget(biasGroup);
    btnWaveCalc = new QPushButton("Calculate", inputs2);
    btnWaveCalc->setObjectName("btnWaveCalc");
    column2->addWidget(btnWaveCalc);
    column2->addStretch(1);
    page->addWidget(inputs2);

    auto* right = new QVBoxLayout;
    tblWaveLoss = new QTableWidget(0, 4, tsWaveLoss);
    tblWaveLoss->setObjectName("tblWaveLoss");
    tblWaveLoss->setHorizontalHeaderLabels({"Model", QString::fromUtf8("Pv [kW/m³]"), "Error median / 95 %",
                                            "Extrapolated"});
    tblWaveLoss->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tblWaveLoss->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tblWaveLoss->verticalHeader()->setVisible(false);
    tblWaveLoss->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblWaveLoss->setMaximumHeight(150);
    right->addWidget(tblWaveLoss);
    lblWaveNotes = new QLabel(tsWaveLoss);
    lblWaveNotes->setObjectName("lblWaveNotes");
    lblWaveNotes->setWordWrap(true);
    right->addWidget(lblWaveNotes);
    pgcWave = new QTabWidget(tsWaveLoss);
    pgcWave->setObjectName("pgcWave");
    auto* lossPage = new QWidget(pgcWave);
    auto* lossLayout = new QVBoxLayout(lossPage);
    cbWaveOver = new QComboBox(lossPage);
    cbWaveOver->setObjectName("cbWaveOver");
    cbWaveOver->addItems({"over f [kHz]", QString::fromUtf8("over B̂ [mT]")});
    lossLayout->addWidget(cbWaveOver);
    WaveLossChart = CreateMaterialChart(lossPage, "WaveLossChart", "Loss density of the wave form and of the sine",
                                        "f [kHz]", QString::fromUtf8("Pv [kW/m³]"));
    WaveLossChart->SetLogarithmic(TChartAxis::caBottom, true);
    WaveLossChart->SetLogarithmic(TChartAxis::caLeft, true);
    lossLayout->addWidget(WaveLossChart, 1);
    pgcWave->addTab(lossPage, "Loss density");
    WaveBChart = CreateMaterialChart(pgcWave, "WaveBChart", "Flux density over one period", "t/T",
                                     "B [mT]");
    pgcWave->addTab(WaveBChart, "B(t)");
    right->addWidget(pgcWave, 1);
    page->addLayout(right, 1);
    MakeDefaultButton(tsWaveLoss, btnWaveCalc);

    // Start values: a 100 kHz triangle of 100 mT at D = 0.5 and 100 °C, no bias.
    neWaveF->SetValue(100);
    neWaveB->SetValue(100);
    neWaveDuty->SetValue(0.5);
    neWaveT1->SetValue(0.25);
    neWaveT2->SetValue(0.5);
    neWaveT3->SetValue(0.75);
    neWaveTemp->SetValue(100);
    cbWaveShapeChange();

    connect(cbWaveShape, &QComboBox::currentIndexChanged, this, [this](int) { cbWaveShapeChange(); });
    connect(btnWaveCalc, &QPushButton::clicked, this, &TWaveformLossTab::btnWaveCalcClick);
    connect(btnWaveLoadModel, &QPushButton::clicked, this, &TWaveformLossTab::btnWaveLoadModelClick);
    connect(btnWaveImport, &QPushButton::clicked, this, &TWaveformLossTab::btnWaveImportClick);
    connect(cbWaveOver, &QComboBox::currentIndexChanged, this, [this](int) { Calculate(false); });
}

void TWaveformLossTab::FillMaterialList()
{
    Form()->ShowMaterials(TMaterialListKind::mlWithLossData);
}

void TWaveformLossTab::MaterialChanged()
{
    FCatalogueRows = Dm() && MaterialId() >= 0 ? CatalogueSteinmetzRows(*Dm(), MaterialId())
                                               : std::vector<TCatalogueSteinmetzRow>{};
    if (rbWaveCatalogue->isChecked())
        Calculate(false);
}

TCvnChart* TWaveformLossTab::ActiveChart() const
{
    return pgcWave->currentIndex() == 0 ? WaveLossChart : WaveBChart;
}

void TWaveformLossTab::cbWaveShapeChange()
{
    const TWaveformKind kind = ShapeKinds[std::max(cbWaveShape->currentIndex(), 0)];
    const bool analytic = kind == TWaveformKind::wkTriangle || kind == TWaveformKind::wkSine ||
                          kind == TWaveformKind::wkTrapezoid;
    neWaveB->setEnabled(analytic);
    neWaveDuty->setEnabled(kind == TWaveformKind::wkTriangle);
    for (TQelNumEdit* e : {neWaveT1, neWaveT2, neWaveT3})
        e->setEnabled(kind == TWaveformKind::wkTrapezoid);
    edWavePoints->setEnabled(kind == TWaveformKind::wkPoints);
    const bool imported = kind == TWaveformKind::wkImported;
    // Importing is offered with every shape: it switches the shape to the imported rows.
    for (QWidget* w : {static_cast<QWidget*>(cbWaveQuantity), static_cast<QWidget*>(neWaveL),
                       static_cast<QWidget*>(neWaveAe)})
        w->setEnabled(imported);
}

bool TWaveformLossTab::LoadModel(const QString& path)
{
    bool ok = false;
    const QString text = ReadText(path, ok);
    QString error;
    std::optional<TLossModel> model = ok ? ReadLossModelJson(text.toStdString(), &error) : std::nullopt;
    if (!model) {
        ShowWarning(ok ? error : QString("Cannot read the file %1.").arg(path));
        return false;
    }
    FModel = std::move(model);
    lblWaveModel->setText(QString("%1 (%2, fitted on %3 rows)")
                              .arg(QString::fromStdString(FModel->material.empty() ? QFileInfo(path).fileName().toStdString()
                                                                                  : FModel->material),
                                   QString::fromStdString(LossModelKindName(FModel->kind)))
                              .arg(FModel->training.rows));
    rbWaveModel->setEnabled(true);
    rbWaveModel->setChecked(true);
    return true;
}

void TWaveformLossTab::btnWaveLoadModelClick()
{
    TSaveFileRequest request{DialogOwner(), "Load a loss model", QString(), QString(),
                             {"Loss models (*.json)", "All files (*)"}, 0};
    const QString path = AskOpenFileName(request);
    if (!path.isEmpty() && LoadModel(path))
        Calculate(true);
}

bool TWaveformLossTab::ImportSamples(const QString& path)
{
    bool ok = false;
    const QString text = ReadText(path, ok);
    QString error;
    const std::optional<std::vector<TTimeSample>> samples = ok ? ReadTimeSamplesCsv(text, &error) : std::nullopt;
    if (!samples) {
        ShowWarning(ok ? error : QString("Cannot read the file %1.").arg(path));
        return false;
    }
    FSamples = *samples;
    lblWaveImport->setText(QString("%1: %2 rows").arg(QFileInfo(path).fileName()).arg(FSamples.size()));
    // The samples span one period: their frequency is the wave form's.
    neWaveF->SetValue(RoundHalfEven(SamplePeriodFrequency(FSamples) * 1e-3, 3));
    cbWaveShape->setCurrentIndex(4);
    return true;
}

void TWaveformLossTab::btnWaveImportClick()
{
    TSaveFileRequest request{DialogOwner(), "Import a wave form", QString(), QString(),
                             {"CSV rows t, value (*.csv *.txt)", "All files (*)"}, 0};
    const QString path = AskOpenFileName(request);
    if (!path.isEmpty() && ImportSamples(path))
        Calculate(true);
}

void TWaveformLossTab::btnWaveCalcClick()
{
    TBusyCursor busy;
    Calculate(true);
}

void TWaveformLossTab::Calculate(bool warn)
{
    const auto refuse = [&](const QString& text) {
        if (warn)
            ShowWarning(text);
    };
    TWaveformLossSource source;
    if (rbWaveModel->isChecked() && FModel) {
        source.model = &*FModel;
    } else {
        if (MaterialId() < 0)
            return refuse("Choose a material or load a loss model.");
        source.catalogue = &FCatalogueRows;
    }
    TWaveformSpec shape;
    shape.kind = ShapeKinds[std::max(cbWaveShape->currentIndex(), 0)];
    shape.bPeak = neWaveB->Value() * 1e-3;
    shape.duty = neWaveDuty->Value();
    shape.t1 = neWaveT1->Value();
    shape.t2 = neWaveT2->Value();
    shape.t3 = neWaveT3->Value();
    QString error;
    if (shape.kind == TWaveformKind::wkPoints) {
        const std::optional<std::vector<TWavePoint>> points = ParseWavePoints(edWavePoints->text(), &error);
        if (!points)
            return refuse(error);
        shape.points = *points;
    } else if (shape.kind == TWaveformKind::wkImported) {
        shape.samples = FSamples;
        shape.quantity = TSampleQuantity(cbWaveQuantity->currentIndex());
        shape.inductance = neWaveL->Value() * 1e-3;
        shape.turns = neWaveN->Value();
        shape.ae = neWaveAe->Value() * 1e-6;
    }
    const std::optional<TFluxWaveform> wave = BuildWaveform(shape, &error);
    if (!wave)
        return refuse(error);
    const double f = neWaveF->Value() * 1e3;
    if (!(f > 0))
        return refuse("The frequency must be greater than zero.");
    double hdc = neWaveHdc->Value();
    if (cbWaveBias->currentIndex() == 1) {
        hdc = BiasFieldFromCurrent(neWaveIdc->Value(), neWaveN->Value(), neWaveLe->Value() * 1e-3);
        neWaveHdc->SetValue(RoundHalfEven(hdc, 2));
    }
    const double t = neWaveTemp->Value();

    FResult = WaveformLoss(source, *wave, f, hdc, t);
    tblWaveLoss->setRowCount(0);
    QStringList notes = FResult.notes;
    for (const TWaveformLossLine& line : FResult.lines) {
        const int row = tblWaveLoss->rowCount();
        tblWaveLoss->insertRow(row);
        tblWaveLoss->setItem(row, 0, new QTableWidgetItem(line.caption));
        tblWaveLoss->setItem(row, 1, new QTableWidgetItem(line.loss.valid ? LossText(line.loss.pv) : QString()));
        tblWaveLoss->setItem(row, 2, new QTableWidgetItem(
                                         line.errorKnown ? QString("%1 % / %2 %")
                                                               .arg(QLocale().toString(100 * line.error.median, 'f', 1),
                                                                    QLocale().toString(100 * line.error.p95, 'f', 1))
                                                         : QString("not stated")));
        tblWaveLoss->setItem(row, 3, new QTableWidgetItem(line.loss.valid ? (line.loss.extrapolated ? "yes" : "no")
                                                                          : QString()));
        if (!line.loss.valid)
            notes << line.caption + ": " + line.loss.message;
    }
    lblWaveNotes->setText(notes.join("\n"));
    DrawWaveform(*wave);
    DrawLossCurves(source, *wave, f, hdc, t);
}

void TWaveformLossTab::DrawWaveform(const TFluxWaveform& wave)
{
    ClearSeries(WaveBChart);
    QCPAbstractPlottable* series = AddLineSeries(WaveBChart, 1, "B(t)", MaterialId());
    for (const TWavePoint& p : wave.points)
        WaveBChart->AddXY(series, p.phase, p.b * 1e3);
    WaveBChart->SetAxisMinMax(TChartAxis::caBottom, 0, 1);
    FitAxisToData(WaveBChart, TChartAxis::caLeft, true, true, 0.08);
}

void TWaveformLossTab::DrawLossCurves(const TWaveformLossSource& source, const TFluxWaveform& wave, double f,
                                      double hdc, double t)
{
    const bool overF = cbWaveOver->currentIndex() == 0;
    const TLossModelRange range = WaveformLossRange(source);
    const TWaveformLossCurve curve =
        overF ? WaveformLossCurve(source, wave, f, hdc, t, true, range.fMin, range.fMax)
              : WaveformLossCurve(source, wave, f, hdc, t, false, range.bMin, range.bMax);
    ClearSeries(WaveLossChart);
    WaveLossChart->SetAxisTitle(TChartAxis::caBottom, overF ? "f [kHz]" : QString::fromUtf8("B̂ [mT]"));
    const double xScale = overF ? 1e-3 : 1e3;
    QCPAbstractPlottable* waveSeries = AddLineSeries(WaveLossChart, 1, "wave form", MaterialId());
    for (const auto& [x, y] : curve.wave)
        WaveLossChart->AddXY(waveSeries, x * xScale, y * 1e-3);
    QCPAbstractPlottable* sineSeries = AddLineSeries(WaveLossChart, 1, "sine", MaterialId());
    for (const auto& [x, y] : curve.sine)
        WaveLossChart->AddXY(sineSeries, x * xScale, y * 1e-3);
    FitAxisToData(WaveLossChart, TChartAxis::caBottom, true, true);
    FitAxisToData(WaveLossChart, TChartAxis::caLeft, true, true);
}
