#include "cli/DCBiasTexts.h"
#include <cstring>

namespace {

uint64_t Bits(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
uint64_t ShownBits(double value) { return Bits(DCBiasShownValue(value)); }

// A batch of very varied designs keeps at most this many texts of a kind (then starts again): a bound on
// memory, far above what a sweep of a few thousand distinct designs needs.
constexpr size_t MaxTextsOfAKind = 1 << 16;

} // namespace

size_t TDCBiasTexts::TKeyHash::operator()(const TKey& k) const noexcept
{
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const uint64_t b : k.bits) {
        h ^= b + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
    }
    return size_t(h ^ (h >> 31));
}

template <class TMake>
const std::string& TDCBiasTexts::Text(TTexts& texts, const TKey& key, TMake make)
{
    if (const auto it = texts.find(key); it != texts.end())
        return it->second;
    if (texts.size() >= MaxTextsOfAKind)
        texts.clear();
    return texts.emplace(key, make()).first->second;
}

// The conditions and numbers are those of DCBiasCheckWarnings: each warning is taken from the list that function
// gives for these checks (the tab's text); a list of another length than the conditions say is passed on whole.
void TDCBiasTexts::AppendCheckWarnings(const TDCBiasChecks& checks, std::vector<std::string>& out)
{
    const bool currentDensity = checks.j && *checks.j > DCBiasCurrentDensityLimit;
    const bool saturating = checks.bAtIdealGap && *checks.bAtIdealGap >= checks.bs;
    const bool outsideFit = checks.sFringe && (*checks.sFringe < checks.kGapMin || *checks.sFringe > checks.kGapMax);
    if (!currentDensity && !saturating && !outsideFit)
        return;
    if (saturating && !(checks.alAtIdealGap && checks.sFringe)) { // not a state CheckDCBiasDesign leaves
        for (const QString& w : DCBiasCheckWarnings(checks))
            out.push_back(w.toStdString());
        return;
    }
    std::vector<std::string> made;
    const auto nth = [&](size_t index) {
        return [&checks, &made, index] {
            if (made.empty())
                for (const QString& w : DCBiasCheckWarnings(checks))
                    made.push_back(w.toStdString());
            return index < made.size() ? made[index] : std::string();
        };
    };
    const size_t first = out.size();
    size_t index = 0;
    if (currentDensity)
        out.push_back(Text(FCurrentDensity, {{ShownBits(*checks.j)}}, nth(index++)));
    if (saturating)
        out.push_back(Text(FSaturatingIdealGap,
                           {{ShownBits(*checks.alAtIdealGap), ShownBits(*checks.bAtIdealGap), ShownBits(checks.bs),
                             ShownBits(*checks.sFringe)}},
                           nth(index++)));
    if (outsideFit)
        out.push_back(Text(FFringeGapOutsideFit,
                           {{ShownBits(*checks.sFringe), Bits(checks.kGapMin), Bits(checks.kGapMax)}}, nth(index++)));
    if (!made.empty() && made.size() != index) { // the conditions differ from the tab's: its list as it is
        out.resize(first);
        out.insert(out.end(), made.begin(), made.end());
    }
}

const std::string& TDCBiasTexts::GapNote(const TDCBiasChecks& checks)
{
    const size_t k = checks.sFringe ? 1 : 0;
    if (!FGapNoteMade[k]) {
        FGapNotes[k] = DCBiasGapNote(checks).toStdString();
        FGapNoteMade[k] = true;
    }
    return FGapNotes[k];
}

// The condition and numbers of DCBiasRippleWarning.
void TDCBiasTexts::AppendRippleWarning(const TDCBiasRipple& ripple, std::vector<std::string>& out)
{
    if (!ripple.given || !(ripple.deltaB > 0) || ripple.bPeak < ripple.bs)
        return;
    out.push_back(Text(FRipplePeak, {{ShownBits(ripple.bPeak), ShownBits(ripple.bs)}},
                       [&ripple] { return DCBiasRippleWarning(ripple).toStdString(); }));
}
