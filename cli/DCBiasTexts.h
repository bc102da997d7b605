#pragma once
// The DC-bias tab's warning and note texts for many designs: each text is the tab's own (DCBiasCheckWarnings,
// DCBiasGapNote, DCBiasRippleWarning), made once for the numbers it shows and kept. A warning shows its numbers
// with three significant digits (DCBiasShownValue), so designs of a batch share few of them; the key of a text
// is its kind and the exact bits of the shown numbers (and of the K-factors' fitted range, shown unrounded).
#include "design/DCBiasDesign.h"
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TDCBiasTexts
{
public:
    // DCBiasCheckWarnings(checks) as UTF-8, appended to out in its order.
    void AppendCheckWarnings(const TDCBiasChecks& checks, std::vector<std::string>& out);
    // DCBiasGapNote(checks) as UTF-8.
    const std::string& GapNote(const TDCBiasChecks& checks);
    // DCBiasRippleWarning(ripple) as UTF-8, appended to out where there is one.
    void AppendRippleWarning(const TDCBiasRipple& ripple, std::vector<std::string>& out);

    struct TKey {
        std::array<uint64_t, 4> bits{};
        bool operator==(const TKey&) const = default;
    };
    struct TKeyHash {
        size_t operator()(const TKey& k) const noexcept;
    };

private:
    using TTexts = std::unordered_map<TKey, std::string, TKeyHash>;
    // A kind's texts; on a miss made (UTF-8) by make.
    template <class TMake>
    const std::string& Text(TTexts& texts, const TKey& key, TMake make);
    TTexts FCurrentDensity, FSaturatingIdealGap, FFringeGapOutsideFit, FRipplePeak;
    std::array<std::string, 2> FGapNotes; // without and with a gap with fringe flux
    std::array<bool, 2> FGapNoteMade{};
};
