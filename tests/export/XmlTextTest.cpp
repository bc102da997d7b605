// The one filter every XML-based export runs its texts through, and its effect in the files: an XML parser
// must accept every exported document, whatever a catalogue entry or a user typed into a caption.
#include "export/XmlText.h"
#include "export/DataFileWriters.h"
#include "export/SpreadsheetWriter.h"
#include "DataWritersReaders.h"
#include <QTemporaryDir>

namespace
{
struct TXmlSafeCase
{
    const char* name;
    QString text;
    QString expected;
};

const QChar HighSurrogate(char16_t(0xD835));
const QChar LowSurrogate(char16_t(0xDF07));
const QString Mu = QString::fromUtf8("\xF0\x9D\x9C\x87"); // U+1D707, a pair of surrogates in UTF-16

const TXmlSafeCase XmlSafeCases[] = {
    {"plain text stays", "N87: Pv [kW/m³] µ & <b>", "N87: Pv [kW/m³] µ & <b>"},
    {"empty text stays empty", "", ""},
    {"tab, line feed and carriage return are allowed", "a\tb\nc\rd", "a\tb\nc\rd"},
    {"NUL is dropped", QString("nul") + QChar(0) + "x", "nulx"},
    {"bell, escape and unit separator are dropped", QString("a\a") + QChar(0x1B) + "b" + QChar(0x1F), "ab"},
    {"space, the first allowed character, stays", QString(QChar(0x20)) + "x", " x"},
    {"DEL and C1 controls are allowed by XML 1.0", QString("a") + QChar(0x7F) + QChar(0x85) + "b",
     QString("a") + QChar(0x7F) + QChar(0x85) + "b"},
    {"a character beyond the basic plane stays", "Line " + Mu, "Line " + Mu},
    {"lone high surrogate at the end is dropped", QString("x") + HighSurrogate, "x"},
    {"lone high surrogate before a letter is dropped", QString("x") + HighSurrogate + "y", "xy"},
    {"lone low surrogate is dropped", QString("x") + LowSurrogate + "y", "xy"},
    {"reversed pair is dropped as two lone halves", QString("x") + LowSurrogate + HighSurrogate + "y", "xy"},
    {"two high surrogates then a low keep the valid pair", QString(HighSurrogate) + HighSurrogate + LowSurrogate,
     QString(HighSurrogate) + LowSurrogate},
    {"U+FFFE and U+FFFF are dropped", QString("a") + QChar(0xFFFE) + QChar(0xFFFF) + "b", "ab"},
    {"edges of the allowed ranges stay", QString(QChar(0xD7FF)) + QChar(0xE000) + QChar(0xFFFD),
     QString(QChar(0xD7FF)) + QChar(0xE000) + QChar(0xFFFD)},
};

TEST(XmlSafeTest, DropsExactlyWhatXml10Forbids)
{
    for (const TXmlSafeCase& c : XmlSafeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XmlSafe(c.text), c.expected);
    }
}

// The same awkward text as caption, cell and sheet name: every XML-based format still parses, and what is
// left is what the filter keeps.
TEST(XmlSafeTest, XmlBasedExportsParseWithForbiddenCharacters)
{
    QTemporaryDir dir;
    const QString caption = QString("B") + QChar(0) + "sat [mT]" + QChar(0xFFFF);
    const QString text = QString("N87") + QChar(0x1B) + " " + Mu + HighSurrogate + QChar(0x0B) + "µ";
    TDataTable table;
    table.sheetName = QString("Kerne") + QChar(0x01);
    table.headers = {caption};
    table.rows = {{text}};

    const QString xmlPath = dir.filePath("forbidden.xml");
    WriteXml(xmlPath, table);
    const TXmlTable xml = ReadXmlTable(xmlPath);
    ASSERT_TRUE(xml.error.isEmpty()) << xml.error.toStdString();
    EXPECT_EQ(xml.columns, QStringList{"Bsat [mT]"});
    ASSERT_EQ(xml.rows.size(), 1);
    EXPECT_EQ(xml.rows[0][0].second, "N87 " + Mu + "µ");

    const QString htmlPath = dir.filePath("forbidden.htm");
    WriteHtml(htmlPath, table);
    const QJsonObject html = RunPythonReader(HtmlReaderScript, htmlPath);
    EXPECT_EQ(html.value("title").toString(), "Kerne");
    const QJsonArray htmlRows = html.value("rows").toArray();
    ASSERT_EQ(htmlRows.size(), 2);
    EXPECT_EQ(htmlRows.at(0).toArray().at(0).toObject().value("text").toString(), "Bsat [mT]");
    EXPECT_EQ(htmlRows.at(1).toArray().at(0).toObject().value("text").toString(), "N87 " + Mu + "µ");

    const QString odsPath = dir.filePath("forbidden.ods");
    ASSERT_TRUE(WriteOds(odsPath, table));
    const TReadSheet ods = ParseReadSheet(RunPythonReader(OdsReaderScript, odsPath));
    EXPECT_EQ(ods.sheetNames, QStringList{"Kerne"});
    ASSERT_EQ(ods.rows.size(), 2);
    EXPECT_EQ(ods.At(0, 0).value, "Bsat [mT]");
    EXPECT_EQ(ods.At(1, 0).value, "N87 " + Mu + "µ");
}
} // namespace
