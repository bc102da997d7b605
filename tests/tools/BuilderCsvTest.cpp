// CSV reading after RFC 4180 and what the builder stores from it: quoting, line ends, NULL against empty
// text, storage classes by declared type, any column order.
#include "BuilderTestHelpers.h"
#include "support/TestSupport.h"
#include "tools/CsvDocument.h"
#include "data/CvnQuery.h"
#include "BuildSettings.h"
#include <gtest/gtest.h>

namespace {
const QString Null; // a NULL field

struct TParseCase {
    const char* Name;
    QString Text;
    QStringList Header;
    QList<QStringList> Records;
    QList<int> Lines; // line on which each record starts
};

void PrintTo(const TParseCase& c, std::ostream* os) { *os << c.Name; }

class CsvParseTest : public ::testing::TestWithParam<TParseCase>
{
};

TEST_P(CsvParseTest, FieldsAndLines)
{
    const TParseCase& c = GetParam();
    TCsvDocument doc;
    QString error;
    ASSERT_TRUE(doc.Parse(c.Text, &error)) << error.toStdString();
    EXPECT_EQ(doc.Header, c.Header);
    ASSERT_EQ(doc.Records.size(), c.Records.size());
    for (int i = 0; i < c.Records.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(doc.Records[i].Fields.size(), c.Records[i].size());
        for (int f = 0; f < c.Records[i].size(); ++f) {
            EXPECT_EQ(doc.Records[i].Fields[f], c.Records[i][f]);
            EXPECT_EQ(doc.Records[i].Fields[f].isNull(), c.Records[i][f].isNull()) << "field " << f;
        }
        EXPECT_EQ(doc.Records[i].Line, c.Lines[i]);
    }
}

const TParseCase ParseCases[] = {
    {"Plain", "a,b\n1,2\n", {"a", "b"}, {{"1", "2"}}, {2}},
    {"CrLf", "a,b\r\n1,2\r\n3,4\r\n", {"a", "b"}, {{"1", "2"}, {"3", "4"}}, {2, 3}},
    {"NoFinalLineEnd", "a,b\n1,2", {"a", "b"}, {{"1", "2"}}, {2}},
    {"QuotedComma", "a,b\n\"x,y\",2\n", {"a", "b"}, {{"x,y", "2"}}, {2}},
    {"DoubledQuote", "a,b\n\"say \"\"hi\"\"\",2\n", {"a", "b"}, {{"say \"hi\"", "2"}}, {2}},
    {"QuotedLineFeed", "a,b\n\"l1\nl2\",2\n3,4\n", {"a", "b"}, {{"l1\nl2", "2"}, {"3", "4"}}, {2, 4}},
    {"QuotedCrLfKept", "a,b\r\n\"l1\r\nl2\",2\r\n3,4\r\n", {"a", "b"}, {{"l1\r\nl2", "2"}, {"3", "4"}}, {2, 4}},
    {"EmptyIsNullQuotedEmptyIsText", "a,b,c\n,\"\",x\n", {"a", "b", "c"}, {{Null, QString(""), "x"}}, {2}},
    {"TrailingComma", "a,b\n1,\n", {"a", "b"}, {{"1", Null}}, {2}},
    {"BlanksKeptInText", "a,b\n x ,2\n", {"a", "b"}, {{" x ", "2"}}, {2}},
    {"ByteOrderMarkSkipped", QString(QChar(0xFEFF)) + "a,b\n1,2\n", {"a", "b"}, {{"1", "2"}}, {2}},
    {"Utf8Text", QString::fromUtf8("name,t\n\"µi, 25 °C\",Ω\n"), {"name", "t"},
     {{QString::fromUtf8("µi, 25 °C"), QString::fromUtf8("Ω")}}, {2}},
    {"BlankLinesSkipped", "a,b\n\n1,2\n\n\n3,4\n", {"a", "b"}, {{"1", "2"}, {"3", "4"}}, {3, 6}},
    {"QuotedFieldAtEnd", "a,b\n1,\"z\"", {"a", "b"}, {{"1", "z"}}, {2}},
};

INSTANTIATE_TEST_SUITE_P(Rfc4180, CsvParseTest, ::testing::ValuesIn(ParseCases),
                         [](const ::testing::TestParamInfo<TParseCase>& info) { return std::string(info.param.Name); });

TEST(CsvParseFaults, NameTheLine)
{
    const struct {
        QString Text;
        QString Expected;
    } cases[] = {
        {"a,b\n1,2\n\"open,3\n4,5\n", "line 3: quoted field is not closed"},
        {"a,b\n\"x\"y,2\n", "line 2: text after the closing quote of a field"},
        {"a,b\n1,2\n3,x\"y\n", "line 3: quote inside an unquoted field"},
    };
    for (const auto& c : cases) {
        TCsvDocument doc;
        QString error;
        EXPECT_FALSE(doc.Parse(c.Text, &error));
        EXPECT_EQ(error, c.Expected);
    }
}

TEST(CsvFormat, ReadsBackEveryField)
{
    const QStringList fields = {"plain", "with,comma", "with \"quote\"", "two\nlines", "cr\r\nlf", Null,
                                QString(""), " padded ", QString::fromUtf8("µ''"), "-1.5e-7"};
    const QByteArray text = TCsvDocument::Format({"h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8", "h9", "h10"},
                                                 {fields, fields});
    TCsvDocument doc;
    QString error;
    ASSERT_TRUE(doc.Parse(QString::fromUtf8(text), &error)) << error.toStdString();
    ASSERT_EQ(doc.Records.size(), 2);
    for (const auto& record : doc.Records) {
        ASSERT_EQ(record.Fields.size(), fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(record.Fields[i], fields[i]) << i;
            EXPECT_EQ(record.Fields[i].isNull(), fields[i].isNull()) << i;
        }
    }
    // Only fields that need it are quoted, NULL is an empty field, empty text "".
    EXPECT_TRUE(text.startsWith("h1,h2,h3,h4,h5,h6,h7,h8,h9,h10\nplain,\"with,comma\",\"with \"\"quote\"\"\",\"two\nlines\","));
    EXPECT_TRUE(text.contains(",,\"\", padded ,"));
}

// A catalogue built from CSV texts given here, read back through the program's own query class.
class BuilderStoredValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QMap<QString, QString> tables = {
            // Columns in another order than the schema's; names in mixed case.
            {"MATERIAL",
             QString::fromUtf8("mat_valid,MAT_NAME,Mat_Id,MAT_UI_VALUE,MAT_UA\n"
                               "1,\"Comma, grade\",1,2300,1\n"
                               "1,\"Quote \"\"Q\"\" grade\",2,  10000 ,0\n"
                               "1,\"Two\nlines\",3,1.5e3,\n"
                               "0,µ-Ferrit 25 °C,4,,\n"
                               "1,123,5,,\n")},
            {"PV_T", "PVT_MAT_ID,PVT_F,PVT_B,PVT_T,PVT_PV\n1,100,200,100,600\n1,100,12.5,25,0.25\n"},
            {"CORE", "COR_ID,COR_NAME,COR_VALID,COR_LUS\n1,E1,1,\n2,E2,1,\"\"\n3,E3,1,\"a,b\"\n"},
        };
        FFixture = std::make_unique<TFixtureFolder>(tables);
        FConnection.Open(FFixture->CataloguePath(), QStringLiteral(CVN_CATALOGUE_PASSWORD));
    }

    QString Value(const QString& sql)
    {
        TCvnQuery q(&FConnection);
        q.SetSQL({sql});
        q.Open();
        EXPECT_EQ(q.RecordCount(), 1) << sql.toStdString();
        return q.Field(0).text;
    }

    std::unique_ptr<TFixtureFolder> FFixture;
    TCvnConnection FConnection;
};

TEST_F(BuilderStoredValuesTest, QuotedTextArrivesIntact)
{
    EXPECT_EQ(Value("SELECT MAT_NAME FROM MATERIAL WHERE MAT_ID = 1"), "Comma, grade");
    EXPECT_EQ(Value("SELECT MAT_NAME FROM MATERIAL WHERE MAT_ID = 2"), "Quote \"Q\" grade");
    EXPECT_EQ(Value("SELECT MAT_NAME FROM MATERIAL WHERE MAT_ID = 3"), "Two\nlines");
    EXPECT_EQ(Value("SELECT MAT_NAME FROM MATERIAL WHERE MAT_ID = 4"), QString::fromUtf8("µ-Ferrit 25 °C"));
    EXPECT_EQ(Value("SELECT COR_LUS FROM CORE WHERE COR_ID = 3"), "a,b");
}

TEST_F(BuilderStoredValuesTest, EmptyFieldIsNullQuotedEmptyIsText)
{
    const QString unquoted = Value("SELECT COR_LUS FROM CORE WHERE COR_ID = 1");
    const QString quoted = Value("SELECT COR_LUS FROM CORE WHERE COR_ID = 2");
    EXPECT_TRUE(unquoted.isNull());
    EXPECT_FALSE(quoted.isNull());
    EXPECT_TRUE(quoted.isEmpty());
    EXPECT_TRUE(Value("SELECT MAT_UI_VALUE FROM MATERIAL WHERE MAT_ID = 4").isNull());
}

TEST_F(BuilderStoredValuesTest, NumbersAreStoredAsNumbersByDeclaredType)
{
    const struct {
        const char* Sql;
        const char* Type;
        const char* Value;
    } cases[] = {
        {"SELECT typeof(MAT_ID), MAT_ID FROM MATERIAL WHERE MAT_ID = 1", "integer", "1"},
        // A float column keeps a whole number as a real; blanks around a number do not matter.
        {"SELECT typeof(MAT_UI_VALUE), MAT_UI_VALUE FROM MATERIAL WHERE MAT_ID = 1", "real", "2300.0"},
        {"SELECT typeof(MAT_UI_VALUE), MAT_UI_VALUE FROM MATERIAL WHERE MAT_ID = 2", "real", "10000.0"},
        {"SELECT typeof(MAT_UI_VALUE), MAT_UI_VALUE FROM MATERIAL WHERE MAT_ID = 3", "real", "1500.0"},
        {"SELECT typeof(MAT_UA), MAT_UA FROM MATERIAL WHERE MAT_ID = 1", "integer", "1"},
        // A text column keeps digits as text.
        {"SELECT typeof(MAT_NAME), MAT_NAME FROM MATERIAL WHERE MAT_ID = 5", "text", "123"},
        // Free number columns: whole numbers as integers, decimals as reals.
        {"SELECT typeof(PVT_B), PVT_B FROM PV_T WHERE PVT_T = 100", "integer", "200"},
        {"SELECT typeof(PVT_B), PVT_B FROM PV_T WHERE PVT_T = 25", "real", "12.5"},
        {"SELECT typeof(PVT_PV), PVT_PV FROM PV_T WHERE PVT_T = 25", "real", "0.25"},
        {"SELECT typeof(PVT_F), PVT_F FROM PV_T WHERE PVT_T = 25", "real", "100.0"},
    };
    for (const auto& c : cases) {
        TCvnQuery q(&FConnection);
        q.SetSQL({c.Sql});
        q.Open();
        ASSERT_EQ(q.RecordCount(), 1) << c.Sql;
        EXPECT_EQ(q.Field(0).text, QString(c.Type)) << c.Sql;
        EXPECT_EQ(q.Field(1).text, QString(c.Value)) << c.Sql;
    }
}

TEST_F(BuilderStoredValuesTest, ProgramQueryFindsRowsByNumber)
{
    // The program compares numeric columns with bound numbers: stored numbers must match them.
    TCvnQuery q(&FConnection);
    q.SetSQL({"SELECT PVT_PV FROM PV_T WHERE PVT_MAT_ID=:MatId AND PVT_B=:BVal AND PVT_T=:Temp AND PVT_F=:Freq"});
    q.SetParam("MatId", 1);
    q.SetParam("BVal", 12.5);
    q.SetParam("Temp", 25);
    q.SetParam("Freq", 100.0);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(q.FieldByName("PVT_PV").AsFloat(), 0.25);
}
} // namespace
