// The worked examples of the help pages of the AL value, transmissible power, DC-bias and harmonic-distortion tabs,
// run through the real tabs on the development catalogue (catalogue/). The expected numbers are the hand
// calculations of the pages' worked examples: the page's own formulas evaluated step by step (Python, double
// precision) with the catalogue's values of the core and material, rounded as the tab shows them. Each is checked
// in the tab and quoted in the page. A change of the catalogue or a model that moves one of them must move the
// hand calculation and the page too.
#include "CoreFixture.h"
#include "controls/QelCheckBox.h"
#include "controls/QelNumEdit.h"
#include "core/fCoreForm.h"
#include "core/tsAlValue.h"
#include "core/tsDCBias.h"
#include "core/tsHarmDist.h"
#include "core/tsPtrans.h"
#include "forms/RadioGroup.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
// Catalogue rows of the examples.
constexpr qint64 E20 = 30;   // "E 20/10/6"
constexpr qint64 E25 = 40;   // "E 25/13/7"
constexpr qint64 E42 = 70;   // "E 42/21/15"
constexpr qint64 Etd34 = 240; // "ETD 34"
constexpr qint64 QA2 = 2;

QString HelpPage(const QString& name)
{
    QFile file(DevelopmentCatalogueFolder() + "/../resources/help/" + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The page quotes each of the texts.
void ExpectPageQuotes(const QString& page, const QStringList& texts)
{
    ASSERT_FALSE(page.isEmpty());
    for (const QString& text : texts)
        EXPECT_TRUE(page.contains(text)) << "the page does not quote \"" << text.toStdString() << "\"";
}

void ClickBox(TQelCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2)); }
} // namespace

class HelpExamples : public TCoreFormFixture
{
protected:
    QMap<QString, QString> Tables() const override
    {
        QMap<QString, QString> tables;
        const QDir folder(DevelopmentCatalogueFolder());
        for (const QString& name : folder.entryList({"*.csv"}, QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                tables[QFileInfo(name).completeBaseName()] = QString::fromUtf8(file.readAll());
        }
        return tables;
    }
    void Choose(int tab, qint64 core, qint64 material)
    {
        SelectTab(tab);
        ASSERT_TRUE(FForm->ChooseCore(core));
        ASSERT_TRUE(FForm->ChooseMaterial(material));
        FMessages.Clear();
    }
};

// dcbias.html, E 42/21/15 (Ae 178 mm², le 97.4 mm, An 217 mm², K1 282 nH, K2 −0.7684) in QA2. Hand calculation:
// 25 °C (Bs 495 mT, µa0 2200), 1 mH, 2 A, 10 %: the energy balance changes sign at x = 2.052, B = 495·ℒ(x) =
// 270.4 mT, u = 3ℒ′(x) = 0.5077, µe = 252.08, s = 0.342 mm, AL = 578.9 nH, N = 41.56 → 42; AWG 12 is the first wire
// with 42/(turns per mm²) = 186 mm² below 217 mm²; L(Idc) = 578.9 nH·42²·0.9 = 0.919 mH, J = 2 A/(π·2.053²/4) =
// 0.604 A/mm², sf = (578.9/282)^(1/−0.7684) = 0.392 mm.
TEST_F(HelpExamples, DCBias)
{
    ASSERT_NO_FATAL_FAILURE(Choose(TfrmCore::ctDCBias, E42, QA2));
    TDCBiasTab* tab = FForm->DCBias();
    FForm->rgTemperature->Button(0)->click();
    tab->neBiasL->SetValue(1);
    tab->neBiasIdc->SetValue(2);
    tab->neBiasDmurev->SetValue(10);
    tab->acDCBias->trigger();
    EXPECT_EQ(tab->neBiasS->Value(), 0.34);
    EXPECT_EQ(tab->neBiasAl->Value(), 579);
    EXPECT_EQ(tab->neBiasN->Value(), 42);
    EXPECT_EQ(tab->neBiasMue->Value(), 252);
    EXPECT_EQ(tab->edtBiasD->text(), "2.053 (AWG 12)");
    EXPECT_EQ(tab->neBiasLIdc->Value(), 0.919);
    EXPECT_EQ(tab->neBiasBIdc->Value(), 270);
    EXPECT_EQ(tab->neBiasBs->Value(), 495);
    EXPECT_EQ(tab->neBiasJ->Value(), 0.604);
    EXPECT_EQ(tab->neBiasSFringe->Value(), 0.392);
    EXPECT_TRUE(tab->lblBiasWarnings->text().isEmpty());
    const QString page = HelpPage("dcbias.html");
    ExpectPageQuotes(page, {"A<sub>e</sub> = 178 mm²", "l<sub>e</sub> = 97.4 mm", "A<sub>n</sub> = 217 mm²",
                            "K1 = 282 nH, K2 = −0.7684", "x = 2.052", "= 270 mT", "u = 0.5077", "= 0.34 mm",
                            "579 nH", "shown 42", "µ<sub>e</sub> = 252", "d = 2.053 mm (AWG 12)", "= 0.919 mH",
                            "= 0.604 A/mm²", "= 0.392 mm"});

    // The second example: 6 A at 100 °C (Bs 389 mT, µa0 3410) saturates the core gapped to the ideal gap. Hand
    // calculation: x = 4.819, B = 389·ℒ(x) = 308.3 mT, u = 0.1284, µe = 36.01, s = 2.661 mm, AL = 82.70 nH,
    // N = 109.96 → 110; AWG 15 needs 246 mm², AWG 16 196 mm²; L(Idc) = 82.70 nH·110²·0.9 = 0.901 mH,
    // J = 6 A/(π·1.291²/4) = 4.58 A/mm²; AL(2.661 mm) = 282·2.661^−0.7684 = 133.0 nH and B = 133.0 nH·110·6 A/178 mm²
    // = 493 mT ≥ 389 mT; sf = (82.70/282)^(1/−0.7684) = 4.94 mm beyond 3.5 mm.
    FForm->rgTemperature->Button(1)->click();
    tab->neBiasIdc->SetValue(6);
    tab->acDCBias->trigger();
    EXPECT_EQ(tab->neBiasS->Value(), 2.66);
    EXPECT_EQ(tab->neBiasAl->Value(), 83);
    EXPECT_EQ(tab->neBiasN->Value(), 110);
    EXPECT_EQ(tab->neBiasMue->Value(), 36);
    EXPECT_EQ(tab->edtBiasD->text(), "1.291 (AWG 16)");
    EXPECT_EQ(tab->neBiasLIdc->Value(), 0.901);
    EXPECT_EQ(tab->neBiasBIdc->Value(), 308);
    EXPECT_EQ(tab->neBiasBs->Value(), 389);
    EXPECT_EQ(tab->neBiasJ->Value(), 4.58);
    EXPECT_EQ(tab->neBiasSFringe->Value(), 4.94);
    const QStringList warnings = tab->lblBiasWarnings->text().split('\n');
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[0].contains("AL = 133 nH with fringe flux and B = 493 mT")) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].contains("4.94 mm, lies outside")) << warnings[1].toStdString();
    ExpectPageQuotes(page, {"x = 4.819", "= 308 mT", "u = 0.1284", "µ<sub>e</sub> = 36.0", "= 2.66 mm",
                            "82.7 nH (shown 83)", "shown 110", "d = 1.291 mm (AWG 16)",
                            "= 0.901 mH", "= 4.58 A/mm²", "= 133 nH", "= 493 mT", "= 4.94 mm"});
}

// ptrans.html, ETD 34 (Ae 97.2 mm², le 79.8 mm, An 125 mm², lN 60.5 mm, Rth 23.3 K/W) in QA2 (95 kW/m³ at
// 100 kHz, 100 mT), push-pull, 100 kHz, fCu 0.4, 25 K each. Hand calculation: Ve = Ae·le = 7757 mm³, the
// specified point 0.7369 W, dB = 200 mT·[0.8·25/(23.3·0.7369)]^(1/2.7) = 211.63 mT, J = 4.110·10⁶ A/m²,
// P = 0.21163 T·10⁵ Hz·97.2·10⁻⁶ m²·125·10⁻⁶ m²·0.4·4.110·10⁶ A/m² = 422.7 W.
TEST_F(HelpExamples, TransmissiblePower)
{
    ASSERT_NO_FATAL_FAILURE(Choose(TfrmCore::ctPtrans, Etd34, QA2));
    TPtransTab* tab = FForm->Ptrans();
    ASSERT_EQ(tab->nePRth->Value(), 23.3);
    ASSERT_EQ(tab->nePTFe->Value(), 25);
    ASSERT_EQ(tab->nePTCu->Value(), 25);
    tab->nePFreq->SetValue(100);
    tab->nePTfCu->SetValue(0.4);
    tab->btnPtrans->click();
    EXPECT_EQ(tab->nePdB->Value(), 212);
    EXPECT_EQ(tab->nePdB->text(), "212");
    EXPECT_EQ(tab->nePS->Value(), 4.1);
    EXPECT_EQ(tab->nePTrans->Value(), 423);
    ExpectPageQuotes(HelpPage("ptrans.html"),
                     {"A<sub>e</sub> = 97.2 mm²", "l<sub>e</sub> = 79.8 mm", "A<sub>n</sub> = 125 mm²", "= 7757 mm³",
                      "= 0.737 W", "shown 212 mT", "shown 4.1 A/mm²", "shown 423 W", "(212 mT, 423 W)",
                      "warms by 20 K"});
}

// harmonic.html, E 25/13/7 (An 62.4 mm², lN 49.2 mm, CDF 0.0151) in QA2 at 25 °C (ηB 1.207·10⁻⁶/mT), AL 250 nH,
// 100:100 turns of 0.4049 mm (AWG 26), 1 kHz, 1 V, 600 Ω both sides. Hand calculation: fCu = 2·0.4049²·100·π/4/62.4
// = 0.4127, R1 = R2 = 17.2·4·100·49.2/(π·0.4049²·10⁶) = 0.657 Ω, L1 = 2.5 mH; M = 0.03243, W = 1429.0,
// Q = 0.0069974, V = 1.0123, k = 0.006913, k3c = −43.2 dB. Cross-check: 0.6·ηB·B̂·µe with B̂ = √2·1 V/(2π·1 kHz·100·
// 51.8 mm²) = 43.45 mT and µe = 222.0 is 0.006985, Q within the rounding of the catalogue's CDF.
TEST_F(HelpExamples, HarmonicDistortion)
{
    ASSERT_NO_FATAL_FAILURE(Choose(TfrmCore::ctHarmDist, E25, QA2));
    THarmDistTab* tab = FForm->HarmDist();
    ClickBox(tab->cbInput1); // input Al, N1, N2
    ASSERT_TRUE(tab->cbInput2->Checked());
    tab->neInput2Al->SetValue(250);
    tab->neInput2N1->SetValue(100);
    tab->neInput2N2->SetValue(100);
    tab->cbInput2D1->setEditText("0.4049");
    tab->cbInput2D2->setEditText("0.4049");
    tab->neccFreq->SetValue(1);
    tab->neccVolt->SetValue(1);
    tab->neccRs->SetValue(600);
    tab->neccRl->SetValue(600);
    tab->cbccTemp->setEditText("25");
    tab->acHarmDist->trigger();
    EXPECT_EQ(tab->neInput1fCu->Value(), 0.4127);
    EXPECT_EQ(tab->neInput1R1->Value(), 0.657);
    EXPECT_EQ(tab->neInput1R2->Value(), 0.657);
    EXPECT_EQ(tab->neInput1L1->Value(), 2.5);
    EXPECT_EQ(tab->neccK3C->Value(), -43);
    EXPECT_TRUE(FMessages.requests.isEmpty()) << FMessages.Texts().join("; ").toStdString();
    ExpectPageQuotes(HelpPage("harmonic.html"),
                     {"Core E 25/13/7", "A<sub>n</sub> = 62.4 mm²", "l<sub>N</sub> = 49.2 mm", "CDF = 0.0151",
                      "= 0.4127", "= 0.657 Ω", "= 2.5 mH", "= 0.03243", "= 1429.0", "= 0.00700;", "= 1.0123",
                      "k = Q/V = 0.00691", "−43.2 dB, shown −43 dB", "√2·U"});
}

// al.html, E 42/21/15 (Ae 178 mm², le 97.4 mm, K1 282 nH, K2 −0.7684) in QA2 (µi 2200). Hand calculation:
// AL 250 nH: µe = 250 nH·97.4 mm/(µ0·178 mm²) = 108.86, s = 97.4·(2200 − 108.86)/(2199·108.86) = 0.851 mm → 0.85,
// µe(0.85 mm) = 108.96 → 109; s = 1 mm: µe = 93.31, AL = 214.29 nH; 250 nH·40² = 0.400 mH; K-factors at 0.5 mm:
// 282·0.5^−0.7684 = 480.35 nH → 480.4, µe(480.4 nH) = 209.2; 250 nH with the K-factors: 1.17 mm.
TEST_F(HelpExamples, AlValue)
{
    ASSERT_NO_FATAL_FAILURE(Choose(TfrmCore::ctAlValue, E42, QA2));
    TAlValueTab* tab = FForm->AlValue();
    tab->neAl1->SetValue(250);
    tab->neAlL->SetValue(250);
    tab->neLN->SetValue(40);
    tab->rgAlInput2->Button(1)->click(); // s typed for the fringe-flux group
    tab->neAlFringeFlux->SetValue(0.5);
    tab->acCalculateAl->trigger();
    EXPECT_EQ(tab->nesAl1->Value(), 0.85);
    EXPECT_EQ(tab->nemueAl->Value(), 109);
    EXPECT_EQ(tab->neLL->Value(), 0.4);
    EXPECT_EQ(tab->nesFringeFlux->Value(), 480.4);
    EXPECT_EQ(tab->neMueFringeFlux->Value(), 209);
    tab->rgAlInput1->Button(1)->click(); // s typed
    tab->neAl1->SetValue(1);
    tab->acCalculateAl->trigger();
    EXPECT_EQ(tab->nesAl1->Value(), 214.3);
    EXPECT_EQ(tab->nemueAl->Value(), 93);
    // The fringe-flux group the other way: AL 250 nH asks for 1.17 mm.
    tab->rgAlInput2->Button(0)->click(); // AL typed
    tab->neAlFringeFlux->SetValue(250);
    tab->acCalculateAl->trigger();
    EXPECT_EQ(tab->nesFringeFlux->Value(), 1.17);
    EXPECT_TRUE(FMessages.requests.isEmpty()) << FMessages.Texts().join("; ").toStdString();
    // AL = 0 is refused, as the page says.
    tab->rgAlInput1->Button(0)->click();
    tab->neAl1->SetValue(0);
    tab->acCalculateAl->trigger();
    EXPECT_EQ(FMessages.Texts(), QStringList{"The AL value [nH] must be greater than zero."});
    ExpectPageQuotes(HelpPage("al.html"),
                     {"A<sub>e</sub> = 178 mm²", "l<sub>e</sub> = 97.4 mm", "K1 = 282 nH, K2 = −0.7684", "= 108.9",
                      "= 0.851 mm, shown 0.85 mm", "= 109.0, shown 109", "= 93.3 (shown 93)",
                      "214.3 nH", "0.400 mH", "480.4 nH", "= 209.", "= 1.17 mm", "is refused",
                      "McLyman"});

    // Each core's own fitted range: the catalogue's E 20/10/6 holds its K-factors to 1.55 mm only, as the page says;
    // 1.55 mm is accepted (AL = 62.48·1.55^−0.755 = 44.88 nH, shown 44.9), 2 mm is refused with that range, and the note shows it.
    ASSERT_TRUE(FForm->ChooseCore(E20));
    EXPECT_TRUE(tab->mmoNote->toPlainText().endsWith("0.1 mm < s < 1.55 mm")) << tab->mmoNote->toPlainText().toStdString();
    tab->neAl1->SetValue(250);
    FMessages.Clear();
    tab->rgAlInput2->Button(1)->click();
    tab->neAlFringeFlux->SetValue(1.55);
    tab->acCalculateAl->trigger();
    EXPECT_TRUE(FMessages.requests.isEmpty()) << FMessages.Texts().join("; ").toStdString();
    EXPECT_EQ(tab->nesFringeFlux->Value(), 44.9);
    tab->neAlFringeFlux->SetValue(2);
    tab->acCalculateAl->trigger();
    const QString refusal = "The air gap s must lie between 0.1 and 1.55 mm for the K-factors of E 20/10/6 in QA2.";
    EXPECT_EQ(FMessages.Count(refusal), 1) << FMessages.Texts().join("; ").toStdString();
    ExpectPageQuotes(HelpPage("al.html"), {"E 20/10/6 at 1.55 mm", "between 0.1 and 1.55 mm for the K-factors of E 20/10/6"});
}
