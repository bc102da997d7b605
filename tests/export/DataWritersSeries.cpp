// A chart's series as an export table, and the chart export in all six formats read back independently.
#include "export/DataFileWriters.h"
#include "export/SpreadsheetWriter.h"
#include "DataWritersReaders.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace
{
// Two curves of different length: the first titled, with axis titles and a gap in its labels, the second
// untitled and without labels.
QVector<TSeriesData> TwoSeries()
{
    TSeriesData loss;
    loss.title = "N87 100 °C";
    loss.xTitle = "f [kHz]";
    loss.yTitle = "Pv [kW/m³]";
    loss.x = {25.0, 50.0, 100.0};
    loss.y = {12.5, 40.75, 130.0};
    loss.labels = {"low & \"µ\"", "", "high"};
    TSeriesData plain;
    plain.x = {-40.0, 0.5};
    plain.y = {1e-7, 2300.0};
    return {loss, plain};
}

bool IsSpreadsheet(TExportFormat format)
{
    return format == TExportFormat::efXls || format == TExportFormat::efXlsx || format == TExportFormat::efOds;
}

// The expected export, written out by hand for TwoSeries().
QStringList ExpectedHeaders(bool withLabels)
{
    QStringList headers;
    if (withLabels)
        headers << "N87 100 °C: Label";
    headers << "N87 100 °C: f [kHz]" << "N87 100 °C: Pv [kW/m³]" << "Series 2: X" << "Series 2: Y";
    return headers;
}

QVector<QVector<QVariant>> ExpectedRows(bool withLabels)
{
    const QVariant none;
    QVector<QVector<QVariant>> rows = {
        {25.0, 12.5, -40.0, 1e-7},
        {50.0, 40.75, 0.5, 2300.0},
        {100.0, 130.0, none, none},
    };
    if (withLabels) {
        rows[0].prepend(QString("low & \"µ\""));
        rows[1].prepend(none);
        rows[2].prepend(QString("high"));
    }
    return rows;
}

struct TSheetNameCase { TExportFormat format; const char* expected; };

TEST(SeriesDataTableTest, SpreadsheetsCarryXAndYOfEverySeriesOnly)
{
    const TSheetNameCase cases[] = {
        {TExportFormat::efXls, "Sheet 1"}, {TExportFormat::efXlsx, "sheet1"}, {TExportFormat::efOds, "Sheet1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.format));
        const TDataTable table = SeriesDataTable(TwoSeries(), c.format);
        EXPECT_EQ(table.sheetName, c.expected);
        EXPECT_EQ(table.headers, ExpectedHeaders(false));
        const auto expected = ExpectedRows(false);
        ASSERT_EQ(table.rows.size(), expected.size());
        for (int r = 0; r < expected.size(); ++r)
            for (int c2 = 0; c2 < expected[r].size(); ++c2)
                EXPECT_EQ(table.Cell(r, c2), expected[r][c2]) << r << "," << c2;
    }
}

TEST(SeriesDataTableTest, TextFormatsKeepPointLabels)
{
    for (TExportFormat format : {TExportFormat::efText, TExportFormat::efHtml, TExportFormat::efXml}) {
        SCOPED_TRACE(int(format));
        const TDataTable table = SeriesDataTable(TwoSeries(), format);
        EXPECT_EQ(table.headers, ExpectedHeaders(true));
        const auto expected = ExpectedRows(true);
        ASSERT_EQ(table.rows.size(), expected.size());
        for (int r = 0; r < expected.size(); ++r)
            for (int c = 0; c < expected[r].size(); ++c)
                EXPECT_EQ(table.Cell(r, c), expected[r][c]) << r << "," << c;
    }
}

TEST(SeriesDataTableTest, PointsMissingOnOneAxisLeaveEmptyCells)
{
    TSeriesData uneven;
    uneven.title = "A";
    uneven.x = {1.0, 2.0, 3.0};
    uneven.y = {10.0};
    uneven.labels = {"", "", ""}; // labels that are all empty give no label column
    const TDataTable table = SeriesDataTable({uneven}, TExportFormat::efText);
    EXPECT_EQ(table.headers, (QStringList{"A: X", "A: Y"}));
    ASSERT_EQ(table.rows.size(), 3);
    EXPECT_EQ(table.Cell(0, 1), QVariant(10.0));
    EXPECT_FALSE(table.Cell(1, 1).isValid());
    EXPECT_EQ(table.Cell(2, 0), QVariant(3.0));
}

TEST(SeriesDataTableTest, NoSeriesGiveNoColumns)
{
    for (int f = 0; f <= 5; ++f) {
        const TDataTable table = SeriesDataTable({}, TExportFormat(f));
        EXPECT_EQ(table.ColumnCount(), 0) << f;
        EXPECT_TRUE(table.rows.isEmpty()) << f;
    }
}

// The chart export per format: the file read back by an independent reader as a grid of texts.
struct TExportCase
{
    const char* name;
    TExportFormat format;
    const char* extension;
};

void PrintTo(const TExportCase& c, std::ostream* os)
{
    *os << c.name;
}

const TExportCase ExportCases[] = {
    {"Xls", TExportFormat::efXls, "xls"},   {"Text", TExportFormat::efText, "txt"},
    {"Html", TExportFormat::efHtml, "htm"}, {"Xml", TExportFormat::efXml, "xml"},
    {"Xlsx", TExportFormat::efXlsx, "xlsx"}, {"Ods", TExportFormat::efOds, "ods"},
};

// Rows of cell texts; numbers as the reader printed them.
QVector<QStringList> ReadGrid(TExportFormat format, const QString& path)
{
    QVector<QStringList> grid;
    auto fromSheet = [&grid](const char* script, const QString& file) {
        const TReadSheet sheet = ParseReadSheet(RunPythonReader(script, file));
        for (const auto& row : sheet.rows) {
            QStringList texts;
            for (const TReadCell& cell : row)
                texts << cell.value;
            grid << texts;
        }
    };
    switch (format) {
    case TExportFormat::efXls:
        fromSheet(XlsReaderScript, path);
        break;
    case TExportFormat::efXlsx:
        fromSheet(XlsxReaderScript, path);
        break;
    case TExportFormat::efOds:
        fromSheet(OdsReaderScript, path);
        break;
    case TExportFormat::efText:
        for (const QString& line : TextLines(path))
            grid << line.split('\t');
        break;
    case TExportFormat::efHtml:
        for (const auto& row : RunPythonReader(HtmlReaderScript, path).value("rows").toArray()) {
            QStringList texts;
            for (const auto& cell : row.toArray())
                texts << cell.toObject().value("text").toString();
            grid << texts;
        }
        break;
    case TExportFormat::efXml: {
        const TXmlTable xml = ReadXmlTable(path);
        EXPECT_TRUE(xml.error.isEmpty()) << xml.error.toStdString();
        grid << xml.columns;
        for (const auto& row : xml.rows) {
            QStringList texts;
            for (const auto& cell : row)
                texts << cell.second;
            grid << texts;
        }
        break;
    }
    }
    return grid;
}

class ChartExportTest : public ::testing::TestWithParam<TExportCase>
{
protected:
    QTemporaryDir FDir;
};

TEST_P(ChartExportTest, TwoSeriesReadBack)
{
    const TExportCase& c = GetParam();
    const QString path = FDir.filePath(QString("chart.") + c.extension);
    ASSERT_TRUE(ExportSeriesData(c.format, path, TwoSeries()));
    const QVector<QStringList> grid = ReadGrid(c.format, path);

    const bool labels = !IsSpreadsheet(c.format);
    const QStringList headers = ExpectedHeaders(labels);
    const auto rows = ExpectedRows(labels);
    ASSERT_EQ(grid.size(), 1 + rows.size());
    QStringList gotHeaders = grid[0];
    while (gotHeaders.size() > headers.size() && gotHeaders.last().isEmpty())
        gotHeaders.removeLast();
    EXPECT_EQ(gotHeaders, headers);
    for (int r = 0; r < rows.size(); ++r) {
        for (int col = 0; col < rows[r].size(); ++col) {
            SCOPED_TRACE("row " + std::to_string(r) + ", column " + std::to_string(col));
            const QString got = col < grid[r + 1].size() ? grid[r + 1][col] : QString();
            const QVariant& want = rows[r][col];
            if (!want.isValid())
                EXPECT_TRUE(got.isEmpty()) << got.toStdString();
            else if (want.metaType().id() == QMetaType::Double)
                EXPECT_EQ(got.toDouble(), want.toDouble()) << got.toStdString();
            else
                EXPECT_EQ(got, want.toString());
        }
    }
    if (IsSpreadsheet(c.format)) {
        for (const QString& caption : grid[0])
            EXPECT_FALSE(caption.contains("Label", Qt::CaseInsensitive) || caption.contains("Color", Qt::CaseInsensitive))
                << caption.toStdString();
    }
}

// After the chart was cleared: the spreadsheets write nothing, the text formats a file without data.
TEST_P(ChartExportTest, ClearedChart)
{
    const TExportCase& c = GetParam();
    const QString path = FDir.filePath(QString("cleared.") + c.extension);
    const bool written = ExportSeriesData(c.format, path, {});
    EXPECT_EQ(written, !IsSpreadsheet(c.format));
    EXPECT_EQ(QFileInfo::exists(path), !IsSpreadsheet(c.format));
    if (written) {
        const QVector<QStringList> grid = ReadGrid(c.format, path);
        for (const QStringList& row : grid)
            for (const QString& cell : row)
                EXPECT_TRUE(cell.isEmpty()) << cell.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ChartExportTest, ::testing::ValuesIn(ExportCases),
                         [](const ::testing::TestParamInfo<TExportCase>& info) { return std::string(info.param.name); });
} // namespace
