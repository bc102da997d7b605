// The design file: every field written and read back, the text stable and readable, missing optional parts
// tolerated, and malformed, hostile and newer files refused with a message.
#include "design/DesignDocument.h"
#include "compute/CvnError.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

TDesignDocument FullDesign()
{
    TDesignDocument d;
    d.programVersion = "3.2.1";
    d.catalogueFile = "cvn.sdb";
    d.catalogueSha256 = QString(64, 'a');
    TDesignSelection& s = d.selection;
    s.page = "core";
    s.coreTab = "tsDCBias";
    s.materialTab = "tsHysteresis";
    s.coreName = "ETD 29/16/10";
    s.coreId = 41;
    s.lowProfile = true;
    s.withHole = true;
    TCoreData user;
    user.id = 9001;
    user.name = "Prüfkern µ 1"; // non-ASCII survives UTF-8
    user.ae = 76.0;
    user.le = 72.0;
    user.ve = 5470.0;
    user.rth = 28.5;
    user.coilHeight = 19.6; // amin, an, ar, cdf, k1, k2, ln stay missing
    user.lowProfile = 1;
    user.withHole = 0;
    user.showsRth = true;
    user.valid = 5;
    s.userCore = user;
    s.coreMaterialName = "N87";
    s.coreMaterialId = 4;
    s.temperature = -40;
    s.material = "N97";
    d.tabs["tsDCBias"].inputs = {{"neBiasL", "250.5"}, {"cbBiasWire", "AWG 20"}, {"rgBiasMode", "1"},
                                  {"chkBiasThermal", "true"}, {"neBiasTurns", ""}};
    d.tabs["tsDCBias"].results = {{"neBiasN", 12.0}, {"neBiasB", 0.1 + 0.2}, {"edBiasNote", QString("Gap: 1,2 mm")}};
    d.tabs["tsAlValue"].inputs = {{"neAlAl", "1e-3"}};
    d.tabs["tsAlValue"].results = {};
    d.tabs["tsChokeAdvisor"].inputs = {{"neAdvL", "100"}, {"neAdvIdc", "2.5"}};
    return d;
}

} // namespace

TEST(DesignDocument, EveryFieldRoundTrips)
{
    const TDesignDocument d = FullDesign();
    const QByteArray text = DesignDocumentJson(d);
    const TDesignDocument back = ReadDesignDocument(text);
    EXPECT_EQ(back, d);
    // 0.1 + 0.2 = 0.30000000000000004 is kept to the last bit, not rounded to 0.3.
    EXPECT_EQ(std::get<double>(back.tabs.at("tsDCBias").results.at("neBiasB")), 0.1 + 0.2);
    EXPECT_FALSE(back.selection.userCore->amin.has_value());
    EXPECT_EQ(back.selection.userCore->name, QString("Prüfkern µ 1"));
    // Written again, the text is the same byte for byte (stable order: a saved design diffs cleanly).
    EXPECT_EQ(DesignDocumentJson(back), text);
}

TEST(DesignDocument, TextIsReadableAndOrdered)
{
    const QString text = QString::fromUtf8(DesignDocumentJson(FullDesign()));
    // Fixed keys first, in their order; then tabs sorted by name; one value a line.
    const qsizetype format = text.indexOf("\"format\": \"corvana-design\""), version = text.indexOf("\"version\": 1");
    const qsizetype selection = text.indexOf("\"selection\""), tabs = text.indexOf("\"tabs\"");
    ASSERT_GE(format, 0);
    EXPECT_LT(format, version);
    EXPECT_LT(version, selection);
    EXPECT_LT(selection, tabs);
    EXPECT_LT(text.indexOf("\"tsAlValue\": {"), text.indexOf("\"tsChokeAdvisor\": {"));
    EXPECT_LT(text.indexOf("\"tsChokeAdvisor\": {"), text.indexOf("\"tsDCBias\": {"));
    EXPECT_TRUE(text.contains("\n    \"coreTab\": \"tsDCBias\",\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("}\n"));
}

TEST(DesignDocument, NonFiniteResultIsWrittenAsItsText)
{
    TDesignDocument d;
    d.tabs["tsWire"].results = {{"neRac", std::numeric_limits<double>::infinity()}};
    const TDesignDocument back = ReadDesignDocument(DesignDocumentJson(d));
    EXPECT_EQ(std::get<QString>(back.tabs.at("tsWire").results.at("neRac")), QString("inf"));
}

TEST(DesignDocument, MissingOptionalPartsAreTolerated)
{
    const TDesignDocument bare = ReadDesignDocument(R"({"format": "corvana-design", "version": 1})");
    EXPECT_EQ(bare, TDesignDocument{});
    const TDesignDocument partial = ReadDesignDocument(R"({"format": "corvana-design", "version": 1,
        "selection": {"core": {"name": "E 30"}, "temperature": 100},
        "tabs": {"tsZ": {"inputs": {"neZf": "100"}}, "tsWire": {"results": {"neRdc": 0.5, "neX": null}}}})");
    EXPECT_EQ(partial.selection.coreName, QString("E 30"));
    EXPECT_EQ(partial.selection.coreId, 0);
    EXPECT_EQ(partial.selection.temperature, 100);
    EXPECT_FALSE(partial.selection.userCore);
    EXPECT_EQ(partial.tabs.at("tsZ").inputs.at("neZf"), QString("100"));
    EXPECT_TRUE(partial.tabs.at("tsZ").results.empty());
    EXPECT_EQ(partial.tabs.at("tsWire").results.size(), 1u); // a null result is an absent one
    // Keys of a later minor version that this one does not know are passed over.
    EXPECT_NO_THROW(ReadDesignDocument(R"({"format": "corvana-design", "version": 1, "comment": [1, 2]})"));
}

TEST(DesignDocument, BadFilesAreRefusedWithAMessage)
{
    const QByteArray huge = R"({"format": "corvana-design", "version": 1, "program": ")" +
                            QByteArray(DesignMaxBytes, 'x') + "\"}";
    const QByteArray deep = QByteArray(R"({"format": "corvana-design", "version": 1, "tabs": )") +
                            QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
    const struct {
        const char* label;
        QByteArray text;
        const char* message;
    } cases[] = {
        {"empty", "", "not readable JSON"},
        {"truncated", R"({"format": "corvana-design", "version": 1, "tabs": {)", "not readable JSON"},
        {"array", "[1, 2]", "no design file of Corvana"},
        {"other format", R"({"format": "mas", "version": 1})", "no design file of Corvana"},
        {"no version", R"({"format": "corvana-design"})", "\"version\" is not a format version"},
        {"version text", R"({"format": "corvana-design", "version": "1"})", "\"version\" is not a whole number"},
        {"newer", R"({"format": "corvana-design", "version": 2})", "format version 2, written by a newer Corvana"},
        {"huge", huge, "larger than 4 MB"},
        {"deep", deep, "nested deeper than 8 levels"},
        {"tabs array", R"({"format": "corvana-design", "version": 1, "tabs": []})", "\"tabs\" is not an object"},
        {"input number", R"({"format": "corvana-design", "version": 1, "tabs": {"tsZ": {"inputs": {"neZf": 100}}}})",
         "\"tabs.tsZ.inputs.neZf\" is not a text"},
        {"result object",
         R"({"format": "corvana-design", "version": 1, "tabs": {"tsZ": {"results": {"neZ": {}}}}})",
         "\"tabs.tsZ.results.neZ\" is not a number or a text"},
        {"core id fraction", R"({"format": "corvana-design", "version": 1, "selection": {"core": {"id": 4.5}}})",
         "\"selection.core.id\" is not a whole number"},
        {"core id huge",
         R"({"format": "corvana-design", "version": 1, "selection": {"core": {"id": 18446744073709551615}}})",
         "\"selection.core.id\" is not a whole number of at most 19 digits"},
        {"variant text", R"({"format": "corvana-design", "version": 1, "selection": {"core": {"withHole": "yes"}}})",
         "\"selection.core.withHole\" is not true or false"},
        {"temperature absurd", R"({"format": "corvana-design", "version": 1, "selection": {"temperature": 99999}})",
         "\"selection.temperature\" is not a temperature"},
        {"user core number text",
         R"({"format": "corvana-design", "version": 1, "selection": {"userCore": {"ae": "76"}}})",
         "\"selection.userCore.ae\" is not a number"},
    };
    for (const auto& c : cases) {
        try {
            ReadDesignDocument(c.text);
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const ECvnError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message)))
                << c.label << ": " << e.Message().toStdString();
        }
    }
}
