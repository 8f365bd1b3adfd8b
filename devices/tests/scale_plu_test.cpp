// Barcode-scale PLU files: the fixed-format lines of each scale type (against golden files), the
// length limits, the upload files and the upload to one and to all scales through a simulated
// sender.
#include "devices/tests/DeviceTestSupport.h"
#include "devices/uScalePlu.h"

namespace {

using devicetest::Workstation;

// Opened without text translation, so the CRLF line ends are compared as stored. A file that
// cannot be read gives an empty array, which then fails against any non-empty formatted output.
QByteArray labelGolden(const char* name)
{
    QFile f(QStringLiteral(YCB_DEVICES_LABEL_GOLDEN "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Argument order follows the fields of TScalePluValues, which is filled by position; reordering
// that struct would silently swap the strings. The defaults for life, shop and tare appear in the
// expected lines as 005, 01 and 00000.
TScalePluValues plu(const char* number, const char* code, const char* name, double price, const char* life = "5",
                    const char* shop = "1", const char* tare = "0", const char* memo = "")
{
    return {QString::fromUtf8(number), QString::fromUtf8(code), QString::fromUtf8(name), price, QString::fromUtf8(life),
            QString::fromUtf8(shop), QString::fromUtf8(tare), QString::fromUtf8(memo)};
}

// A list that reaches the field limits: long GBK names cut inside a character, a price with
// representation error, empty and over-long numeric fields.
QList<TScalePluValues> goldenList()
{
    return {plu("7", "123", "苹果", 12.5),
            plu("12", "4567", "A进口红富士苹果特级大果一箱十斤装", 0.29, "365", "12", "15", "产地山东烟台，冷藏保存，开箱即食，不含添加剂"),
            plu("", "", "", 0, "", "", "", ""),
            plu("9999", "99999", "AB\"C", 9999.99, "1234", "123", "123456", "memo")};
}

TEST(ScalePluLine, FieldsFollowTheScaleType)
{
    const TScalePluValues apple = plu("7", "123", "苹果", 12.5);
    const QByteArray name = ToDeviceText(QStringLiteral("苹果"));
    struct Case {
        int type;
        QByteArray line;
    };
    // Each literal piece is one field. The price 12.5 is 1250 cents, padded to five digits for
    // type 1 and six for type 2. Type 3 has its own layout, with a five-digit goods code instead
    // of six and the name repeated three times.
    const Case cases[] = {
        {1, "0007" "000123" "01250" "0" "005" "01" "00000" "0" "A" + name + "B"},
        {2, "0007" "000123" "001250" "0" "005" "01" "00000" "0" "A" + name + "B"},
        {3, "1P" "0007" "A" "01" "00123" "001250" "0" "000000" "005" "01" "00" "0000000000000" "00000" "0000"
            + QByteArray(24, '0') + "##" + name + "##" + name + "##" + name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(FormatScalePluLine(c.type, apple), c.line);
    }
    // Neither plain truncation nor plain rounding passes all three. As a double, 0.29 * 100 is
    // 28.999..., which truncation would turn into 28, and 1.15 * 100 falls just below 115; yet
    // 0.999 must give 99, where rounding to the nearest cent would give 100.
    EXPECT_EQ(ScalePriceCents(0.29), 29);
    EXPECT_EQ(ScalePriceCents(1.15), 115);
    EXPECT_EQ(ScalePriceCents(0.999), 99);
}

TEST(ScalePluLine, FilesOfEachTypeEqualTheGoldenFiles)
{
    const std::pair<int, const char*> files[] = {{1, "plu_tmbz5.txt"}, {2, "plu_tmbz6.txt"}, {3, "plu_tma.txt"}};
    for (const auto& [type, name] : files) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FormatScalePluFile(type, goldenList()), labelGolden(name));
    }
}

TEST(ScalePluLine, LimitsStopAtTheFirstOffence)
{
    struct Case {
        QList<TScalePluValues> lines;
        const char* message;
    };
    // The first case sits exactly on both limits and passes. The fourth shows that lines are
    // checked in order, so the bad code of line one wins over the bad PLU of line two; the last
    // shows that within a line the PLU comes first.
    const Case cases[] = {
        {{plu("1234", "12345", "a", 1)}, ""},
        {{plu("12345", "1", "a", 1)}, "PLU码不能超过4位字符，请修改！"},
        {{plu("1", "123456", "a", 1)}, "商品代码不能超过5位字符，请修改！"},
        {{plu("1", "123456", "a", 1), plu("12345", "1", "a", 1)}, "商品代码不能超过5位字符，请修改！"},
        {{plu("12345", "123456", "a", 1)}, "PLU码不能超过4位字符，请修改！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ScalePluLimitMessage(c.lines), QString::fromUtf8(c.message));
    }
    devicetest::Answerer answers;
    EXPECT_FALSE(CheckScalePluLimits({plu("12345", "1", "a", 1)}));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("错误"));
}

// A scale network where the scales named in `off` do not answer.
class SimulatedScales : public TScalePluSender {
public:
    // The list behind `sent` is borrowed, so it has to outlive the sender; the fixture holds it as
    // a member.
    explicit SimulatedScales(QStringList off, QStringList* sent) : m_off(std::move(off)), m_sent(sent) {}
    int dhSendPluDefault() override
    {
        QFile f(QStringLiteral("dhIP.ini"));
        f.open(QIODevice::ReadOnly);
        const QString scale = QString::fromLatin1(f.readAll()).section(QLatin1Char('\t'), 0, 0);
        if (m_off.contains(scale))
            return -1;
        *m_sent << scale;
        return 0;
    }

private:
    QStringList m_off;
    QStringList* m_sent;
};

class ScaleUploadTest : public Workstation {
protected:
    void SetUp() override
    {
        Workstation::SetUp();
        saved = QDir::currentPath();
        // The upload files are opened by bare names, so the current directory decides where they
        // land and where the simulated sender looks for them.
        QDir::setCurrent(dir.path());
        ResetScalePluDriver();
    }
    void TearDown() override
    {
        // The driver is dropped while the test's loader is still in place; then the loader and the
        // current directory, both process-wide, go back before the base teardown.
        ResetScalePluDriver();
        ScalePluSenderLoader() = savedLoader;
        QDir::setCurrent(saved);
        Workstation::TearDown();
    }
    QString saved;
    // Initialised when the fixture is constructed, before a test body can replace the loader.
    TScalePluSenderLoader savedLoader = ScalePluSenderLoader();
    QStringList sent;
};

TEST_F(ScaleUploadTest, UploadWritesTheFilesTheSenderReads)
{
    ScalePluSenderLoader() = [this] { return std::make_unique<SimulatedScales>(QStringList(), &sent); };
    const QString pluPath = ScaleGoodsFilePath();
    // The last argument is the writer that UploadScalePlu calls to produce the PLU file; the path,
    // type and address given beside it end up in the three ini files checked below.
    EXPECT_TRUE(UploadScalePlu(pluPath, 2, QStringLiteral("192.168.1.20"), [&] {
        QFile f(pluPath);
        return f.open(QIODevice::WriteOnly) && f.write(FormatScalePluFile(2, goldenList())) > 0;
    }));
    EXPECT_EQ(sent, QStringList{QStringLiteral("192.168.1.20")});
    EXPECT_EQ(contents(QStringLiteral("dhPluPathName.ini")), "_PLU_PATH_\t" + ToDeviceText(pluPath) + "\r\n");
    EXPECT_EQ(contents(QStringLiteral("dhPluVersion.ini")), QByteArray("PLU_VERSION\t2\r\n"));
    EXPECT_EQ(contents(QStringLiteral("dhIP.ini")), QByteArray("192.168.1.20\t2\r\n"));
    EXPECT_EQ(contents(pluPath), labelGolden("plu_tmbz6.txt"));

    // A writer that fails, or no sender at all, is a failed upload.
    EXPECT_FALSE(UploadScalePlu(pluPath, 1, QStringLiteral("192.168.1.21"), [] { return false; }));
    // The driver from the first upload has to be dropped before a loader that yields no sender can
    // take effect.
    ResetScalePluDriver();
    ScalePluSenderLoader() = [] { return std::unique_ptr<TScalePluSender>(); };
    EXPECT_FALSE(UploadScalePlu(pluPath, 1, QStringLiteral("192.168.1.21"), {}));
    // Still one entry: neither failed upload reached a scale.
    EXPECT_EQ(sent.size(), 1);
    devicetest::Answerer answers;
    ShowScaleUploadResult(true);
    ShowScaleUploadResult(false);
    EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("上传商品到电子称成功！"), QStringLiteral("上传商品到电子称失败！")}));
}

TEST_F(ScaleUploadTest, BatchUploadListsEachScaleUnderItsOutcome)
{
    ScalePluSenderLoader() = [this] { return std::make_unique<SimulatedScales>(QStringList{QStringLiteral("ip2")}, &sent); };
    QList<int> written;
    // Entries are index, type and address. The writer here only notes the index and writes no ini,
    // so the address the sender reads must come from BatchUploadScales itself.
    const QString message = BatchUploadScales({{1, 1, QStringLiteral("ip1")}, {2, 3, QStringLiteral("ip2")}, {3, 2, QStringLiteral("ip3")}},
                                              [&](const TScaleEntry& s) {
                                                  written << s.IndexID;
                                                  return true;
                                              });
    EXPECT_EQ(message, QStringLiteral("上传成功IP:|ip1|ip3\r上传失败IP:|ip2"));
    // All three were written although only two were sent: a silent scale does not stop the ones
    // after it.
    EXPECT_EQ(written, (QList<int>{1, 2, 3}));
    EXPECT_EQ(sent, (QStringList{QStringLiteral("ip1"), QStringLiteral("ip3")}));
}

} // namespace
