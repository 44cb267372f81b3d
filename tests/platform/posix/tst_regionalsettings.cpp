#include "platform/DecimalSeparator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

using platform::DecimalSeparator;

// On Linux a change of the regional settings reaches a program, if at all, as
// a LocaleChange event sent to the application object; the separator reads
// the settings again on it, with no window passing it on.
class TestRegionalSettings : public QObject
{
    Q_OBJECT

private slots:
    void announcement_data();
    void announcement();
};

void TestRegionalSettings::announcement_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("toApplication"); // else to another object
    QTest::addColumn<bool>("readAgain");

    QTest::newRow("locale change to the application") << int(QEvent::LocaleChange) << true << true;
    QTest::newRow("language change to the application") << int(QEvent::LanguageChange) << true << false;
    QTest::newRow("locale change to another object") << int(QEvent::LocaleChange) << false << false;
}

void TestRegionalSettings::announcement()
{
    QFETCH(int, type);
    QFETCH(bool, toApplication);
    QFETCH(bool, readAgain);

    QChar userSetting = u',';
    DecimalSeparator separator(nullptr, [&userSetting] { return userSetting; });
    QCOMPARE(separator.value(), QChar(u','));

    userSetting = u'.';
    QObject other;
    QEvent event(static_cast<QEvent::Type>(type));
    QCoreApplication::sendEvent(toApplication ? static_cast<QObject *>(qApp) : &other, &event);

    QCOMPARE(separator.value(), readAgain ? QChar(u'.') : QChar(u','));
}

QTEST_GUILESS_MAIN(TestRegionalSettings)
#include "tst_regionalsettings.moc"
