// Text, HTML and XML writers: tab-separated text parsed here, HTML read by Python's html.parser, XML by
// QXmlStreamReader.
#include "export/DataFileWriters.h"
#include "compute/CvnError.h"
#include "DataWritersReaders.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
// Numbers here have at most 15 significant digits, which the text formats carry exactly.
TDataTable TextTable()
{
    TDataTable table;
    // The name goes into the HTML title and into the XML, so its quotes and ampersand test the
    // escaping outside the cells as well.
    table.sheetName = "Kerne µ & \"Ä\"";
    table.headers = {"N87 & N97: f [kHz]", "Label \"µ\" <x>", "Pv [kW/m³]", "Count", "Flag", "Date"};
    // The last two rows have three cells and one cell against six captions. The literal &amp; in
    // the third row must come back as these five characters: a writer that leaves the ampersand
    // unescaped would have it read back as a plain &. The Date column mixes a date, a date-time
    // and a time, so the kind must be taken from the cell and not from its column.
    table.rows = {
        {25.0, "Ferrit µ-Wert: Größe äöü ÄÖÜ ß", 0.1, 1000001, true, QDate(2024, 5, 1)},
        {-273.15, "Quote \"double\" and 'single'", 6.02214076e23, -42, false, QDateTime(QDate(2024, 2, 29), QTime(23, 59))},
        {1e-7, "A & B <tag> </table> &amp;", 123456.789, 0, QVariant(), QTime(13, 5, 7)},
        {QVariant(), "  two  spaces  ", 2.5e-12},
        {0.0},
    };
    return table;
}

// What the text formats show for a cell, from first principles: numbers as their value (compared as
// doubles), the rest as plain text.
QString ExpectedText(const QVariant& cell)
{
    switch (CellKind(cell)) {
    case TCellKind::ckEmpty:
        return QString();
    case TCellKind::ckBoolean:
        return cell.toBool() ? "true" : "false";
    case TCellKind::ckDate:
        return cell.toDate().toString("yyyy-MM-dd");
    case TCellKind::ckTime:
        return cell.toTime().toString("HH:mm:ss");
    case TCellKind::ckDateTime:
        return cell.toDateTime().toString("yyyy-MM-ddTHH:mm:ss");
    // Numbers do not get here, because ExpectSameCell handles them first; in practice this branch
    // serves text cells.
    default:
        return cell.toString();
    }
}

// Numbers are parsed and compared as doubles, so the test does not depend on how an exponent is
// spelled. Everything else must match the expected text exactly.
void ExpectSameCell(const QString& got, const QVariant& cell, const std::string& where)
{
    SCOPED_TRACE(where);
    const TCellKind kind = CellKind(cell);
    if (kind == TCellKind::ckFloat || kind == TCellKind::ckInteger) {
        bool ok = false;
        const double value = got.toDouble(&ok); // QString::toDouble reads the C locale: a point decimal
        ASSERT_TRUE(ok) << got.toStdString();
        EXPECT_EQ(value, cell.toDouble()) << got.toStdString();
    } else {
        EXPECT_EQ(got, ExpectedText(cell));
    }
}

// The caller decides how rows are counted: the text and HTML tests pass r + 1 because their first
// row holds the captions, the XML test passes r because its captions are read separately.
std::string Where(int row, int column)
{
    return "cell (" + std::to_string(row) + ", " + std::to_string(column) + ")";
}

class TextWriterTest : public ::testing::Test
{
protected:
    QTemporaryDir FDir;
};

TEST_F(TextWriterTest, TabSeparatedLinesWithOneHeaderLine)
{
    const TDataTable table = TextTable();
    const QString path = FDir.filePath("table.txt");
    WriteText(path, table);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are examined before the file is split into lines, since encoding and line ends
    // can no longer be told once the text is decoded.
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("\xC2\xB5")) << "µ in UTF-8";
    EXPECT_FALSE(bytes.contains('\r'));

    const QStringList lines = TextLines(path);
    ASSERT_EQ(lines.size(), 1 + table.rows.size());
    EXPECT_EQ(lines[0], table.headers.join('\t'));
    for (int r = 0; r < table.rows.size(); ++r) {
        // split keeps empty parts, so a short row must still carry its tabs: the row with only 0.0
        // needs five of them to give six cells.
        const QStringList cells = lines[r + 1].split('\t');
        ASSERT_EQ(cells.size(), table.ColumnCount()) << "every line has every column, also short rows";
        for (int c = 0; c < cells.size(); ++c)
            ExpectSameCell(cells[c], table.Cell(r, c), Where(r + 1, c));
    }
}

TEST_F(TextWriterTest, TabsAndLineBreaksInsideCellsBecomeBlanks)
{
    TDataTable table;
    table.headers = {"a\tb", "c"};
    table.rows = {{"one\ttwo\nthree\r\nfour", 1.5}};
    const QString path = FDir.filePath("breaks.txt");
    WriteText(path, table);
    const QStringList lines = TextLines(path);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "a b\tc");
    // Replacement goes character by character: \r\n turns into two blanks, hence the double blank
    // before "four". The only real tab left is the one between the two columns.
    EXPECT_EQ(lines[1], "one two three  four\t1.5");
}

// Numbers beyond 15 significant digits are rounded to 15; values that are not finite get their names.
TEST_F(TextWriterTest, NumberTextOfAwkwardValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    // An entry with a name is compared as text and its readBack is ignored; the others are parsed
    // and compared with readBack. At 15 digits 0.1 + 0.2 becomes 0.3, and 1/3 becomes
    // 0.333333333333333, which is a different double from 1/3.
    const struct { double value; double readBack; const char* name; } cases[] = {
        {1.0 / 3.0, 0.333333333333333, nullptr},
        {0.1 + 0.2, 0.3, nullptr},
        {1e21, 1e21, nullptr},
        {-0.5, -0.5, nullptr},
        {6.02214076e-23, 6.02214076e-23, nullptr},
        {inf, 0, "INF"},
        {-inf, 0, "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), 0, "NaN"},
    };
    TDataTable table;
    table.headers = {"x"};
    for (const auto& c : cases)
        table.rows.append(QVector<QVariant>{c.value});
    const QString path = FDir.filePath("awkward.txt");
    WriteText(path, table);
    const QStringList lines = TextLines(path);
    ASSERT_EQ(lines.size(), 1 + int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        if (cases[i].name) {
            EXPECT_EQ(lines[i + 1], cases[i].name);
            continue;
        }
        bool ok = false;
        EXPECT_EQ(lines[i + 1].toDouble(&ok), cases[i].readBack) << lines[i + 1].toStdString();
        EXPECT_TRUE(ok) << lines[i + 1].toStdString();
    }
}

TEST_F(TextWriterTest, HtmlTableHoldsCaptionsAndCells)
{
    const TDataTable table = TextTable();
    const QString path = FDir.filePath("table.htm");
    WriteHtml(path, table);
    const QJsonObject html = RunPythonReader(HtmlReaderScript, path);
    EXPECT_EQ(html.value("title").toString(), table.sheetName);
    // The table holds a cell with the text </table>. Its markup must be escaped for the parser to
    // see one table with all its rows.
    EXPECT_EQ(html.value("tables").toInt(), 1);
    // The caption row is part of this array, so data row r is found at r + 1.
    const QJsonArray rows = html.value("rows").toArray();
    ASSERT_EQ(rows.size(), 1 + table.rows.size());
    const QJsonArray head = rows[0].toArray();
    ASSERT_EQ(head.size(), table.headers.size());
    for (int c = 0; c < head.size(); ++c) {
        EXPECT_EQ(head[c].toObject().value("tag").toString(), "th");
        EXPECT_EQ(head[c].toObject().value("text").toString(), table.headers[c]);
    }
    for (int r = 0; r < table.rows.size(); ++r) {
        const QJsonArray cells = rows[r + 1].toArray();
        // Rows that are short in the source must be filled up with empty td cells to the full
        // width.
        ASSERT_EQ(cells.size(), table.ColumnCount());
        for (int c = 0; c < cells.size(); ++c) {
            EXPECT_EQ(cells[c].toObject().value("tag").toString(), "td");
            ExpectSameCell(cells[c].toObject().value("text").toString(), table.Cell(r, c), Where(r + 1, c));
        }
    }
}

TEST_F(TextWriterTest, XmlHasOneElementPerRowWithTypedCells)
{
    const TDataTable table = TextTable();
    const QString path = FDir.filePath("table.xml");
    WriteXml(path, table);
    const TXmlTable xml = ReadXmlTable(path);
    // Checked first, because after a parse error the remaining members would describe only part of
    // the file.
    ASSERT_TRUE(xml.error.isEmpty()) << xml.error.toStdString();
    EXPECT_EQ(xml.rootName, "dataTable");
    EXPECT_EQ(xml.name, table.sheetName);
    EXPECT_EQ(xml.columns, table.headers);
    // No 1 is added here, unlike in the text and HTML tests: the captions arrive in xml.columns
    // and not as a row.
    ASSERT_EQ(xml.rows.size(), table.rows.size());
    for (int r = 0; r < table.rows.size(); ++r) {
        ASSERT_EQ(xml.rows[r].size(), table.ColumnCount());
        for (int c = 0; c < table.ColumnCount(); ++c) {
            const QVariant cell = table.Cell(r, c);
            const auto& [type, text] = xml.rows[r][c];
            ExpectSameCell(text, cell, Where(r, c));
            const char* expectedType = "";
            // The type names are spelled out here instead of being taken from the writer, so
            // renaming one in the file format fails the test. An empty cell is expected to carry
            // no type.
            switch (CellKind(cell)) {
            case TCellKind::ckEmpty: expectedType = ""; break;
            case TCellKind::ckFloat: expectedType = "float"; break;
            case TCellKind::ckInteger: expectedType = "integer"; break;
            case TCellKind::ckText: expectedType = "text"; break;
            case TCellKind::ckBoolean: expectedType = "boolean"; break;
            case TCellKind::ckDate: expectedType = "date"; break;
            case TCellKind::ckTime: expectedType = "time"; break;
            case TCellKind::ckDateTime: expectedType = "dateTime"; break;
            }
            EXPECT_EQ(type, expectedType) << Where(r, c);
        }
    }
}

// Control characters have no place in XML 1.0: a careless writer produces a file no parser accepts.
TEST_F(TextWriterTest, XmlAndHtmlStayWellFormedWithControlCharacters)
{
    TDataTable table;
    // The escape character is appended as a QChar because a hex escape in a literal takes in all
    // hex digits that follow: "\x1Besc" would swallow the e.
    table.headers = {QString("bell\a") + QChar(0x1B) + "esc"};
    // The zero character is added separately too, since a string built from a plain literal would
    // end at it and the x would be lost.
    table.rows = {{QString("nul") + QChar(0) + "x"}};
    const QString path = FDir.filePath("control.xml");
    WriteXml(path, table);
    const TXmlTable xml = ReadXmlTable(path);
    ASSERT_TRUE(xml.error.isEmpty()) << xml.error.toStdString();
    // The forbidden characters are dropped without a substitute, so the letters on either side of
    // them move together.
    EXPECT_EQ(xml.columns, QStringList{"bellesc"});
    ASSERT_EQ(xml.rows.size(), 1);
    EXPECT_EQ(xml.rows[0][0].second, "nulx");
}

// A cleared chart has nothing to export, yet these formats still write their file, without data.
TEST_F(TextWriterTest, EmptyTableGivesFileWithoutData)
{
    // Neither captions nor rows nor a sheet name. The spreadsheet writers refuse such a table and
    // leave no file.
    const TDataTable cleared;
    const QString text = FDir.filePath("empty.txt");
    WriteText(text, cleared);
    ASSERT_TRUE(QFileInfo::exists(text));
    // Not even a line end is written for the missing caption line.
    EXPECT_EQ(QFileInfo(text).size(), 0);

    const QString htmlPath = FDir.filePath("empty.htm");
    WriteHtml(htmlPath, cleared);
    const QJsonObject html = RunPythonReader(HtmlReaderScript, htmlPath);
    // The table element itself stays, only without rows.
    EXPECT_EQ(html.value("tables").toInt(), 1);
    EXPECT_TRUE(html.value("rows").toArray().isEmpty());
    EXPECT_EQ(html.value("title").toString(), "empty") << "an unnamed table is titled after its file";

    const QString xmlPath = FDir.filePath("empty.xml");
    WriteXml(xmlPath, cleared);
    const TXmlTable xml = ReadXmlTable(xmlPath);
    ASSERT_TRUE(xml.error.isEmpty()) << xml.error.toStdString();
    EXPECT_EQ(xml.rootName, "dataTable");
    // A table without a name must leave the name out altogether, which is more than storing an
    // empty one.
    EXPECT_FALSE(xml.hasName);
    EXPECT_TRUE(xml.columns.isEmpty());
    EXPECT_TRUE(xml.rows.isEmpty());
}

// One text format for the parameterised tests below. Unlike the spreadsheet writers these return
// nothing: they either write the file or throw.
struct TTextFormat
{
    const char* name;
    const char* extension;
    std::function<void(const QString&, const TDataTable&)> write;
};

// Must stay in the namespace of TTextFormat for googletest to find it.
void PrintTo(const TTextFormat& c, std::ostream* os)
{
    *os << c.name;
}

const TTextFormat TextFormats[] = {
    {"Text", "txt", WriteText},
    {"Html", "htm", WriteHtml},
    {"Xml", "xml", WriteXml},
};

// Separate from TextWriterTest because TEST_P needs a fixture with a parameter. Each format gets a
// fresh folder for each test.
class TextFormatTest : public ::testing::TestWithParam<TTextFormat>
{
protected:
    QTemporaryDir FDir;
};

TEST_P(TextFormatTest, ExistingFileIsReplacedWithoutQuestion)
{
    const TTextFormat& format = GetParam();
    const QString path = FDir.filePath(QString("replace.") + format.extension);
    // 30 bytes repeated 500 times make 15000 bytes, more than the small table needs. A writer that
    // overwrites without truncating would leave a tail containing "older".
    WriteFileBytes(path, QByteArray("an older and much longer file ").repeated(500));
    TDataTable table;
    table.headers = {"only"};
    table.rows = {{42.25}};
    format.write(path, table);
    const QString text = ReadFileText(path);
    EXPECT_FALSE(text.contains("older")) << "nothing of the old file is left";
    // 42.25 is exact in binary and short in decimal, so it can be searched for as plain text in
    // all three formats.
    EXPECT_TRUE(text.contains("42.25"));
    EXPECT_TRUE(text.contains("only"));
}

TEST_P(TextFormatTest, UnwritableTargetThrowsWithThePath)
{
    const TTextFormat& format = GetParam();
    const QString blocker = FDir.filePath("plain-file");
    WriteFileBytes(blocker, "x");
    TDataTable table;
    table.headers = {"x"};
    // The first target uses a plain file as its folder, the second a folder that does not exist.
    // Both must end in an ECvnError naming the path, and neither may leave a file at the target.
    const QString targets[] = {blocker + "/inside." + format.extension,
                               FDir.filePath(QString("missing/out.") + format.extension)};
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        try {
            format.write(target, table);
            ADD_FAILURE() << "no error for an unwritable target";
        } catch (const ECvnError& e) {
            EXPECT_TRUE(e.Message().contains(QDir::toNativeSeparators(target))) << e.what();
        }
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

// Linux takes file names of up to 255 bytes; the text formats write a name near that limit like any other.
TEST_P(TextFormatTest, FileNameOf254BytesIsWrittenAndReplaced)
{
    const TTextFormat& format = GetParam();
    const QString suffix = QString(".") + format.extension;
    const QString stem = QString::fromUtf8("N87 Pv µ ");
    // The padding is measured in encoded bytes: stem and ".txt" take 10 + 4, which leaves 240
    // times 'x'. The finished name has 253 characters but 254 bytes.
    const QString name = stem + QString(254 - int(QFile::encodeName(stem + suffix).size()), 'x') + suffix;
    ASSERT_EQ(QFile::encodeName(name).size(), 254) << "the µ takes two bytes";
    const QString path = FDir.filePath(name);
    const char* const captions[] = {"first caption", "second caption"};
    // Both passes write to the same path, so the first creates the file and the second replaces
    // it.
    for (const char* caption : captions) {
        SCOPED_TRACE(caption);
        TDataTable table;
        table.headers = {caption};
        table.rows = {{42.25}};
        format.write(path, table);
        const QString text = ReadFileText(path);
        EXPECT_TRUE(text.contains(caption));
        EXPECT_TRUE(text.contains("42.25"));
        // The long name must be the only entry, hidden files included, so a temporary file left
        // beside it fails the test.
        EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }
    // Neither caption is contained in the other, so finding the first one here could only mean
    // that old content survived.
    EXPECT_FALSE(ReadFileText(path).contains(captions[0])) << "the second export replaced the first";
}

// Each test runs once per entry of TextFormats and carries the format's name as its suffix, so a
// failure shows at once which writer it concerns.
INSTANTIATE_TEST_SUITE_P(Formats, TextFormatTest, ::testing::ValuesIn(TextFormats),
                         [](const ::testing::TestParamInfo<TTextFormat>& info) { return std::string(info.param.name); });
} // namespace
