// 外设参数设置: what it loads from the three device sections, the port rule, the no-device boxes
// and the drawer list they rebuild, and what OK and Cancel leave in the client ini.
#include "devices/PosDriver.h"
#include "devices/uEditPosParamSet.h"
#include "devices/tests/DeviceTestSupport.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

using devicetest::Answerer;

// The texts come out in list order, so comparing the result with a QStringList checks the order of
// the entries as well as their presence.
QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

class PosSettingsTest : public devicetest::Workstation {
protected:
    void SetUp() override
    {
        Workstation::SetUp();
        seed();
    }
    // Kept apart from SetUp because the no-device cases save emptied sections and need the full
    // set again before each round. All four LineDisplay keys get a value; Printer has no Parity,
    // so an empty one there proves nothing.
    void seed()
    {
        ini("LineDisplay", "Type", QStringLiteral("PDVFD220"));
        ini("LineDisplay", "Port", QStringLiteral("Com3"));
        ini("LineDisplay", "Baud", QStringLiteral("4800"));
        ini("LineDisplay", "Parity", QStringLiteral("2"));
        ini("Printer", "Type", QStringLiteral("RPPOS58N"));
        ini("Printer", "Port", QStringLiteral("COM3"));
        ini("Printer", "Baud", QStringLiteral("19200"));
        ini("CashBox", "Type", QStringLiteral("未知"));
        ini("CashBox", "Port", QString::fromUtf16(kCashBoxByLineDisplay));
    }
    // Shows the dialog the caller's way and lets `drive` work it.
    int show(const std::function<void(TfrmEditPosParamSet&)>& drive)
    {
        // An ASSERT inside the lambda leaves only the lambda, so this flag is what tells the outer
        // function that the right dialog really came up and was driven.
        bool seen = false;
        Answerer answers({}, [&](QDialog& d) {
            auto* dialog = qobject_cast<TfrmEditPosParamSet*>(&d);
            ASSERT_NE(dialog, nullptr);
            seen = true;
            drive(*dialog);
        });
        const int result = ShowPosParamSetDialog();
        EXPECT_TRUE(seen);
        return result;
    }
};

TEST_F(PosSettingsTest, LoadsTheSectionsAndSavesWhatTheListsShow)
{
    const int result = show([](TfrmEditPosParamSet& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("外设参数设置"));
        EXPECT_EQ(d.cmbLedType->currentText(), QStringLiteral("PDVFD220"));
        EXPECT_EQ(d.cmbLedPort->currentText(), QStringLiteral("Com3"));
        EXPECT_EQ(d.edtLedBaud->text(), QStringLiteral("4800"));
        // The ini holds the position in the parity list, not its text: the seeded "2" shows as 偶,
        // and choosing position 4 below is stored as "4".
        EXPECT_EQ(d.cmbLineParity->currentText(), QStringLiteral("偶"));
        // "COM3" is not an item of the fixed list: nothing is chosen.
        EXPECT_EQ(d.cmbPrinterPort->currentIndex(), -1);
        EXPECT_EQ(items(d.cmbCashBoxPort),
                  (QStringList{QString::fromUtf16(kCashBoxByPortPrinter), QString::fromUtf16(kCashBoxByLineDisplay),
                               QString::fromUtf16(kCashBoxByHostCard), QString::fromUtf16(kCashBoxByWindowsPrinter)}));
        EXPECT_EQ(d.cmbCashBoxPort->currentText(), QString::fromUtf16(kCashBoxByLineDisplay));
        EXPECT_FALSE(d.chbNoLed->isChecked());
        EXPECT_FALSE(d.chbNoPrinter->isChecked());
        EXPECT_FALSE(d.lblLedBaud->isHidden());
        d.cmbLineParity->setCurrentIndex(4);
        d.btOk->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(iniValue("LineDisplay", "Port"), QStringLiteral("Com3"));
    EXPECT_EQ(iniValue("LineDisplay", "Type"), QStringLiteral("PDVFD220"));
    EXPECT_EQ(iniValue("LineDisplay", "Baud"), QStringLiteral("4800"));
    EXPECT_EQ(iniValue("LineDisplay", "Parity"), QStringLiteral("4"));
    // The port that matched no list entry is saved as empty, so OK replaces the seeded "COM3"; the
    // baud rate, which is free text, survives.
    EXPECT_EQ(iniValue("Printer", "Port"), QString());
    EXPECT_EQ(iniValue("Printer", "Baud"), QStringLiteral("19200"));
    EXPECT_EQ(iniValue("CashBox", "Port"), QString::fromUtf16(kCashBoxByLineDisplay));
    EXPECT_EQ(iniValue("CashBox", "Type"), QStringLiteral("未知"));
}

TEST_F(PosSettingsTest, ParallelPortHidesLineSettingsButKeepsThem)
{
    show([](TfrmEditPosParamSet& d) {
        d.cmbLedPort->setCurrentText(QStringLiteral("LPT1"));
        // The casts give the braced list a single element type, without which it could not be
        // deduced from label, edit and combo pointers. isHidden() reads the widget's own flag and
        // so does not depend on the window being on screen.
        for (QWidget* w : {static_cast<QWidget*>(d.lblLedBaud), static_cast<QWidget*>(d.edtLedBaud),
                           static_cast<QWidget*>(d.lblLedParity), static_cast<QWidget*>(d.cmbLineParity)})
            EXPECT_TRUE(w->isHidden());
        // The printer's "COM3" chose nothing, so its line settings are hidden from the start.
        EXPECT_TRUE(d.edtPrinterBaud->isHidden());
        d.cmbPrinterPort->setCurrentText(QStringLiteral("Com1"));
        EXPECT_FALSE(d.edtPrinterBaud->isHidden());
        d.btOk->click();
    });
    EXPECT_EQ(iniValue("LineDisplay", "Port"), QStringLiteral("LPT1"));
    // Hiding the fields does not clear them: OK still writes the baud rate and parity they held
    // before LPT1 was chosen.
    EXPECT_EQ(iniValue("LineDisplay", "Baud"), QStringLiteral("4800"));
    EXPECT_EQ(iniValue("LineDisplay", "Parity"), QStringLiteral("2"));
    EXPECT_EQ(iniValue("Printer", "Port"), QStringLiteral("Com1"));
}

TEST_F(PosSettingsTest, NoDeviceBoxesEmptyTheSectionAndTheDrawerList)
{
    struct Case {
        bool noLed, noPrinter;
        QStringList drawer;
    };
    const QString byPrinter = QString::fromUtf16(kCashBoxByPortPrinter), byDisplay = QString::fromUtf16(kCashBoxByLineDisplay),
                  byHost = QString::fromUtf16(kCashBoxByHostCard), byWindows = QString::fromUtf16(kCashBoxByWindowsPrinter);
    // No printer removes both printer connections, no display removes the display connection, and
    // the host card is always left. The order matters too: with only the display gone, the Windows
    // printer comes before the host card, while the untouched list has them the other way round.
    const Case cases[] = {
        {false, true, {byDisplay, byHost}},
        {true, false, {byPrinter, byWindows, byHost}},
        {true, true, {byHost}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawer.join(QLatin1Char(',')).toStdString());
        seed();
        show([&](TfrmEditPosParamSet& d) {
            // click() emits the same clicked signal as a user's press, which setChecked() would
            // not.
            if (c.noLed)
                d.chbNoLed->click();
            if (c.noPrinter)
                d.chbNoPrinter->click();
            EXPECT_EQ(items(d.cmbCashBoxPort), c.drawer);
            // The choice is dropped even when its entry is still offered: in the first case the
            // list keeps the display connection that was selected, yet nothing is chosen after the
            // rebuild.
            EXPECT_EQ(d.cmbCashBoxPort->currentIndex(), -1);
            EXPECT_EQ(d.cmbLedPort->isEnabled(), !c.noLed);
            EXPECT_EQ(d.cmbLedType->isEnabled(), !c.noLed);
            EXPECT_EQ(d.edtLedBaud->isEnabled(), !c.noLed);
            EXPECT_EQ(d.cmbPrinterPort->isEnabled(), !c.noPrinter);
            d.btOk->click();
        });
        for (const char* key : {"Type", "Port", "Baud", "Parity"}) {
            SCOPED_TRACE(key);
            // One comparison covers both directions, since every LineDisplay key was seeded: empty
            // when the box is ticked, filled when it is not. The printer is checked only when
            // ticked off, because its unmatched port is saved empty anyway.
            EXPECT_EQ(iniValue("LineDisplay", key).isEmpty(), c.noLed);
            if (c.noPrinter)
                EXPECT_EQ(iniValue("Printer", key), QString());
        }
        // The drawer list lost its choice, so no connection is stored.
        EXPECT_EQ(iniValue("CashBox", "Port"), QString());
    }
}

TEST_F(PosSettingsTest, CancelWritesNothingAndStillAnswersOne)
{
    // Taken as raw bytes before the dialog opens, so even a rewrite with equal values but another
    // layout would show up as a difference.
    const QByteArray before = contents(GetClientIniPath());
    const int result = show([](TfrmEditPosParamSet& d) {
        d.cmbLedPort->setCurrentText(QStringLiteral("Com8"));
        d.chbNoPrinter->click();
        d.btCancel->click();
    });
    // Cancel gives the same 1 as OK, so a caller cannot tell from the result whether anything was
    // saved.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(contents(GetClientIniPath()), before);
}

} // namespace
