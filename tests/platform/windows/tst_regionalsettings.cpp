#include "platform/DecimalSeparator.h"

#include <QAbstractEventDispatcher>
#include <QTest>

#include <windows.h>

using platform::DecimalSeparator;

// Windows announces a change of the regional settings with WM_SETTINGCHANGE
// naming the "intl" section, sent to every top-level window; Qt turns it into
// no event. The message is handed to the application's native filters here
// as Qt's Windows platform hands it over.
class TestRegionalSettings : public QObject
{
    Q_OBJECT

private slots:
    void announcement_data();
    void announcement();
};

void TestRegionalSettings::announcement_data()
{
    QTest::addColumn<UINT>("message");
    QTest::addColumn<QString>("section"); // empty: no section named
    QTest::addColumn<bool>("readAgain");

    QTest::newRow("regional settings") << UINT(WM_SETTINGCHANGE) << QStringLiteral("intl") << true;
    QTest::newRow("colours") << UINT(WM_SETTINGCHANGE) << QStringLiteral("ImmersiveColorSet") << false;
    QTest::newRow("policy") << UINT(WM_SETTINGCHANGE) << QStringLiteral("Policy") << false;
    QTest::newRow("no section") << UINT(WM_SETTINGCHANGE) << QString() << false;
    QTest::newRow("other message") << UINT(WM_SYSCOLORCHANGE) << QStringLiteral("intl") << false;
}

void TestRegionalSettings::announcement()
{
    QFETCH(UINT, message);
    QFETCH(QString, section);
    QFETCH(bool, readAgain);

    QChar userSetting = u',';
    DecimalSeparator separator(nullptr, [&userSetting] { return userSetting; });
    QCOMPARE(separator.value(), QChar(u','));

    userSetting = u'.';
    const std::wstring name = section.toStdWString();
    MSG msg{};
    msg.message = message;
    msg.lParam = section.isEmpty() ? 0 : reinterpret_cast<LPARAM>(name.c_str());
    qintptr result = 0;
    QVERIFY(!QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &msg, &result));

    QCOMPARE(separator.value(), readAgain ? QChar(u'.') : QChar(u','));
}

QTEST_MAIN(TestRegionalSettings)
#include "tst_regionalsettings.moc"
