// Tab "Non-sinusoidal core loss density": the loss density of a ferrite in a converter whose flux is not a
// sine, by the equivalent sine frequency. Each converter wave form with its duty cycle δ has a ratio r of the
// equivalent sine frequency to the operating frequency; with the material's loss exponent x at the chosen B
// and T the converter's loss density is r^(x−1) times the measured sinusoidal one. The tab shows the numbers,
// the converter's loss density over f, B or T, and r^(x−1) over the duty cycle.
#include "compute/CvnConstants.h"
#include "compute/CvnError.h"
#include "compute/NumberText.h"
#include "controls/BusyCursor.h"
#include "controls/CvnChart.h"
#include "controls/QelNumEdit.h"
#include "forms/FieldRows.h"
#include "design/NonSinusoidalLoss.h"
#include "core/tsSinPv.h"
#include "core/fCoreForm.h"
#include "data/CatalogueReads.h"
#include "data/PowerLossData.h"
#include "data/uDataModule.h"
#include "forms/FormUtils.h"
#include "forms/MessageDialogs.h"
#include "forms/RadioGroup.h"
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {
const QString WarningCaption = QStringLiteral("Warning");
constexpr int WarningFlags = 0x30;

// Items of the three lists: the grid points at which the catalogue stores losses and loss exponents. A value
// between them may be typed: the loss and the exponent are then blended from the stored points around it.
const QStringList FrequencyItems = {"50", "100", "200", "300", "500", "700"};
const QStringList FluxDensityItems = {"25", "50", "100", "141", "200", "300"};
const QStringList TemperatureItems = {"25", "40", "60", "80", "100", "120"};

// Items of the x-axis choice of the loss chart.
enum TSinParameter { spFrequency = 0, spFluxDensity = 1, spTemperature = 2 };

TQelNumEdit* NewSinEdit(QWidget* parent, const char* name, double value, int decimals, bool readOnly)
{
    return NewNumEdit(parent, name, value, readOnly, TNumEditLook().Decimals(decimals).Width(90, 120));
}

QComboBox* NewPickList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setCurrentIndex(0);
    combo->setMinimumWidth(90);
    return combo;
}

// The list item equal to value (its text is the catalogue's key for the stored rows); empty off the grid.
QString GridItem(const QComboBox* list, double value)
{
    for (int i = 0; i < list->count(); ++i)
        if (ParseDecimal(list->itemText(i)) == value)
            return list->itemText(i);
    return QString();
}

// A typed number in the locale's or in the point notation; none for anything else.
std::optional<double> TypedNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (ok && std::isfinite(value))
        return value;
    const double dotted = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok && std::isfinite(dotted))
        return dotted;
    return std::nullopt;
}

QString FixedText(double value)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2);
}

// "f [kHz]" with value 50 becomes "f = 50.00[kHz]"; a caption without a unit in brackets gives no text.
QString ReaderText(const QString& caption, double value)
{
    const int bracket = caption.indexOf(QLatin1Char('['));
    if (bracket < 0)
        return QString();
    return caption.left(bracket) + "= " + FixedText(value) + caption.mid(bracket);
}

// Axis ranges that keep every point clear of the frame: a little more than a fifth of a decade of room on
// the logarithmic axis, 4 % of the span on the linear one.
void FitAxesToPoints(TCvnChart* chart)
{
    double xMin = std::numeric_limits<double>::infinity(), xMax = -xMin, yMin = xMin, yMax = -xMin;
    for (int i = 0; i < chart->SeriesCount(); ++i)
        for (const QPointF& p : chart->SeriesPoints(i)) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || p.y() <= 0)
                continue;
            xMin = std::min(xMin, p.x());
            xMax = std::max(xMax, p.x());
            yMin = std::min(yMin, p.y());
            yMax = std::max(yMax, p.y());
        }
    if (xMin > xMax)
        return;
    const double xPad = xMax > xMin ? 0.04 * (xMax - xMin) : std::max(0.1 * std::abs(xMin), 0.1);
    chart->SetAxisMinMax(TChartAxis::caBottom, xMin - xPad, xMax + xPad);
    chart->SetAxisMinMax(TChartAxis::caLeft, yMin / 1.7, yMax * 1.7);
}

TCvnChart* NewLossChart(QWidget* parent, const char* name, const QString& title, const QString& bottom,
                        const QString& left)
{
    auto* chart = new TCvnChart(parent);
    chart->setObjectName(QString::fromLatin1(name));
    chart->SetTitle(title);
    chart->SetAxisTitle(TChartAxis::caBottom, bottom);
    chart->SetAxisTitle(TChartAxis::caLeft, left);
    chart->SetLogarithmic(TChartAxis::caLeft, true);
    chart->SetLegendVisible(true);
    chart->setCursor(Qt::CrossCursor);
    chart->setMouseTracking(true);
    chart->setMinimumSize(420, 320);
    return chart;
}
} // namespace

void TSinPvTab::Build()
{
    QWidget* page = Page();
    auto* columns = NewTabColumns(page);
    auto* left = AddColumn(columns, 10);

    auto* gbInput = new QGroupBox(QStringLiteral("Input data"), page);
    gbInput->setObjectName(QStringLiteral("gbSinInput"));
    auto* inputs = new QGridLayout(gbInput);
    inputs->setHorizontalSpacing(10);
    cbSinConverter = new QComboBox(gbInput);
    cbSinConverter->setObjectName(QStringLiteral("cbSinConverter"));
    cbSinConverter->setMinimumWidth(200);
    cbSinFreq = NewPickList(gbInput, "cbSinFreq", FrequencyItems);
    cbSinFluxDen = NewPickList(gbInput, "cbSinFluxDen", FluxDensityItems);
    cbSinTemperature = NewPickList(gbInput, "cbSinTemperature", TemperatureItems);
    neSinDelta = NewSinEdit(gbInput, "neSinDelta", 0.5, 3, false);
    neSinDelta->SetMaxValue(99);
    neSinCicle = NewSinEdit(gbInput, "neSinCicle", 0.897, 3, false);
    neSinCicle->SetMinValue(0);
    neSinCicle->SetMaxValue(1);
    auto addInput = [&](int row, QLabel* label, QWidget* field) {
        label->setBuddy(field);
        inputs->addWidget(label, row, 0);
        inputs->addWidget(field, row, 1, Qt::AlignLeft);
    };
    addInput(0, new QLabel(QStringLiteral("Converter"), gbInput), cbSinConverter);
    addInput(1, new QLabel(QStringLiteral("f [kHz]"), gbInput), cbSinFreq);
    addInput(2, new QLabel(QStringLiteral("B [mT]"), gbInput), cbSinFluxDen);
    addInput(3, new QLabel(QStringLiteral("T [°C]"), gbInput), cbSinTemperature);
    addInput(4, new QLabel(QStringLiteral("Duty-Cycle [δ]"), gbInput), neSinDelta);
    lblExtinCycle = new QLabel(QStringLiteral("Extin. cycle [x]"), gbInput);
    lblExtinCycle->setObjectName(QStringLiteral("lblExtinCycle"));
    addInput(5, lblExtinCycle, neSinCicle);
    left->addWidget(gbInput);

    auto* gbResult = new QGroupBox(QStringLiteral("Result"), page);
    gbResult->setObjectName(QStringLiteral("gbSinResult"));
    auto* results = new QGridLayout(gbResult);
    results->setHorizontalSpacing(10);
    neSinEqFreq = NewSinEdit(gbResult, "neSinEqFreq", 0.5, 2, true);
    neSinCoreLossConv = NewSinEdit(gbResult, "neSinCoreLossConv", 0.5, 2, true);
    neSinCoreLoss = NewSinEdit(gbResult, "neSinCoreLoss", 0.5, 1, true);
    neSinCorePv = NewSinEdit(gbResult, "neSinCorePv", 0.5, 1, true);
    // Nothing is calculated at start: the fields stay empty (and say so) rather than show placeholder numbers.
    for (TQelNumEdit* field : {neSinEqFreq, neSinCoreLossConv, neSinCoreLoss, neSinCorePv})
        field->clear();
    int row = 0;
    for (auto [caption, field] :
         {std::pair<QString, QWidget*>{QStringLiteral("Ratio of equivalent sine freq. to operating freq.[r]"),
                                       neSinEqFreq},
          {QStringLiteral("Ratio of core losses density of converter to losses with sinusoidal flux waveform"),
           neSinCoreLossConv},
          {QStringLiteral("Core losses density of converter [kW/m³]"), neSinCoreLoss},
          {QStringLiteral("Pv sine [kW/m³]"), neSinCorePv}}) {
        auto* label = new QLabel(caption, gbResult);
        label->setWordWrap(true);
        label->setMinimumWidth(270);
        label->setBuddy(field);
        results->addWidget(label, row, 0);
        results->addWidget(field, row, 1, Qt::AlignVCenter);
        ++row;
    }
    left->addWidget(gbResult);

    acSinusoidal = NewAction("acSinusoidal", QStringLiteral("Calculate"), QString::fromLatin1(CalculateCategory));
    connect(acSinusoidal, &QAction::triggered, this, &TSinPvTab::acSinusoidalExecute);
    btnSinusoidal = NewActionButton(acSinusoidal, page, "btnSinusoidal");
    btnSinusoidal->setMinimumWidth(120);
    SetTabDefaultAction(page, acSinusoidal, btnSinusoidal);
    left->addWidget(btnSinusoidal, 0, Qt::AlignLeft);

    auto* gbReader = new QGroupBox(QStringLiteral("Data point reader"), page);
    gbReader->setObjectName(QStringLiteral("gbSinReader"));
    auto* reader = new QVBoxLayout(gbReader);
    lblSinPvX = new QLabel(gbReader);
    lblSinPvX->setObjectName(QStringLiteral("lblSinPvX"));
    lblSinPvY = new QLabel(gbReader);
    lblSinPvY->setObjectName(QStringLiteral("lblSinPvY"));
    reader->addWidget(lblSinPvX);
    reader->addWidget(lblSinPvY);
    left->addWidget(gbReader);
    left->addStretch(1);

    pgSinus = new QTabWidget(page);
    pgSinus->setObjectName(QStringLiteral("pgSinus"));
    auto* tsSinLosses = new QWidget(pgSinus);
    tsSinLosses->setObjectName(QStringLiteral("tsSinCoreLosses"));
    auto* lossLayout = new QVBoxLayout(tsSinLosses);
    lossLayout->setContentsMargins(4, 4, 4, 4);
    rgSinParameter = new TRadioGroup(QStringLiteral("x-axis"), tsSinLosses);
    rgSinParameter->setObjectName(QStringLiteral("rgSinParameter"));
    rgSinParameter->setProperty("tag", 1);
    rgSinParameter->SetColumns(3);
    rgSinParameter->AddItem(QStringLiteral("f [kHz]"), int(spFrequency));
    rgSinParameter->AddItem(QStringLiteral("B [mT]"), int(spFluxDensity));
    rgSinParameter->AddItem(QStringLiteral("T [°C]"), int(spTemperature));
    rgSinParameter->SetItemIndex(spFrequency);
    lossLayout->addWidget(rgSinParameter);
    SinPvChart = NewLossChart(tsSinLosses, "SinPvChart", QStringLiteral("Core losses"), QStringLiteral("f [kHz]"),
                              QStringLiteral("Pv [kW/m³]"));
    // The legend of the loss curves (long titles with B, T or f) sits below the plot, two entries a row, so that
    // it never covers a curve.
    SinPvChart->SetLegendPlace(TLegendPlace::lpBelow);
    SinPvChart->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    SinPvChart->legend->setWrap(2);
    SinPvChart->legend->setMargins(QMargins(6, 2, 6, 2));
    lossLayout->addWidget(SinPvChart, 1);
    pgSinus->addTab(tsSinLosses, QStringLiteral("Core losses"));

    auto* tsSinDuty = new QWidget(pgSinus);
    tsSinDuty->setObjectName(QStringLiteral("tsSinDutyCycle"));
    auto* dutyLayout = new QVBoxLayout(tsSinDuty);
    dutyLayout->setContentsMargins(4, 4, 4, 4);
    SinDutyCycleChart = NewLossChart(tsSinDuty, "SinDutyCycleChart", QStringLiteral("Duty cycle"),
                                     QStringLiteral("Duty cycle"), QStringLiteral("r^(x−1)"));
    dutyLayout->addWidget(SinDutyCycleChart, 1);
    pgSinus->addTab(tsSinDuty, QStringLiteral("Duty cycle"));
    columns->addWidget(pgSinus, 1);

    FLossResults = NewResultGroup({neSinEqFreq, neSinCoreLossConv, neSinCoreLoss, neSinCorePv},
                                  {cbSinConverter, cbSinFreq, cbSinFluxDen, cbSinTemperature, neSinDelta, neSinCicle});
    // The start values are placeholders, not results of the inputs on show.
    FLossResults->MarkOutOfDate(TResultFreshness::NotCalculatedReason());
    connect(cbSinConverter, &QComboBox::currentIndexChanged, this, &TSinPvTab::cbSinConverterChange);
    connect(rgSinParameter, &TRadioGroup::ItemChosen, this, &TSinPvTab::rgSinParameterClick);
    connect(pgSinus, &QTabWidget::currentChanged, this, &TSinPvTab::pgSinusChange);
    connect(SinPvChart, &QCustomPlot::mouseMove, this,
            [this](QMouseEvent* event) { SinPvChartMouseMove(event->position().toPoint()); });
    connect(SinDutyCycleChart, &QCustomPlot::mouseMove, this,
            [this](QMouseEvent* event) { SinDutyCycleChartMouseMove(event->position().toPoint()); });
}

void TSinPvTab::Init()
{
    {
        const QSignalBlocker blocker(cbSinConverter);
        cbSinConverter->clear();
        for (const TConverterEntry& entry : CvnConstants.ConverterTable)
            cbSinConverter->addItem(QString::fromUtf8(entry.name), entry.id);
        cbSinConverter->setCurrentIndex(0);
    }
    cbSinConverterChange();
    lblSinPvX->clear();
    lblSinPvY->clear();
    const QSignalBlocker blocker(pgSinus);
    pgSinus->setCurrentIndex(0);
}

void TSinPvTab::cbSinConverterChange()
{
    const bool discontinuous = GetSelectedItemId(cbSinConverter) == cnvDiscontinuousFlyback;
    neSinCicle->setVisible(discontinuous);
    lblExtinCycle->setVisible(discontinuous);
}

void TSinPvTab::acSinusoidalExecute() { CalculateNonSinusoidalLoss(); }

void TSinPvTab::rgSinParameterClick()
{
    ClearSeries(SinPvChart);
    SinPvChart->SetAxisTitle(TChartAxis::caBottom, rgSinParameter->ItemText(rgSinParameter->ItemIndex()));
    CalculateNonSinusoidalLoss();
}

void TSinPvTab::pgSinusChange()
{
    // The chart that comes into view shows the current curve alone; the hidden one keeps collecting.
    if (pgSinus->currentIndex() == 0)
        ClearSeries(SinPvChart);
    else if (pgSinus->currentIndex() == 1)
        ClearSeries(SinDutyCycleChart);
    lblSinPvX->clear();
    lblSinPvY->clear();
    CalculateNonSinusoidalLoss();
}

bool TSinPvTab::ValidateDutyCycleInputs()
{
    const int converter = GetSelectedItemId(cbSinConverter);
    const bool extinctionShown = !neSinCicle->isHidden();
    const TDutyCycleCheck check =
        CheckDutyCycle(converter, neSinDelta->Value(), extinctionShown ? neSinCicle->Value() : 0.0, extinctionShown);
    if (check == TDutyCycleCheck::dccOk)
        return true;
    ShowMessageDialog(Owner(), DutyCycleCheckText(check), WarningCaption, WarningFlags);
    (check == TDutyCycleCheck::dccInvalidExtinction ? neSinCicle : neSinDelta)->setFocus();
    return false;
}

bool TSinPvTab::CalculateEquivalentFrequencyRatio()
{
    try {
        bool defined = false;
        const double r = EquivalentFrequencyRatio(GetSelectedItemId(cbSinConverter), neSinDelta->Value(),
                                                  neSinCicle->Value(), defined);
        // Where the wave form has no equivalent frequency the field is left as it is; the ratio of an earlier
        // calculation (another converter or duty cycle) must not stand in for it.
        if (defined)
            neSinEqFreq->SetValue(RoundHalfEven(r, 2));
        return defined;
    } catch (const std::exception&) {
        throw ECvnError(QStringLiteral("Invalid operation!"));
    }
}

bool TSinPvTab::ReadOperatingPoint(double& f, double& b, double& t)
{
    struct TField {
        QComboBox* list;
        const char* caption;
        double* value;
        bool positive;
    };
    for (const TField& field : {TField{cbSinFreq, "f [kHz]", &f, true}, TField{cbSinFluxDen, "B [mT]", &b, true},
                                TField{cbSinTemperature, "T [°C]", &t, false}}) {
        const std::optional<double> value = TypedNumber(field.list->currentText());
        if (!value || (field.positive && !(*value > 0))) {
            ShowMessageDialog(Owner(),
                              QStringLiteral("%1 needs a number%2: a value of the list or one between them.")
                                  .arg(QString::fromUtf8(field.caption),
                                       field.positive ? QStringLiteral(" above 0") : QString()),
                              WarningCaption, WarningFlags);
            field.list->setFocus();
            return false;
        }
        *field.value = *value;
    }
    return true;
}

double TSinPvTab::SineLossAt(qint64 materialId, double f, double b, double t, QString* why, bool blendOnGrid)
{
    const QString fi = GridItem(cbSinFreq, f);
    const QString bi = GridItem(cbSinFluxDen, b);
    const QString ti = GridItem(cbSinTemperature, t);
    const bool onGrid = !fi.isEmpty() && !bi.isEmpty() && !ti.isEmpty();
    // A stored row gives its stored value (a stored 0 included).
    for (const TPvMeasuredRow& row : FPvRows)
        if (row.f == f && row.b == b && row.t == t)
            return onGrid ? GetSineLossDensity(materialId, bi, fi, ti) : row.pv;
    if (onGrid && !blendOnGrid)
        return 0.0;
    const TPvPointResult point = PvAtPoint(FPvRows, f, b, t);
    if (point.found)
        return point.pv;
    // A grid point without a row reads as 0, as the catalogue's lookup gives it; a typed point the stored
    // rows cannot reach is refused with the reason.
    if (!onGrid && why)
        *why = point.message;
    return 0.0;
}

double TSinPvTab::LossExponentAtPoint(qint64 materialId, double b, double t, bool* found, bool blendOnGrid)
{
    const QString bi = GridItem(cbSinFluxDen, b);
    const QString ti = GridItem(cbSinTemperature, t);
    const bool onGrid = !bi.isEmpty() && !ti.isEmpty();
    if (found)
        *found = true;
    for (const TLossExponentRow& row : FExponentRows)
        if (row.b == b && row.t == t)
            return onGrid ? GetLossExponent(materialId, bi, ti) : row.x;
    if (onGrid && !blendOnGrid)
        return 0.0;
    const std::optional<double> x = LossExponentAt(FExponentRows, b, t);
    if (found)
        *found = x.has_value() || onGrid;
    return x.value_or(0.0);
}

double TSinPvTab::GetLossExponent(qint64 materialId, const QString& fluxDensity, const QString& temperature)
{
    return LossExponent(*Dm(), materialId, fluxDensity, temperature);
}

double TSinPvTab::GetSineLossDensity(qint64 materialId, const QString& fluxDensity, const QString& frequency,
                                    const QString& temperature)
{
    return SineLossDensity(*Dm(), materialId, fluxDensity, frequency, temperature);
}

void TSinPvTab::CalculateNonSinusoidalLoss()
{
    if (!ValidateDutyCycleInputs())
        return;
    // Without a material (a catalogue without the five grades) there is nothing to look up or draw.
    const QString materialName = MaterialName();
    if (materialName.isEmpty())
        return;
    TResultRun run(*FLossResults);
    double f = 0, b = 0, t = 0;
    if (!ReadOperatingPoint(f, b, t))
        return;
    TBusyCursor busy;
    const qint64 materialId = MaterialId();
    const QString temperature = cbSinTemperature->currentText().trimmed();
    const QString fluxDensity = cbSinFluxDen->currentText().trimmed();
    const QString frequency = cbSinFreq->currentText().trimmed();
    const int converter = GetSelectedItemId(cbSinConverter);
    const QString converterText = cbSinConverter->currentText();
    FPvRows = PvMeasuredRows(*Dm(), materialId);
    FExponentRows = LossExponentRows(*Dm(), materialId);

    if (!CalculateEquivalentFrequencyRatio()) {
        ShowMessageDialog(Owner(),
                          QStringLiteral("%1 has no equivalent sine frequency at the duty cycle δ = %2: choose "
                                         "another duty cycle.")
                              .arg(converterText, neSinDelta->text()),
                          WarningCaption, WarningFlags);
        neSinDelta->setFocus();
        return;
    }
    const double r = neSinEqFreq->Value();
    bool exponentFound = true;
    const double exponent = LossExponentAtPoint(materialId, b, t, &exponentFound);
    QString why;
    const double pvSine = SineLossAt(materialId, f, b, t, &why);
    // Off the grid a value is blended from the stored points around it, or there is none: then nothing is
    // shown as if it had been found.
    if (!why.isEmpty() || (!exponentFound && converter != cnvSinusoidal)) {
        ShowMessageDialog(Owner(),
                          why.isEmpty() ? QStringLiteral("No loss exponent of %1 is stored around B = %2 mT and "
                                                         "T = %3 °C.")
                                              .arg(materialName, fluxDensity, temperature)
                                        : why,
                          WarningCaption, WarningFlags);
        return;
    }
    const double ratio = ConverterLossRatio(r, exponent);
    neSinCoreLossConv->SetValue(RoundHalfEven(ratio, 2));
    neSinCoreLoss->SetValue(RoundHalfEven(ConverterLossDensity(ratio, pvSine), 1));
    neSinCorePv->SetValue(RoundHalfEven(pvSine, 2));
    run.Done();

    // Loss density over the chosen quantity.
    const int parameter = GetRadioGroupItemValue(rgSinParameter);
    QString suffix;
    std::vector<TLossSample> samples;
    switch (parameter) {
    case spFrequency: {
        suffix = ", " + fluxDensity + " mT, " + temperature + " °C";
        if (!GridItem(cbSinFluxDen, b).isEmpty() && !GridItem(cbSinTemperature, t).isEmpty())
            for (const TCurvePoint& point : SineLossOverFrequency(*Dm(), materialId, GridItem(cbSinFluxDen, b),
                                                                  GridItem(cbSinTemperature, t)))
                samples.push_back({point.x, exponent, point.y});
        if (samples.empty()) {
            // B or T between the grid values: the blended loss at each listed frequency.
            for (int i = 0; i < cbSinFreq->count(); ++i) {
                const double fi = ParseDecimal(cbSinFreq->itemText(i));
                samples.push_back({fi, exponent, SineLossAt(materialId, fi, b, t, nullptr, false)});
            }
        }
        break;
    }
    case spFluxDensity:
        suffix = ", " + frequency + " kHz, " + temperature + " °C";
        for (int i = 0; i < cbSinFluxDen->count(); ++i) {
            const double bi = ParseDecimal(cbSinFluxDen->itemText(i));
            samples.push_back({bi, LossExponentAtPoint(materialId, bi, t, nullptr, false),
                               SineLossAt(materialId, f, bi, t, nullptr, false)});
        }
        break;
    case spTemperature:
        suffix = ", " + frequency + " kHz, " + fluxDensity + " mT";
        for (int i = 0; i < cbSinTemperature->count(); ++i) {
            const double ti = ParseDecimal(cbSinTemperature->itemText(i));
            samples.push_back({ti, LossExponentAtPoint(materialId, b, ti, nullptr, false),
                               SineLossAt(materialId, f, b, ti, nullptr, false)});
        }
        break;
    default:
        break;
    }
    QVector<QPointF> lossPoints;
    for (const TLossCurvePoint& p : ConverterLossCurve(r, samples))
        lossPoints.append({p.x, p.y});
    SinPvChart->AddSeries(CSeriesKindLine, converterText + ", " + materialName + suffix, int(materialId), lossPoints);

    // r^(x−1) over the duty cycle, for the converters that have one.
    if (converter > cnvSinusoidal) {
        QVector<QPointF> dutyPoints;
        for (const TLossCurvePoint& p : DutyCycleCurve(converter, neSinCicle->Value(), exponent))
            dutyPoints.append({p.x, p.y});
        SinDutyCycleChart->AddSeries(CSeriesKindLine, converterText + ", " + materialName, int(materialId), dutyPoints);
    }
    FitAxesToPoints(SinPvChart);
    FitAxesToPoints(SinDutyCycleChart);
}

void TSinPvTab::SinPvChartMouseMove(const QPoint& position)
{
    if (SinPvChart->SeriesCount() < 1)
        return;
    const QPointF value = SinPvChart->MouseToAxisValues(position);
    const QString x = ReaderText(rgSinParameter->ItemText(rgSinParameter->ItemIndex()), value.x());
    if (!x.isEmpty())
        lblSinPvX->setText(x);
    const QString y = ReaderText(SinPvChart->AxisTitle(TChartAxis::caLeft), value.y());
    if (!y.isEmpty())
        lblSinPvY->setText(y);
}

void TSinPvTab::SinDutyCycleChartMouseMove(const QPoint& position)
{
    if (SinDutyCycleChart->SeriesCount() < 1)
        return;
    const QPointF value = SinDutyCycleChart->MouseToAxisValues(position);
    lblSinPvX->setText("d = " + FixedText(value.x()));
    lblSinPvY->setText("r^x-1 = " + FixedText(value.y()));
}

TCvnChart* TSinPvTab::ActiveChart() const
{
    switch (pgSinus->currentIndex()) {
    case 0:
        return SinPvChart;
    case 1:
        return SinDutyCycleChart;
    default:
        return nullptr;
    }
}
