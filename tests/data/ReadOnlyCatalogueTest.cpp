// The data module on a catalogue file opened read-only (corvana-calc's way in), and the variant boxes of a core
// name as the core page pre-checks them.
#include "compute/CvnError.h"
#include "data/CatalogueLists.h"
#include "data/uDataModule.h"
#include "support/TestSupport.h"
#include <QFile>
#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {
QMap<QString, QString> SmallCatalogue()
{
    return {{"CORE", "COR_ID,COR_NAME,COR_AE,COR_LE,COR_VALID\n1,E 20/10/6,32,46,1\n2,E 20/10/6,33,45,0\n"},
            {"MATERIAL", "MAT_ID,MAT_NAME,MAT_UI_VALUE,MAT_VALID\n1,QA1,2000,1\n"},
            {"WIRE", "WIR_AWG,WIR_SIZE,WIR_N_PRO_MM2,WIR_FCU,WIR_VALID\n20,0.8118,1.399,0.724,1\n"}};
}

QByteArray FileHash(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class ReadOnlyCatalogue : public ::testing::TestWithParam<bool> // keyed or plain
{};

TEST_P(ReadOnlyCatalogue, ReadsTheRowsAndRefusesEveryWrite)
{
    const TFixtureFolder folder(SmallCatalogue(), GetParam());
    const QByteArray before = FileHash(folder.CataloguePath());
    {
        TDm dm(TDm::TReadOnlyCatalogue{folder.CataloguePath()});
        ASSERT_TRUE(dm.Connected());
        ASSERT_EQ(dm.Cores()->size(), 2u);
        EXPECT_EQ(dm.Materials()->front().name, "QA1");
        EXPECT_EQ(dm.Wires().size(), 1u);
        EXPECT_THROW(dm.conCvn.ExecDirect("DELETE FROM WIRE"), ECvnError);
        EXPECT_EQ(dm.Wires().size(), 1u);
    }
    EXPECT_EQ(FileHash(folder.CataloguePath()), before);
}

INSTANTIATE_TEST_SUITE_P(KeyedAndPlain, ReadOnlyCatalogue, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "keyed" : "plain"; });

TEST(ReadOnlyCatalogueFile, MissingFileThrowsWithTheEnginesMessage)
{
    try {
        TDm dm(TDm::TReadOnlyCatalogue{"/nonexistent/folder/cvn.sdb"});
        FAIL() << "opened a missing file";
    } catch (const ECvnError& e) {
        EXPECT_EQ(e.Message(), "unable to open database file");
    }
}

TEST(CoreVariantBoxes, OfferedByAnyRowOfTheNameCheckedByAListedRow)
{
    const auto row = [](qint64 id, const char* name, int lowProfile, int withHole, int valid) {
        TCoreData c;
        c.id = id;
        c.name = QString::fromLatin1(name);
        c.lowProfile = lowProfile;
        c.withHole = withHole;
        c.valid = valid;
        return c;
    };
    const std::vector<TCoreData> cores = {row(1, "E 14", 1, 0, 1), row(2, "E 14", 0, 1, 0), row(3, "E 14", 0, 0, 0),
                                          row(4, "E 20", 0, 0, 1), row(5, "E 20", 1, 1, 0), row(6, "E 30", 0, 1, 5)};
    struct TCase {
        const char* name;
        bool lpOffered, lpChecked, holeOffered, holeChecked;
    };
    const TCase cases[] = {
        {"E 14", true, true, true, false},   // the listed row is the low-profile one
        {"E 20", true, false, true, false},  // variants exist, the listed row has neither
        {"E 30", false, false, true, false}, // a user core (5) is no catalogue row: offered, not checked
        {"E 99", false, false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TCoreVariantOptions o = CoreVariantOptions(cores, QString::fromLatin1(c.name));
        EXPECT_EQ(o.lowProfileOffered, c.lpOffered);
        EXPECT_EQ(o.lowProfileChecked, c.lpChecked);
        EXPECT_EQ(o.withHoleOffered, c.holeOffered);
        EXPECT_EQ(o.withHoleChecked, c.holeChecked);
    }
}
} // namespace
