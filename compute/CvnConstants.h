#pragma once
// The program's read-only constants: physical constants of the magnetic formulas, numeric settings of the
// calculation tabs, the chart series palette and the fixed tables of list entries. Plain data, no Qt: texts are
// UTF-8 (QString(const char*) reads them as such).
#include <array>

// One colour of the series palette. An entry marked systemButtonFace stands for the desktop's button-face
// colour, which only the widget layer can resolve (QPalette::Button); its RGB is a fallback of the usual light
// grey.
struct TPaletteColor {
    int r;
    int g;
    int b;
    bool systemButtonFace;
};

// Temperature choice of the calculation tabs: value in °C and its caption.
struct TTemperatureEntry {
    int value;
    const char* caption;
};

// Converter wave form of the non-sinusoidal core-loss calculation.
struct TConverterEntry {
    int id;
    const char* name;
};

struct TCvnConstants {
    // Permeability of free space µ0 [H/m] (4π·10⁻⁷).
    double Mu0;
    // Resistivity of copper [Ω·m] for the skin depth and the DC resistance of a wire.
    double CopperResistivity;
    // Resistivity of copper [Ω·m] of a transformer winding in operation (warm), for the current density.
    double CopperResistivityOperating;
    // Resistivity of copper [nΩ·m]: R [Ω] = 17.2 · 4 · length [mm] / (π · d² [mm²] · 10⁶).
    double CopperResistivityNanoOhmMetre;
    // Admissible range of a ratio in the harmonic-distortion calculation.
    double RatioLowerBound;
    double RatioUpperBound;
    // Factor of the harmonic-distortion formula.
    double SmallFactor;
    // Temperature [°C] preset in the harmonic-distortion temperature list.
    int DefaultTemperature;
    // Number of frequency points of the Rac/Rdc sweep.
    int SweepCount;
    // Colours of chart series; a new series takes entry (series already on the chart) mod SeriesPaletteCycle.
    std::array<TPaletteColor, 39> SeriesPalette;
    int SeriesPaletteCycle;
    // Background of a control that failed validation.
    TPaletteColor InvalidColor;
    std::array<TTemperatureEntry, 2> TemperatureTable;
    std::array<TConverterEntry, 6> ConverterTable;
    // Font size [pt] of group-box captions.
    int GroupBoxFontSize;
    // Pixel density [dpi] the layouts were designed for.
    int DesignPixelsPerInch;
    // Id-field name that tells list filling there is no identifier field.
    const char* NoIdSentinel;
    // Joiner of the two field texts of a two-field list entry.
    const char* ListTextJoiner;
    // The user manual in the program folder.
    const char* ManualFileName;
};

inline constexpr TCvnConstants CvnConstants{
    .Mu0 = 1.2566370614359173e-06,
    .CopperResistivity = 1.77935e-08,
    .CopperResistivityOperating = 2.1e-08,
    .CopperResistivityNanoOhmMetre = 17.2,
    .RatioLowerBound = 0.25,
    .RatioUpperBound = 0.75,
    .SmallFactor = 0.01,
    .DefaultTemperature = 25,
    .SweepCount = 15,
    .SeriesPalette = {{
        {0, 0, 255, false},     {0, 0, 0, false},       {128, 0, 0, false},     {0, 128, 0, false},
        {128, 128, 0, false},   {0, 0, 128, false},     {128, 0, 128, false},   {128, 128, 128, false},
        {192, 192, 192, false}, {0, 128, 128, false},   {255, 0, 0, false},     {0, 255, 0, false},
        {255, 255, 0, false},   {255, 0, 255, false},   {204, 204, 204, false}, {228, 228, 228, false},
        {0, 255, 255, false},   {255, 204, 0, false},   {152, 204, 0, false},   {255, 255, 152, false},
        {0, 204, 255, false},   {204, 152, 255, false}, {216, 216, 216, false}, {240, 240, 240, false},
        {220, 255, 255, false}, {255, 228, 202, false}, {204, 255, 204, false}, {255, 255, 204, false},
        {204, 244, 255, false}, {255, 152, 204, false}, {240, 240, 240, true},  {255, 218, 70, false},
        {255, 235, 155, false}, {123, 164, 0, false},   {151, 189, 253, false}, {186, 211, 254, false},
        {255, 207, 106, false}, {204, 244, 255, false}, {255, 255, 255, false},
    }},
    .SeriesPaletteCycle = 38,
    .InvalidColor = {255, 98, 98, false},
    .TemperatureTable = {{{25, "T=25°C"}, {100, "T=100°C"}}},
    .ConverterTable = {{
        {0, "Sinusoidal"},
        {1, "Pushpull"},
        {2, "Cont. flyback"},
        {3, "Discont. flyback"},
        {4, "Zero current resonant switch"},
        {5, "Zero voltage resonant switch"},
    }},
    .GroupBoxFontSize = 10,
    .DesignPixelsPerInch = 96,
    .NoIdSentinel = "{No ID}",
    .ListTextJoiner = " - ",
    .ManualFileName = "Manual.pdf",
};
